#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Strings of Qt's file dialog that Qt's Japanese catalogue lacks: its type column would
// read "Folder" among Japanese words. Asked after the catalogue, so a later catalogue that
// has them wins.
class MissingQtStrings final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char *, const char *> strings[] = {
            {"Folder", "フォルダー"}, {"Drive", "ドライブ"}, {"File", "ファイル"}, {"%1 File", "%1 ファイル"},
        };
        for (const auto &[source, japanese] : strings) {
            if (qstrcmp(sourceText, source) == 0)
                return QString::fromUtf8(japanese);
        }
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool installJapaneseTranslations(QCoreApplication &app)
{
    QCoreApplication::installTranslator(new MissingQtStrings(&app));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
