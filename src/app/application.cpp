#include "app/application.h"

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/qtplatform.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTranslator>

namespace {
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/mizuhane.png").arg(size), QSize(size, size));
    return icon;
}

// The dialogs Qt draws for us speak Japanese like the rest of the editor, whatever
// the user's locale.
void installJapaneseTranslations(QApplication &app, QTranslator &translator)
{
    if (translator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}
}

int runMizuhane(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mizuhane"));
    QApplication::setApplicationDisplayName(QString());
    Q_INIT_RESOURCE(icons);
    QApplication::setWindowIcon(programIcon());
    QTranslator translator;
    installJapaneseTranslations(app, translator);

    QtPlatform platform;
    frmMDI frame(platform.services());
    platform.setOwner(&frame);
    Editor editor(frame);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame, [&frame](QSessionManager &manager) {
        if (!frame.shutdown())
            manager.cancel();
    });
    frame.show();
    frame.createDocument();
    return app.exec();
}
