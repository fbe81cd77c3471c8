/*
 * Supplies the fixed choice lists of the README wizard and builds the header block from its
 * fields. Each list is a static local, built on the first call and handed out by reference, so
 * callers share one copy. readmePieces puts labels, values, rules and line ends together and
 * returns them as separate texts in insertion order.
 */
#include "aids/readmeblock.h"

namespace {
const QString crlf = QStringLiteral("\r\n");

QString rule()
{
    return QString(97, QLatin1Char('-'));
}

// Stands in for a label on the processor, memory and notes rows, so their values line up under the
// system value. The width matches a label: seven full-width characters make 14 columns, and three
// spaces bring it to 17.
QString continuation()
{
    return QString(17, QLatin1Char(' '));
}
} // namespace

const QStringList &readmeKinds()
{
    static const QStringList kinds{
        QStringLiteral("アンケートウェア"),
        QStringLiteral("カンパウェア"),
        QStringLiteral("カンパウェア(図書券などでも可）"),
        QStringLiteral("シェアウェア"),
        QStringLiteral("シェアウェア(使用料任意）"),
        QStringLiteral("シェアウェア(図書券などでも可）"),
        QStringLiteral("フリーウェア"),
        QStringLiteral("フリーウェア（寄付歓迎）"),
        QStringLiteral("メールウェア"),
    };
    return kinds;
}

const QStringList &readmeSystems()
{
    static const QStringList systems{
        QStringLiteral("UNIX"),
        QStringLiteral("UNIX互換OS"),
        QStringLiteral("Windows3.1"),
        QStringLiteral("Windows95"),
        QStringLiteral("Windows95/98"),
        QStringLiteral("Windows95/98が動く環境"),
        QStringLiteral("Windows95/NT"),
        QStringLiteral("Windows95/NTが動く環境"),
        QStringLiteral("Windows95が動く環境"),
        QStringLiteral("Windows98"),
        QStringLiteral("Windows98/NT"),
        QStringLiteral("Windows98が動く環境"),
        QStringLiteral("WindowsNT"),
    };
    return systems;
}

const QStringList &readmeProcessors()
{
    // "i486" stands between "AMD" and "Pentium" because the order ignores case; a case-sensitive
    // sort would put it last.
    static const QStringList processors{
        QStringLiteral("AMD-K6 66mhz以上"),
        QStringLiteral("AMD-K6 推薦"),
        QStringLiteral("i486 66mhz以上"),
        QStringLiteral("Pentium133mhz以上"),
        QStringLiteral("Pentium90mhz以上"),
        QStringLiteral("Pentium90mhz以上推薦"),
        QStringLiteral("Pentium以上"),
        QStringLiteral("Pentium以上推薦"),
    };
    return processors;
}

const QStringList &readmeMemories()
{
    static const QStringList memories{
        QStringLiteral("メモリ16MB以上"),
        QStringLiteral("メモリ2MB以上"),
        QStringLiteral("メモリ32MB以上"),
        QStringLiteral("メモリ4MB以上"),
        QStringLiteral("メモリ64MB以上"),
        QStringLiteral("メモリ8MB以上"),
        QStringLiteral("メモリ実装2MB以上"),
        QStringLiteral("メモリ実装4MB以上"),
        QStringLiteral("メモリ実装8MB以上"),
        QStringLiteral("メモリ実装16MB以上"),
        QStringLiteral("メモリ実装32MB以上"),
        QStringLiteral("メモリ実装64MB以上"),
    };
    return memories;
}

// Two rules and ten pairs of label and value make the 22 texts. The line end travels with the
// value, so an empty field still gives its label and a finished row. A changed label must keep its
// width, or its value leaves the common column.
QStringList readmePieces(const ReadmeFields &fields)
{
    return {
        rule() + crlf,
        QStringLiteral("【　名　称　】   "), fields.name + crlf,
        QStringLiteral("【　登録名　】   "), fields.registeredAs + crlf,
        QStringLiteral("【バージョン】   "), fields.version + crlf,
        QStringLiteral("【ソフト種別】   "), fields.kind + crlf,
        QStringLiteral("【 転載条件 】   "), fields.reprinting + crlf,
        QStringLiteral("【 動作環境 】   "), fields.system + crlf,
        continuation(), fields.processor + crlf,
        continuation(), fields.memory + crlf,
        continuation(), fields.notes + crlf,
        QStringLiteral("【　著作権  】   "), fields.copyright + crlf,
        rule() + crlf,
    };
}
