/*
 * Builds the main window and carries its commands from the controls to the code behind them. A
 * menu item arrives at routeAction and a toolbar button at runToolbarButton; both end in
 * runCommand, which runs a command by its name from m_commands. Documents are Form1 sub-windows
 * that loadDocument wires up and showDocument brings forward, and the frame asks the MDI area for
 * them instead of keeping a list. Closing the frame takes two passes: shutdown puts the documents
 * through closeRequested, and only when all agree sets m_closingAll and closes them. The status
 * panels follow the active document.
 */
#include "app/frmmdi.h"

#include "app/arrangement.h"
#include "app/encodingpanel.h"
#include "app/lockindicators.h"
#include "app/toolbar.h"
#include "app/windowkeys.h"
#include "document/form1.h"
#include "platform/clipboard.h"
#include "platform/filenames.h"
#include "platform/freedmemory.h"
#include "platform/messagebox.h"
#include "platform/screenplacement.h"
#include "platform/services.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QTimer>

#include <new>

namespace {
const QString kFrameCaption = QStringLiteral("Mizuhane-Version1.27");
// A twip is 1/1440 inch, so at 96 dots per inch the design is 536 by 404 pixels, before
// openingSize fits it to the menu bar and the screen.
constexpr int kDesignWidthTwips = 8040;
constexpr int kDesignHeightTwips = 6060;

QString escapeAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}

// m_availability keeps to the menus and the toolbar it is given here, so both members must stay
// declared before it in the class. The trigger lambda only captures the frame; it runs when an
// action is triggered, long after construction.
frmMDI::frmMDI(PlatformServices &platform, QWidget *parent)
    : QMainWindow(parent),
      m_platform(platform),
      m_area(new QMdiArea(this)),
      m_toolbar(new Toolbar(this)),
      m_panel1(new QLabel(this)),
      m_formatPanel(new EncodingPanel(this)),
      m_incompletePanel(new QLabel(this)),
      m_menus([this](QAction *action, const QString &command) { routeAction(action, command); }),
      m_availability(m_menus, *m_toolbar)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(kFrameCaption);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_area);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    buildMenus();
    buildStatusBar();
    registerFrameCommands();
    connect(m_toolbar, &Toolbar::buttonClicked, this, &frmMDI::runToolbarButton);
    // The signal also comes with null when no sub-window is active. The cast then gives null too,
    // and the panels keep what they showed last.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        if (auto *document = qobject_cast<Form1 *>(window))
            documentActivated(document);
    });
    new WindowKeys(*this, *m_area);
    // After buildMenus, because openingSize measures the filled menu bar, and before the centring,
    // which depends on the size.
    resize(openingSize());
    centreOnScreen(*this);
    setAcceptDrops(true);
    // The filter sees the events of the whole application, and eventFilter uses the Edit menu
    // without a null test, so it goes in last, when the menus exist.
    qApp->installEventFilter(this);
}

frmMDI::~frmMDI()
{
    qApp->removeEventFilter(this);
    // From here on closeRequested answers true at once, without the unsaved-changes step.
    m_closingAll = true;
}

void frmMDI::buildMenus()
{
    // The lookups below go by name and give null for a name not yet built, so the bar and the
    // popup are made before anything is connected to them.
    m_menus.fill(menuBar(), MenuTree::menuBar());
    m_popup = m_menus.createMenu(MenuTree::popup(), this);
    connect(menu(QStringLiteral("Edit")), &QMenu::aboutToShow, this, &frmMDI::runEditMenuRule);
    connect(m_popup, &QMenu::aboutToShow, this, &frmMDI::runPopupRule);
    connect(menu(QStringLiteral("Window")), &QMenu::aboutToShow, this, &frmMDI::fillWindowMenu);
    m_encodingMenu = m_menus.createMenu(MenuTree::encodingPanel(), this);
    // The reopen items appear in three places: the bar's file menu, the popup's file submenu and
    // the menu of the encoding panel. Each refreshes them as it opens.
    for (QMenu *holder : {menu(QStringLiteral("mnuFile")), menu(QStringLiteral("FileMenu")), m_encodingMenu})
        connect(holder, &QMenu::aboutToShow, this, &frmMDI::runReopenRule);
    QAction *toolbarItem = action(QStringLiteral("OptionToolbar"));
    toolbarItem->setCheckable(true);
    // The mark starts in step with the visible toolbar. The first click turns it off, and
    // toggleToolbar then reads false and hides the bar.
    toolbarItem->setChecked(true);
    // The clipboard keys of the Windows convention and the desktop's redo key do the
    // same; the menu shows the first.
    const std::pair<const char *, QKeyCombination> secondKeys[] = {
        {"Editcut", Qt::SHIFT | Qt::Key_Delete},
        {"EditCopy", Qt::CTRL | Qt::Key_Insert},
        {"EditPaste", Qt::SHIFT | Qt::Key_Insert},
        {"EditRedo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
    };
    for (const auto &[name, key] : secondKeys) {
        QAction *item = action(QLatin1String(name));
        // setShortcuts replaces the whole list, so the key from the menu tree is put back in
        // front: Editcut ends up with Ctrl+X, then Shift+Delete.
        item->setShortcuts({item->shortcut(), QKeySequence(key)});
    }
}

// The design size, widened so that every menu of the bar shows, also with the buttons
// of a maximised document beside them, as far as the screen has room.
QSize frmMDI::openingSize() const
{
    QSize size = Twips::toPixels(kDesignWidthTwips, kDesignHeightTwips, this);
    QStyleOptionComplex controls;
    controls.initFrom(menuBar());
    controls.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    // With a gap of a full-width character, so that ヘルプ(H) does not touch the buttons.
    const int childButtons = style()->sizeFromContents(QStyle::CT_MdiControls, &controls, QSize(), menuBar()).width()
        + style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * style()->pixelMetric(QStyle::PM_MenuBarHMargin)
        + menuBar()->fontMetrics().horizontalAdvance(u'あ');
    // The width only grows here. If the design gives 536 pixels and the menus with the buttons
    // need 590, the result is 590; if they need 500, it stays 536.
    size.setWidth(std::max(size.width(), menuBar()->sizeHint().width() + childButtons));
    if (const QScreen *screen = this->screen()) {
        // A widget's size leaves out the window frame, so the frame's thickness, as far as Qt
        // knows it at this moment, is taken off the screen area that task bars leave free.
        const QSize room = screen->availableGeometry().size() - (frameGeometry().size() - geometry().size());
        size = size.boundedTo(room);
    }
    return size;
}

void frmMDI::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    auto *caps = new QLabel(this);
    auto *num = new QLabel(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    caps->setObjectName(QStringLiteral("Panel2"));
    num->setObjectName(QStringLiteral("Panel3"));
    m_incompletePanel->setObjectName(QStringLiteral("PanelIncomplete"));
    // Hidden explicitly, so that it does not appear together with the status bar; showFormat shows
    // it once a document has something to say in it.
    m_incompletePanel->hide();
    connect(m_formatPanel, &EncodingPanel::clicked, this, [this] {
        // Above the panel, as a status bar's menus open.
        if (activeDocument())
            m_encodingMenu->popup(m_formatPanel->mapToGlobal(QPoint(0, -m_encodingMenu->sizeHint().height())));
    });
    // Both lock panels get the room of the word CAPS plus 12 pixels, so a blank one keeps its
    // place and the panels beside it do not shift.
    const int lockWidth = fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 12;
    caps->setMinimumWidth(lockWidth);
    num->setMinimumWidth(lockWidth);
    statusBar()->addWidget(m_panel1, 1);
    statusBar()->addPermanentWidget(m_incompletePanel);
    statusBar()->addPermanentWidget(m_formatPanel);
    statusBar()->addPermanentWidget(caps);
    statusBar()->addPermanentWidget(num);
    new LockIndicators(caps, num, this);
}

// Only the commands the frame answers itself; others can be added through commands(). The names
// must match the command names in MenuTree letter for letter, which also serves the popup, whose
// Cascade item runs WindowCascade.
void frmMDI::registerFrameCommands()
{
    m_commands.add(QStringLiteral("mnuFileNew"), [this] { newDocument(); });
    m_commands.add(QStringLiteral("mnuEnd"), [this] { close(); });
    m_commands.add(QStringLiteral("OptionToolbar"), [this] { toggleToolbar(); });
    m_commands.add(QStringLiteral("WindowCascade"), [this] { Arrangement::cascade(*m_area); });
    m_commands.add(QStringLiteral("WindowHorizontal"), [this] { Arrangement::tileHorizontally(*m_area); });
    m_commands.add(QStringLiteral("WindowVertical"), [this] { Arrangement::tileVertically(*m_area); });
    m_commands.add(QStringLiteral("WindowArrangeIcon"), [this] { Arrangement::arrangeIcons(*m_area); });
}

// Turns a button's key into a command through the table, for example btnSave into mnuFileSave. It
// goes straight to runCommand, without the reachable test that routeAction makes for menu items.
void frmMDI::runToolbarButton(const QString &key)
{
    // Exact keys, compared in the table's order; an unknown key (btnRedo) runs nothing.
    const auto routes = MenuTree::toolbarCommands();
    for (const auto &[routeKey, command] : routes) {
        if (routeKey == key) {
            runCommand(command);
            return;
        }
    }
}

void frmMDI::routeAction(QAction *action, const QString &command)
{
    // A shortcut of an item in a disabled menu does nothing.
    if (!Availability::reachable(action))
        return;
    runCommand(command);
}

void frmMDI::runCommand(const QString &command)
{
    // Only running out of memory is handled here, once for menus and toolbar alike; other
    // exceptions pass through.
    try {
        m_commands.run(command);
    } catch (const std::bad_alloc &) {
        // The command stops where it was; the editor and its documents go on.
        m_platform.messages.show(QStringLiteral("メモリーが足りないため、この操作を中止しました。\r\n"
                                                "保存していない文書があれば、保存してください。"),
                                 QString(), MessageStyle::Warning);
    }
}

Form1 *frmMDI::activeDocument() const
{
    // Not activeSubWindow(): that is null while one of the frame's dialogs is the active
    // window, which is exactly when their buttons are pressed.
    return qobject_cast<Form1 *>(m_area->currentSubWindow());
}

QList<Form1 *> frmMDI::documents() const
{
    QList<Form1 *> result;
    // Creation order keeps a document's number in the Window menu steady while the user switches
    // between windows; activation order would renumber them.
    const auto windows = m_area->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows) {
        if (auto *document = qobject_cast<Form1 *>(window))
            result.append(document);
    }
    return result;
}

// Makes and connects a document without showing it. The format lambda may hold the bare pointer
// because the signal comes from that document's own text. The memory step waits on a zero timer,
// so it runs from the event loop after the deletion has finished, not in the middle of it.
Form1 *frmMDI::loadDocument()
{
    auto *document = new Form1(*this);
    m_availability.documentLoaded();
    document->setIsChanged(false);
    connect(document->Text1(), &TextControl::popupRequested, this, &frmMDI::showPopup);
    connect(&document->document(), &TextDocument::fileFormatChanged, this, [this, document] {
        if (document == activeDocument())
            showFormat(document->fileFormat());
    });
    document->Text1()->setClipboard(&m_platform.clipboard);
    // A closed large file leaves tens of megabytes of freed blocks in the heap.
    connect(document, &QObject::destroyed, this, [] { QTimer::singleShot(0, returnFreedMemory); });
    m_area->addSubWindow(document);
    WindowKeys::giveCloseKey(*document);
    // Listeners get the document before it is shown and before createDocument gives it its
    // caption, so they cannot rely on the caption yet.
    Q_EMIT documentLoaded(document);
    return document;
}

// Activation leads to documentActivated, which copies the caption to the status bar; the caption
// must therefore be set before this call. Focus goes to the text last, inside the window that is
// now active.
void frmMDI::showDocument(Form1 *document)
{
    document->show();
    m_area->setActiveSubWindow(document);
    document->Text1()->SetFocus();
}

Form1 *frmMDI::createDocument(const QString &caption)
{
    Form1 *document = loadDocument();
    document->setCaption(caption);
    showDocument(document);
    return document;
}

// Number 0 is passed directly and m_untitledCount stays untouched, so the first document from
// newDocument is number 1.
Form1 *frmMDI::createDocument()
{
    return createDocument(Form1::untitledCaption(0));
}

QString frmMDI::nextUntitledCaption()
{
    // Counted in 64 bits: numbers are never reused and never overflow in a run.
    return Form1::untitledCaption(++m_untitledCount);
}

void frmMDI::newDocument()
{
    createDocument(nextUntitledCaption());
}

// The document being closed is still in the list, hence a count of 1 and not 0. Hidden dialogs do
// not count, but one document with an open dialog is not the last.
bool frmMDI::isLastDocument() const
{
    // Every open dialog counts as a loaded window, like the frame and the documents.
    int openDialogs = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->isVisible() && qobject_cast<const QDialog *>(window))
            ++openDialogs;
    }
    return documents().size() == 1 && openDialogs == 0;
}

// Lets availability prepare for an empty frame before the question is put, and tells it when the
// answer was no. Without an unsaved-changes step the document closes unasked.
bool frmMDI::closeRequested(Form1 &document)
{
    if (m_closingAll)
        return true;
    if (isLastDocument())
        m_availability.lastDocumentClosing();
    const bool mayClose = !m_unsavedChangesStep || m_unsavedChangesStep(document);
    if (!mayClose)
        m_availability.closeCancelled();
    return mayClose;
}

bool frmMDI::shutdown()
{
    // A print job processes events while it runs; closing under it would pull the
    // documents and the frame out from under the job.
    if (m_stopRunningJob && m_stopRunningJob())
        return false;
    for (const auto &hook : m_closeHooks)
        hook();
    // No document closes during the questions: if the second of three cancels, all three are still
    // open. The close hooks have run by then and run again at the next attempt.
    const QList<Form1 *> open = documents();
    for (Form1 *document : open) {
        if (!closeRequested(*document))
            return false;
    }
    // Set only after the last yes, so that a document asking closeRequested while it closes gets
    // true without a second question.
    m_closingAll = true;
    for (Form1 *document : open)
        document->close();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    return true;
}

void frmMDI::closeEvent(QCloseEvent *event)
{
    // A shutdown that has already succeeded is not repeated, so neither the hooks nor the
    // questions run twice.
    if (m_closingAll || shutdown())
        event->accept();
    else
        event->ignore();
}

bool frmMDI::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The frame's own caption, not the title Qt makes of it with a maximised
        // document; coming back to a document (from a dialog), its activation follows.
        setStatusText(kFrameCaption);
        if (Form1 *document = activeDocument())
            documentActivated(document);
    }
    return QMainWindow::event(event);
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    // The Edit menu's rule runs before a shortcut of one of its items acts, so that
    // Ctrl+X with nothing selected finds 切り取り unavailable.
    if (event->type() == QEvent::ShortcutOverride && isActiveWindow()) {
        // ShortcutOverride reaches the focused widget before Qt matches shortcuts. The whole list
        // of each item is searched, so Shift+Delete finds Editcut as Ctrl+X does; items inside
        // submenus are not looked at. The event itself is not consumed.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        const auto items = menu(QStringLiteral("Edit"))->actions();
        for (const QAction *item : items) {
            if (item->shortcuts().contains(pressed)) {
                runEditMenuRule();
                break;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::setStatusText(const QString &text)
{
    m_panel1->setText(text);
}

void frmMDI::showFormat(const FileFormat &format)
{
    m_formatPanel->showFormat(format);
    const QString incompleteness = incompletenessLabel(format);
    m_incompletePanel->setText(incompleteness);
    m_incompletePanel->setVisible(!incompleteness.isEmpty());
}

void frmMDI::documentActivated(Form1 *document)
{
    setStatusText(FileNames::displayed(document->caption()));
    showFormat(document->fileFormat());
}

Availability::Snapshot frmMDI::snapshot() const
{
    // Without a document the three document fields keep the defaults of Snapshot.
    Availability::Snapshot state;
    state.clipboardHasText = m_platform.clipboard.hasText();
    if (const Form1 *document = activeDocument()) {
        state.hasSelection = !document->Text1()->SelText().isEmpty();
        state.canUndo = document->document().canUndo();
        state.canRedo = document->document().canRedo();
    }
    return state;
}

void frmMDI::runEditMenuRule()
{
    m_availability.applyEditMenuRule(snapshot());
}

void frmMDI::runPopupRule()
{
    m_availability.applyPopupRule(snapshot());
}

void frmMDI::runReopenRule()
{
    const Form1 *document = activeDocument();
    m_availability.applyReopenRule(document && !document->isUntitled());
}

void frmMDI::showPopup(const QPoint &globalPos)
{
    m_popup->popup(globalPos);
}

void frmMDI::toggleToolbar()
{
    // The item is checkable, so its mark has already turned when this runs.
    m_toolbar->setVisible(action(QStringLiteral("OptionToolbar"))->isChecked());
}

void frmMDI::fillWindowMenu()
{
    QMenu *windowMenu = menu(QStringLiteral("Window"));
    // The entries of the last opening, their separator included, are deleted, which also takes
    // them out of the menu; the fixed items above them stay.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<Form1 *> open = documents();
    if (open.isEmpty())
        return;
    m_windowListActions.append(windowMenu->addSeparator());
    int number = 0;
    for (Form1 *document : open) {
        // Access keys 1 to 9; a tenth entry would repeat one.
        const QString format = ++number <= 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2");
        // The number is filled in before the caption, so a caption that contains %1 is left as it
        // is. The third document, A&B.txt, gives &3 A&&B.txt.
        QAction *entry = windowMenu->addAction(format.arg(number).arg(escapeAmpersands(FileNames::displayed(document->caption()))));
        entry->setCheckable(document == activeDocument()); // only the active one bears a mark
        entry->setChecked(entry->isCheckable());
        // An entry lives until the menu is next opened and its document may be gone sooner; the
        // guarded pointer is then null and the entry does nothing.
        QPointer<Form1> target(document);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
        m_windowListActions.append(entry);
    }
}

namespace {
// Keeps the local files in the order of the drop. Web links are passed over, and null data gives
// an empty list.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}
}

void frmMDI::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only where the drag was accepted, so a drag without local files, or with
    // no handler set, is turned away here.
    if (m_fileDropped && !droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMDI::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty() || !m_fileDropped)
        return;
    event->acceptProposedAction();
    for (const QString &path : paths)
        m_fileDropped(path);
}
