#include "app/application.h"

#include "app/editor.h"
#include "app/frmmdi.h"
#include "app/qtplatform.h"
#include "app/translations.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

namespace {
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/mizuhane.png").arg(size), QSize(size, size));
    return icon;
}
}

int runMizuhane(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mizuhane"));
    QApplication::setApplicationDisplayName(QString());
    Q_INIT_RESOURCE(icons);
    QApplication::setWindowIcon(programIcon());
    installJapaneseTranslations(app);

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
