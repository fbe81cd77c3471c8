// The whole editor over the platform doubles, driven line by line from its standard
// input, for tests that must kill a real editor process and start it again, or run two.
// Each command is answered on standard output with one line, "ok ..." or "error ...". Its
// arguments are the editor's own, and with "--print-to QUEUE" it prints on the real
// printer, to that CUPS queue.
#include "app/application.h"
#include "document/form1.h"
#include "print/form4.h"
#include "qtprint/qtprinter.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QMdiArea>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

// Arguments travel in base64 so that text with spaces or line breaks still fits on one command
// line.
QString decoded(const QByteArray &base64)
{
    return QString::fromUtf8(QByteArray::fromBase64(base64));
}

QByteArray encoded(const QString &text)
{
    return text.toUtf8().toBase64();
}

// Output to a pipe is buffered in blocks, so without the flush the answer would stay here while
// the test waits for it.
void reply(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Typed key by key as a keyboard sends each character; a line feed is the Return key,
// which types CR LF.
void type(TextControl *text, const QString &typed)
{
    // Steps by whole characters: one outside the basic plane takes two UTF-16 units and has to go
    // out as one key event. For "a😀" the position runs 0, 1, 3.
    for (qsizetype at = 0; at < typed.size();) {
        const qsizetype length = typed.at(at).isHighSurrogate() ? 2 : 1;
        if (typed.at(at) == QLatin1Char('\n'))
            QTest::keyClick(text, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::KeyAction::Click, text, Qt::Key_unknown, typed.mid(at, length), Qt::NoModifier);
        at += length;
    }
}

class Driver
{
public:
    Driver(FakePlatform &platform, MizuhaneInstance &editor) : m_platform(platform), m_editor(editor)
    {
        addActions();
        addQueries();
    }

    // An unknown command is answered too, because the sender waits for one line per command.
    QByteArray run(const QByteArray &command, const QByteArray &argument)
    {
        const auto found = m_commands.find(command);
        return found == m_commands.end() ? QByteArray("error unknown command") : found->second(decoded(argument));
    }

private:
    using Command = std::function<QByteArray(const QString &argument)>;

    frmMDI &frame() { return m_editor.frame(); }
    // The name must be the object name of an action under the frame; the action's slots have run
    // by the time this returns.
    void trigger(const char *name) { frame().findChild<QAction *>(QLatin1String(name))->trigger(); }
    // A command that answers "ok" once it has acted.
    void addAction(const char *name, std::function<void(const QString &)> act)
    {
        m_commands.emplace(name, [act = std::move(act)](const QString &argument) {
            act(argument);
            return QByteArray("ok");
        });
    }

    void addActions()
    {
        addAction("open", [this](const QString &path) {
            m_platform.fileDialogs.answers.enqueue(path);
            trigger("mnuFileOpen");
        });
        addAction("new", [this](const QString &) { trigger("mnuFileNew"); });
        addAction("type", [this](const QString &text) { type(frame().activeDocument()->Text1(), text); });
        addAction("activate", [this](const QString &index) {
            frame().mdiArea()->setActiveSubWindow(frame().documents().value(index.toInt()));
        });
        addAction("save", [this](const QString &) { trigger("mnuFileSave"); });
        // The answers of the next questions and file dialogs, queued before the command.
        addAction("answer", [this](const QString &answer) { m_platform.messages.answers.enqueue(answer.toInt()); });
        addAction("name", [this](const QString &path) { m_platform.fileDialogs.answers.enqueue(path); });
        addAction("close-no", [this](const QString &) {
            m_platform.messages.answers.enqueue(MessageAnswer::No);
            trigger("FileUnload");
        });
        // Answers first: the job runs on in the event loop, still hearing commands.
        addAction("print", [this](const QString &) {
            m_platform.printDialogs.answers.enqueue(true);
            QTimer::singleShot(0, &frame(), [this] { trigger("mnuFilePrint"); });
        });
        addAction("minimize", [this](const QString &) { frame().showMinimized(); });
        addAction("quit", [this](const QString &) {
            // Unsaved changes are given up, as a user answering No to every question does.
            for (qsizetype n = frame().documents().size(); n > 0; --n)
                m_platform.messages.answers.enqueue(MessageAnswer::No);
            trigger("mnuEnd");
        });
    }

    void addQueries()
    {
        m_commands.emplace("dialog", [this](const QString &) { return dialogState(); });
        m_commands.emplace("dialog-names", [this](const QString &) { return dialogNames(); });
        m_commands.emplace("restore", [this](const QString &) { return pressInDialog("cmdRestore"); });
        m_commands.emplace("later", [this](const QString &) { return pressInDialog("cmdLater"); });
        m_commands.emplace("dump", [this](const QString &) { return dump(); });
        // How many "■" the running job's progress window shows; "none" with no job.
        m_commands.emplace("progress", [this](const QString &) {
            const Form4 *window = frame().findChild<Form4 *>(QStringLiteral("Form4"));
            return window ? "ok " + QByteArray::number(window->Progress()->text().size()) : QByteArray("ok none");
        });
        m_commands.emplace("messages", [this](const QString &) { return messages(); });
        m_commands.emplace("minimized", [this](const QString &) {
            return QByteArray("ok ") + (frame().isMinimized() ? "1" : "0");
        });
        m_commands.emplace("recovery-file", [this](const QString &) {
            return "ok " + encoded(m_editor.recovery().autosaver().recoveryFile(*frame().activeDocument()));
        });
    }

    // Looked up anew for each query, as the dialog comes and goes while the editor runs.
    QTreeWidget *dialogList() const
    {
        return m_editor.frame().findChild<QTreeWidget *>(QStringLiteral("lstDocuments"));
    }

    QByteArray dialogState() const
    {
        const QTreeWidget *list = dialogList();
        // "none" means that there is no list at all, unlike 0, which is a list without documents.
        return list ? "ok " + QByteArray::number(list->topLevelItemCount()) : QByteArray("ok none");
    }

    // The document column of each row of the recovery dialog, in base64.
    QByteArray dialogNames() const
    {
        const QTreeWidget *list = dialogList();
        QByteArrayList names;
        for (int row = 0; list && row < list->topLevelItemCount(); ++row)
            names.append(encoded(list->topLevelItem(row)->text(0)));
        return "ok " + names.join(' ');
    }

    QByteArray pressInDialog(const char *button)
    {
        QWidget *dialog = m_editor.frame().findChild<QWidget *>(QStringLiteral("frmRecovery"));
        // A hidden dialog counts as none, so a command cannot press a button the user would not
        // see.
        if (!dialog || !dialog->isVisible())
            return "error no recovery dialog";
        dialog->findChild<QPushButton *>(QLatin1String(button))->click();
        return "ok";
    }

    // One field list per document, in creation order: caption, encoding, changed (0 or 1)
    // and text, each in base64.
    QByteArray dump() const
    {
        QByteArrayList documents;
        // Base64 contains neither commas nor spaces, so these can part the fields and the
        // documents whatever the text holds. Two documents give "ok a,b,c,d e,f,g,h".
        for (Form1 *document : m_editor.frame().documents()) {
            const QStringList fields{document->caption(), encodingDisplayName(document->fileFormat()),
                                     QString::number(document->IsChanged()), document->Text1()->Text()};
            QByteArrayList encodedFields;
            for (const QString &field : fields)
                encodedFields.append(encoded(field));
            documents.append(encodedFields.join(','));
        }
        return "ok " + documents.join(' ');
    }

    // Every message shown so far, oldest first: its title, a line feed and its text, in base64.
    QByteArray messages() const
    {
        QByteArrayList shown;
        for (const FakeMessageBox::Shown &message : m_platform.messages.shown)
            shown.append(encoded(message.title + QLatin1Char('\n') + message.text));
        return "ok " + shown.join(' ');
    }

    FakePlatform &m_platform;
    MizuhaneInstance &m_editor;
    std::map<QByteArray, Command> m_commands;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mizuhane"));
    // Started as the editor is: a frame serving the session takes the files, and this one ends.
    QStringList arguments = QApplication::arguments().mid(1);
    const qsizetype printTo = arguments.indexOf(QStringLiteral("--print-to"));
    const QString queue = printTo >= 0 ? arguments.value(printTo + 1) : QString();
    if (printTo >= 0)
        arguments.remove(printTo, std::min<qsizetype>(2, arguments.size() - printTo));
    const StartRequest request = StartRequest::parse(arguments);
    if (!request.newWindow && SessionFrame::handOff(request.files))
        return 0;
    FakePlatform platform;
    QtPrinterFactory realPrinters;
    if (printTo >= 0)
        realPrinters.framePrinter().setPrinterName(queue);
    PrinterFactory &printers = printTo >= 0 ? static_cast<PrinterFactory &>(realPrinters) : platform.printers;
    PlatformServices services{platform.messages,     platform.fileDialogs, platform.clipboard, platform.settings,
                              platform.clock,        platform.printDialogs, printers,          platform.browser};
    MizuhaneInstance editor(services);
    Driver driver(platform, editor);
    editor.start(request.files);
    QTimer::singleShot(0, &app, [] { reply("ready"); });
    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[65536];
        const ssize_t got = ::read(fileno(stdin), buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const qsizetype space = line.indexOf(' ');
            if (space < 0)
                reply(driver.run(line, QByteArray()));
            else
                reply(driver.run(line.left(space), line.mid(space + 1)));
        }
    });
    const int status = app.exec();
    editor.end();
    return status;
}
