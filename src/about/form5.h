#pragma once

#include "about/makercontact.h"

#include <QDialog>
#include <memory>

class BrowserService;
class BrowserWindow;
class LinkLabel;
class MessageBoxService;
class QLabel;
class QPushButton;
class SettingsStore;

// The version dialog: the program's name and version and how to reach its maker. The
// homepage line is a link that opens the page in a new browser window and leaves the
// dialog open. Create one per opening and exec() it: it is modal and owned by the frame.
class Form5 final : public QDialog
{
    Q_OBJECT
public:
    Form5(BrowserService &browser, MessageBoxService &messages, const SettingsStore &settings,
          QWidget *owner);

    // The browser window of the last launch from the link, or null before the first.
    const std::shared_ptr<BrowserWindow> &Browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addLabel(const char *name, const QString &text, const QFont &font);
    QString fitToScreen(const QString &text, const QFont &font) const;
    LinkLabel *addLink();
    QPushButton *addOkButton();
    void applyColours(QLabel *link, QPushButton *ok);
    void layOut();
    void place(QWidget *control, const QRect &twips, bool sizedToText) const;
    void keepClear(QWidget *control, const QList<const QWidget *> &placed) const;
    void fitClientArea();
    void launchFromLink();

    BrowserService &m_browserService;
    MessageBoxService &m_messages;
    const MakerContact m_contact;
    std::shared_ptr<BrowserWindow> m_browser;
};
