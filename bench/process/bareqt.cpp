// The floor for the whole-process figures: a bare Qt window with a plain text editor,
// which any Qt editor must at least pay for.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bareqt"));
    window.setCentralWidget(new QPlainTextEdit);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
