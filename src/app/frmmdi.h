#pragma once

#include "app/availability.h"
#include "app/commandrouter.h"
#include "app/menubuilder.h"
#include "document/documenthost.h"
#include "textmodel/fileformat.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class BrowserWindow;
class EncodingPanel;
class QLabel;

class QMdiArea;
class QMenu;
class Toolbar;
struct PlatformServices;

// The frame: menus, toolbar, status bar and the document windows in its client area.
class frmMDI : public QMainWindow, public DocumentWorkspace, public DocumentHost
{
    Q_OBJECT
public:
    explicit frmMDI(PlatformServices &platform, QWidget *parent = nullptr);
    ~frmMDI() override;

    Form1 *activeDocument() const override;
    Form1 *createDocument(const QString &caption) override;
    // The frame's first document, 無題0.
    Form1 *createDocument();
    // "無題" and a number no document of this run has had yet.
    QString nextUntitledCaption();
    bool closeRequested(Form1 &document) override;

    QList<Form1 *> documents() const;
    QMdiArea *mdiArea() const { return m_area; }
    QMenu *popupMenu() const { return m_popup; }
    Toolbar *toolbar() const { return m_toolbar; }
    QAction *action(const QString &name) const { return m_menus.action(name); }
    QMenu *menu(const QString &name) const { return m_menus.menu(name); }
    CommandRouter &commands() { return m_commands; }
    Availability &availability() { return m_availability; }
    PlatformServices &platform() { return m_platform; }

    // The browser window of the last homepage launch from the frame.
    std::shared_ptr<BrowserWindow> Browser;

    // The unsaved-changes step of a closing document: false cancels the close.
    void setUnsavedChangesStep(std::function<bool(Form1 &)> step) { m_unsavedChangesStep = std::move(step); }
    // Opens a file dropped on the frame, as the Open command would.
    void setFileDropped(std::function<void(const QString &path)> open) { m_fileDropped = std::move(open); }
    // Whether a job is running that must end before the frame may close (it is asked to
    // stop, and the close is refused).
    void setStopRunningJob(std::function<bool()> stop) { m_stopRunningJob = std::move(stop); }
    // The close request of the frame, before any document is asked; hooks never cancel.
    void addCloseRequestHook(std::function<void()> hook) { m_closeHooks.push_back(std::move(hook)); }
    // Asks every document; false when one cancelled (then nothing has closed).
    bool shutdown();

    void setStatusText(const QString &text);
    // Panels beside the three of the design: the active document's encoding, and whether it
    // holds less than its whole file (hidden when it holds all of it).
    EncodingPanel *formatPanel() const { return m_formatPanel; }
    void showFormat(const FileFormat &format);
    QMenu *encodingMenu() const { return m_encodingMenu; }

    void showPopup(const QPoint &globalPos);
    void runEditMenuRule();
    void runPopupRule();
    // The items that reopen the document's file are available only when it has one.
    void runReopenRule();

Q_SIGNALS:
    // A document window was created and ran its loaded steps.
    void documentLoaded(Form1 *document);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    QSize openingSize() const;
    void buildStatusBar();
    void registerFrameCommands();
    void runToolbarButton(const QString &key);
    // Runs the command; one that runs out of memory stops, and the user is told.
    void runCommand(const QString &command);
    void routeAction(QAction *action, const QString &command);
    Form1 *loadDocument();
    void showDocument(Form1 *document);
    void newDocument();
    void toggleToolbar();
    void fillWindowMenu();
    void documentActivated(Form1 *document);
    bool isLastDocument() const;
    Availability::Snapshot snapshot() const;

    PlatformServices &m_platform;
    QMdiArea *m_area;
    Toolbar *m_toolbar;
    QMenu *m_popup = nullptr;
    QLabel *m_panel1;
    EncodingPanel *m_formatPanel;
    QLabel *m_incompletePanel;
    QMenu *m_encodingMenu = nullptr;
    MenuBuilder m_menus;
    Availability m_availability;
    CommandRouter m_commands;
    std::vector<std::function<void()>> m_closeHooks;
    std::function<bool(Form1 &)> m_unsavedChangesStep;
    std::function<bool()> m_stopRunningJob;
    std::function<void(const QString &)> m_fileDropped;
    QList<QAction *> m_windowListActions;
    qint64 m_untitledCount = 0;
    bool m_closingAll = false;
};
