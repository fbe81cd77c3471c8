/*
 * Connects command names to the objects that carry them out: files, editing, printing, stamps,
 * phrases and the about box. The constructor registers a handler for each name in the frame's
 * router, and a menu item or button later runs it by name. Signals from the file and phrase
 * objects flow back to refresh menu captions, the file watch and the saved settings. The handlers
 * keep a pointer to this object, so none may run once it is gone.
 */
#include "app/editor.h"

#include "about/form5.h"
#include "about/homepage.h"
#include "about/makercontact.h"
#include "aids/dialogframe.h"
#include "aids/form10.h"
#include "aids/form6.h"
#include "aids/form7.h"
#include "aids/form8.h"
#include "aids/stamps.h"
#include "app/encodingpanel.h"
#include "app/frmmdi.h"
#include "document/form1.h"
#include "editing/conversions.h"
#include "editing/form2.h"
#include "editing/form3.h"
#include "encoding/encodingchoice.h"
#include "platform/messagebox.h"
#include "platform/services.h"
#include "textmodel/fileformat.h"
#include "textview/textcontrol.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

namespace {
// Long enough to read a note of a line or two.
constexpr int kSaveNoteShownMs = 15000;
} // namespace

// The wiring steps use the frame's router, menus and actions straight away, so the frame must be
// fully built before an Editor is made; MizuhaneInstance declares its frame first for this reason.
// m_watch takes m_files and is declared after it.
Editor::Editor(frmMDI &frame)
    : m_frame(frame),
      m_files(frame, frame.platform().messages, frame.platform().fileDialogs),
      m_watch(m_files),
      m_recent(frame.platform().settings),
      m_edit(frame, frame.platform().clipboard),
      m_print(frame, frame.platform().printDialogs, frame.platform().printers, frame.platform().messages,
              frame.platform().clock, &frame)
{
    wireFiles();
    wireEditing();
    wirePrinting();
    wireAids();
    wirePhrases();
    wireAbout();
}

Editor::~Editor() = default;

void Editor::wireFiles()
{
    CommandRouter &commands = m_frame.commands();
    commands.add(QStringLiteral("mnuFileOpen"), [this] { m_files.Open(); });
    commands.add(QStringLiteral("mnuFileSave"), [this] { m_files.Save(); });
    commands.add(QStringLiteral("mnuFileSaveAs"), [this] { m_files.SaveAs(); });
    commands.add(QStringLiteral("FileMizuhane"), [this] { m_files.FileMizuhane(); });
    commands.add(QStringLiteral("FileUnload"), [this] { m_files.Close(); });
    // The frame asks this step about a document with unsaved changes and gets confirmClose's
    // answer back.
    m_frame.setUnsavedChangesStep([this](Form1 &document) { return m_files.confirmClose(document); });
    m_frame.setFileDropped([this](const QString &path) { m_files.openPath(path); });
    // The same signal also feeds the recent-files list in wireRecentFiles, so one read or write
    // updates both.
    QObject::connect(&m_files, &DocumentFiles::fileReadOrWritten, &m_watch,
                     [this](Form1 *document, const QString &path) { m_watch.track(*document, path); });
    QObject::connect(&m_files, &DocumentFiles::savedWithNote, &m_frame,
                     [this](const QString &note) { m_frame.statusBar()->showMessage(note, kSaveNoteShownMs); });
    wireEncodingChoices();
    wireRecentFiles();
}

void Editor::wireRecentFiles()
{
    // Numbers start at 1, as in the command names; each handler keeps its own copy of the number
    // and looks up the path only when it runs.
    for (int number = 1; number <= RecentFiles::Count; ++number)
        m_frame.commands().add(MenuTree::recentFileCommand(number), [this, number] { openRecent(number); });
    QObject::connect(&m_files, &DocumentFiles::fileReadOrWritten, &m_frame,
                     [this](Form1 *, const QString &path) {
                         m_recent.add(path);
                         showRecentFiles();
                     });
    // Read on each opening: another editor may have opened files since.
    QObject::connect(m_frame.menu(QStringLiteral("mnuFile")), &QMenu::aboutToShow, &m_frame,
                     [this] { showRecentFiles(); });
    // Sets the entries up once at start, so that they are right before the menu is first opened or
    // a file is read.
    showRecentFiles();
}

void Editor::showRecentFiles()
{
    const QStringList paths = m_recent.paths();
    for (int number = 1; number <= RecentFiles::Count; ++number) {
        QAction *entry = m_frame.action(MenuTree::recentFileCommand(number));
        // With three paths, numbers 1 to 3 show paths[0] to paths[2], and number 4 onwards is
        // hidden with only its access number as text.
        const bool listed = number <= paths.size();
        entry->setText(listed ? RecentFiles::menuCaption(number, paths[number - 1]) : RecentFiles::accessNumber(number));
        entry->setVisible(listed);
    }
    // With no paths all entries are hidden, so the submenu is disabled rather than opening empty.
    m_frame.action(QStringLiteral("mnuFileRecent"))->setEnabled(!paths.isEmpty());
}

// Fetches the list again instead of relying on the caption, so the number counts in the list as it
// stands now. A number past its end does nothing.
void Editor::openRecent(int number)
{
    const QStringList paths = m_recent.paths();
    if (number > paths.size())
        return;
    const QString path = paths[number - 1];
    if (!QFileInfo::exists(path)) {
        // The entry is dropped and the menu refreshed before the message is shown, so the list is
        // already up to date while the user reads it.
        m_recent.remove(path);
        showRecentFiles();
        m_frame.platform().messages.show(QStringLiteral("「%1」が見つかりません。最近使ったファイルの一覧から外しました。").arg(path),
                                         QString(), MessageStyle::Warning);
        return;
    }
    // The same route as for dropped files and those from the command line.
    m_files.openPath(path);
}

void Editor::wireEncodingChoices()
{
    CommandRouter &commands = m_frame.commands();
    for (const EncodingChoice &choice : EncodingChoices::reading()) {
        // Copied out of the loop's reference, so that the handler holds its own value.
        const TextEncoding encoding = choice.encoding;
        commands.add(QStringLiteral("mnuFileReopen") + choice.id, [this, encoding] { m_files.Reopen(encoding); });
    }
    const QList<EncodingChoice> &writing = EncodingChoices::writing();
    // Unlike reopening, which passes the encoding itself, saving passes the position in
    // EncodingChoices::writing(), so saveAsIn must count in that same list. The command name is
    // the prefix followed by the choice's id.
    for (int index = 0; index < writing.size(); ++index)
        commands.add(QStringLiteral("mnuFileSaveIn") + writing[index].id, [this, index] { m_files.saveAsIn(index); });
}

void Editor::wireEditing()
{
    CommandRouter &commands = m_frame.commands();
    commands.add(QStringLiteral("EditUndo"), [this] { m_edit.undo(); });
    commands.add(QStringLiteral("EditRedo"), [this] { m_edit.redo(); });
    commands.add(QStringLiteral("Editcut"), [this] { m_edit.cut(); });
    commands.add(QStringLiteral("EditCopy"), [this] { m_edit.copy(); });
    commands.add(QStringLiteral("EditPaste"), [this] { m_edit.paste(); });
    commands.add(QStringLiteral("EditDelete"), [this] { m_edit.deleteSelection(); });
    commands.add(QStringLiteral("Editall"), [this] { m_edit.selectAll(); });
    // One handler for each row of the conversion table, so a conversion added there gets its
    // command here without further code.
    for (const ConversionCommand &conversion : conversionCommands()) {
        const TextMapping mapping = conversion.mapping;
        commands.add(QLatin1String(conversion.objectName), [this, mapping] { m_edit.convert(mapping); });
    }
    MessageBoxService &messages = m_frame.platform().messages;
    commands.add(QStringLiteral("EditFind"), [this, &messages] {
        // m_find is a QPointer and turns null by itself when the dialog is deleted, so a closed
        // dialog leaves no dangling pointer for the next call. The other single-instance dialogs
        // are held in the same way.
        showSingleInstance(m_find, [&] { return new Form2(m_frame, messages, &m_frame); });
    });
    commands.add(QStringLiteral("EditReprace"), [this, &messages] {
        showSingleInstance(m_replace, [&] { return new Form3(m_frame, messages, &m_frame); });
    });
}

void Editor::wireAids()
{
    CommandRouter &commands = m_frame.commands();
    const Clock &clock = m_frame.platform().clock;
    for (const StampCommand &stamp : stampCommands()) {
        const StampKind kind = stamp.kind;
        // Registers only the command name; the popupItem and toolbarKey of the row get no handler
        // of their own here.
        commands.add(stamp.command.toString(), [this, &clock, kind] { insertStamp(m_frame, clock, kind); });
    }
    commands.add(QStringLiteral("editorDiaryWizard"), [this] {
        // Lives on the stack because exec() returns only when the wizard is closed; the modeless
        // dialogs below are created with new instead. The frame is passed twice, as the workspace
        // to write into and as the parent window.
        Form10 wizard(m_frame, m_frame.platform().clock, TextControl::documentFont(), &m_frame);
        wizard.exec();
    });
    commands.add(QStringLiteral("EditorFacePlus"), [this] {
        showSingleInstance(m_faces, [this] { return new Form8(m_frame, &m_frame); });
    });
    commands.add(QStringLiteral("EditorReadme"), [this] {
        showSingleInstance(m_readme, [this] { return new Form7(m_frame, &m_frame); });
    });
}

void Editor::wirePhrases()
{
    CommandRouter &commands = m_frame.commands();
    // The handler keeps the slot number, not the text, so it inserts whatever the slot holds when
    // the command runs.
    for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot)
        commands.add(MenuTree::phraseCommand(slot), [this, slot] { insertPhrase(m_frame, m_phrases, slot); });
    commands.add(QStringLiteral("TanbunTouroku"), [this] {
        showSingleInstance(m_phraseDialog, [this] { return new Form6(m_phrases, &m_frame); });
    });
    // Connected before the phrases are loaded, so the change that loading announces reaches the
    // captions too.
    QObject::connect(&m_phrases, &PhraseBook::phrasesChanged, &m_frame, [this] { showPhraseCaptions(); });
    // The frame's loaded step reads the phrases; its close request writes all ten back,
    // and so does a registration, so that a crash does not take the new phrases with it.
    m_phrases.LoadPhrases(m_frame.platform().settings);
    showPhraseCaptions();
    m_frame.addCloseRequestHook([this] { m_phrases.SavePhrases(m_frame.platform().settings); });
    // Saving hangs on phrasesRegistered rather than phrasesChanged, because loading emits the
    // latter and would write back what it had just read.
    QObject::connect(&m_phrases, &PhraseBook::phrasesRegistered, &m_frame,
                     [this] { m_phrases.SavePhrases(m_frame.platform().settings); });
}

void Editor::showPhraseCaptions()
{
    for (int slot = 1; slot <= PhraseBook::SlotCount; ++slot) {
        const QString caption = menuCaption(m_phrases.phrase(slot));
        // Both actions are used without a null check, so the menus must hold a T and an MT item
        // for each slot, from T1 and MT1 to T10 and MT10.
        m_frame.action(QStringLiteral("T%1").arg(slot))->setText(caption);
        m_frame.action(QStringLiteral("MT%1").arg(slot))->setText(caption);
    }
}

void Editor::wirePrinting()
{
    CommandRouter &commands = m_frame.commands();
    commands.add(QStringLiteral("mnuPageStyle"), [this] { m_print.pageSetup(); });
    commands.add(QStringLiteral("mnuFilePrint"), [this] { m_print.print(); });
    commands.add(QStringLiteral("mnuFilePreview"), [this] { m_print.preview(); });
    // Answers whether a job was there to stop: false when nothing was printing, true once the
    // running job has been told to cancel.
    m_frame.setStopRunningJob([this] {
        if (!m_print.isPrinting())
            return false;
        m_print.cancelJob();
        return true;
    });
}

void Editor::wireAbout()
{
    CommandRouter &commands = m_frame.commands();
    PlatformServices &platform = m_frame.platform();
    commands.add(QStringLiteral("HelpVersion"), [this, &platform] {
        Form5 dialog(platform.browser, platform.messages, platform.settings, &m_frame);
        dialog.exec();
    });
    commands.add(QStringLiteral("GoToHomepage"), [this, &platform] {
        // Read on each run, so a homepage changed in the settings takes effect without a restart.
        const QString address = MakerContact::read(platform.settings).homepage;
        // A launch that returns no window leaves the frame's Browser as it was; otherwise the
        // frame takes over the new one.
        if (auto window = launchHomepage(platform.browser, platform.messages, address))
            m_frame.Browser = std::move(window);
    });
}
