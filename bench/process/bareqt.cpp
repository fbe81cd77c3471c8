// The floor for the whole-process figures: a bare Qt window with a plain text editor,
// which any Qt editor must at least pay for. With the argument "japanese" the editor shows
// one Japanese word, so the Japanese font is loaded as in any window with Japanese menus.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bareqt"));
    const bool japanese = argc > 1 && qstrcmp(argv[1], "japanese") == 0;
    window.setCentralWidget(new QPlainTextEdit(japanese ? QStringLiteral("無題0") : QString()));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
