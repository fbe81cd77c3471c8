#pragma once

#include <QObject>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

// The keys of a frame of many documents, as Windows-style frames give them: Ctrl+F4
// closes the active document, Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous
// one, F10 opens the menu bar's first menu and Alt+- the document's system menu (to
// maximise, restore, move or close it). None is a key the menus use.
class WindowKeys : public QObject
{
    Q_OBJECT
public:
    WindowKeys(QMainWindow &frame, QMdiArea &area);
    // Ctrl+F4 goes to the document's own 閉じる, beside the close key of the platform: a
    // shortcut of the frame's would clash with it where the two keys are the same.
    static void giveCloseKey(QMdiSubWindow &document);

private:
    void add(QKeyCombination key, void (WindowKeys::*run)());
    void nextDocument();
    void previousDocument();
    void openMenuBar();
    void openSystemMenu();

    QMainWindow &m_frame;
    QMdiArea &m_area;
};
