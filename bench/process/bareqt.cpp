// The floor for the whole-process figures: a bare Qt window with a plain text editor,
// which any Qt editor must at least pay for. With the argument "japanese" the editor shows
// one Japanese word, so the Japanese font is loaded as in any window with Japanese menus;
// any other argument names a UTF-8 file for it to show.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>

namespace {
QString shownText(const char *argument)
{
    if (!argument)
        return QString();
    if (qstrcmp(argument, "japanese") == 0)
        return QStringLiteral("無題0");
    QFile file(QString::fromLocal8Bit(argument));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bareqt"));
    window.setCentralWidget(new QPlainTextEdit(shownText(argc > 1 ? argv[1] : nullptr)));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
