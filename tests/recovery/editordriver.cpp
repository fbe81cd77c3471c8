// The whole editor over the platform doubles, driven line by line from its standard
// input, for tests that must kill a real editor process and start it again. Each command
// is answered on standard output with one line, "ok ..." or "error ...".
#include "app/application.h"
#include "document/form1.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

QString decoded(const QByteArray &base64)
{
    return QString::fromUtf8(QByteArray::fromBase64(base64));
}

QByteArray encoded(const QString &text)
{
    return text.toUtf8().toBase64();
}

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
    Driver(FakePlatform &platform, MizuhaneInstance &editor) : m_platform(platform), m_editor(editor) {}

    QByteArray run(const QByteArray &command, const QByteArray &argument)
    {
        frmMDI &frame = m_editor.frame();
        auto trigger = [&frame](const char *name) { frame.findChild<QAction *>(QLatin1String(name))->trigger(); };
        if (command == "open") {
            m_platform.fileDialogs.answers.enqueue(decoded(argument));
            trigger("mnuFileOpen");
        } else if (command == "new") {
            trigger("mnuFileNew");
        } else if (command == "type") {
            type(frame.activeDocument()->Text1(), decoded(argument));
        } else if (command == "activate") {
            frame.mdiArea()->setActiveSubWindow(frame.documents().value(decoded(argument).toInt()));
        } else if (command == "save") {
            trigger("mnuFileSave");
        } else if (command == "close-no") {
            m_platform.messages.answers.enqueue(MessageAnswer::No);
            trigger("FileUnload");
        } else if (command == "dialog") {
            return dialogState();
        } else if (command == "restore") {
            return pressInDialog("cmdRestore");
        } else if (command == "later") {
            return pressInDialog("cmdLater");
        } else if (command == "recovery-file") {
            return "ok " + encoded(m_editor.recovery().autosaver().recoveryFile(*frame.activeDocument()));
        } else if (command == "dump") {
            return dump();
        } else if (command == "quit") {
            // Unsaved changes are given up, as a user answering No to every question does.
            for (qsizetype n = frame.documents().size(); n > 0; --n)
                m_platform.messages.answers.enqueue(MessageAnswer::No);
            trigger("mnuEnd");
        } else {
            return "error unknown command";
        }
        return "ok";
    }

private:
    QTreeWidget *dialogList() const
    {
        return m_editor.frame().findChild<QTreeWidget *>(QStringLiteral("lstDocuments"));
    }

    QByteArray dialogState() const
    {
        const QTreeWidget *list = dialogList();
        return list ? "ok " + QByteArray::number(list->topLevelItemCount()) : QByteArray("ok none");
    }

    QByteArray pressInDialog(const char *button)
    {
        QWidget *dialog = m_editor.frame().findChild<QWidget *>(QStringLiteral("frmRecovery"));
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

    FakePlatform &m_platform;
    MizuhaneInstance &m_editor;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mizuhane"));
    FakePlatform platform;
    MizuhaneInstance editor(platform.services);
    Driver driver(platform, editor);
    editor.start();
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
