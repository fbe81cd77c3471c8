/*
 * Supplies the two fixed row lists of the diary wizard and joins the chosen texts into one entry.
 * The texts come back as plain strings, so nothing here checks that a name or phrase is a row of
 * its list. The parts are joined with CR LF, the same break the wizard puts into the body.
 */
#include "aids/diaryentry.h"

namespace {
// Initialised with the file's globals, so diaryEntry() is not to be called from another file's
// global initialisers.
const QString crlf = QStringLiteral("\r\n");
} // namespace

const QStringList &diaryDayNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and callers share one list.
    static const QStringList names{
        QStringLiteral("月曜日"),
        QStringLiteral("火曜日"),
        QStringLiteral("水曜日"),
        QStringLiteral("木曜日"),
        QStringLiteral("金曜日"),
        QStringLiteral("土曜日"),
        QStringLiteral("日曜日"),
        QStringLiteral("おっさんの日"),
        QStringLiteral("じいちゃんの日"),
        QStringLiteral("誕生日"),
        QStringLiteral("アンゴルモア記念デー"),
        QStringLiteral("カレー曜日"),
        QStringLiteral("肉の日"),
        QStringLiteral("土曜の丑の日"),
        QStringLiteral("戦争記念日"),
        QStringLiteral("婆ちゃんの日"),
        QStringLiteral("弟の日"),
        QStringLiteral("兄ちゃんの日"),
        QStringLiteral("妹の日"),
        QStringLiteral("姉の日"),
        QStringLiteral("Mizuhane記念デー"),
    };
    return names;
}

const QStringList &diaryTodayPhrases()
{
    // The wizard passes on the chosen row's text, not its number, so moving or rewording rows
    // needs no change in diaryEntry().
    static const QStringList phrases{
        QStringLiteral("晴れ"),
        QStringLiteral("曇り"),
        QStringLiteral("雨"),
        QStringLiteral("晴れ/雨"),
        QStringLiteral("晴れ/曇り"),
        QStringLiteral("曇り/晴れ"),
        QStringLiteral("曇り/雨"),
        QStringLiteral("雨/曇り"),
        QStringLiteral("雨/晴れ"),
        QStringLiteral("おじさん襲来"),
        QStringLiteral("ムー〇ー襲来"),
        QStringLiteral("ハルマゲドンが落ちてきた"),
        QStringLiteral("出家"),
        QStringLiteral("針の雨"),
        QStringLiteral("砂"),
        QStringLiteral("紫外線が降り注いだ"),
        QStringLiteral("皆の冷たい視線"),
        QStringLiteral("隕石襲来"),
        QStringLiteral("火星人と交流"),
        QStringLiteral("異人さんに連れられた"),
        QStringLiteral("ファミコンに初めてさわった"),
        QStringLiteral("ぼーっとしてた"),
        QStringLiteral("プレステ購入！"),
        QStringLiteral("１日仕事・・・お疲れさん"),
        QStringLiteral("犬にふれた"),
        QStringLiteral("ネコに触れた"),
        QStringLiteral("触角が生えた"),
        QStringLiteral("胃が気持ち悪い。二日酔い？"),
        QStringLiteral("俺は極道だ"),
        QStringLiteral("俺は極道１筋で行くぜ"),
        QStringLiteral("ヨ～ロレイヒ～"),
        QStringLiteral("地球最後の日"),
        QStringLiteral("スーパーマリ〇のルイー○はいったい何だったのだろうか・・"),
        QStringLiteral("ポッドレースに参加した。"),
        QStringLiteral("俺はもう死んでいる"),
        QStringLiteral("今日は"),
        QStringLiteral("すんません。変で。"),
        QStringLiteral("部長のあごひげに初めて触れた。"),
        QStringLiteral("社長がお茶を飲んだ"),
        QStringLiteral("課長の奥さんが浮気してた"),
        QStringLiteral("浮気した。"),
        QStringLiteral("ボーナスカットされた(涙）"),
        QStringLiteral("まだ始まっていない。"),
        QStringLiteral("何の日～？"),
        QStringLiteral("疲れたムー"),
        QStringLiteral("何だったんだろう。"),
        QStringLiteral("蚊に刺された"),
        QStringLiteral("犬の○○○踏んじゃった。"),
        QStringLiteral("なんかいいことないねぇ。"),
        QStringLiteral("休みだ！"),
        QStringLiteral("裏だ！"),
        QStringLiteral("アムロ。いっきま～す。"),
        QStringLiteral("俺は馬や！プロゴルファー馬や！"),
        QStringLiteral("ホタテを食った"),
        QStringLiteral("サンマ定食食った"),
        QStringLiteral("ライス大盛り食った"),
        QStringLiteral("半チャンラーメン食った"),
        QStringLiteral("貝柱がとれた"),
        QStringLiteral("電話代が高かった(涙）"),
        QStringLiteral("寝た。"),
        QStringLiteral("風呂はいった"),
        QStringLiteral("歯磨いた"),
        QStringLiteral("飯食った"),
        QStringLiteral("PCのパーツを変えた"),
        QStringLiteral("なんか悲しい。"),
    };
    return phrases;
}

QString diaryEntry(const QDateTime &reading, const QString &dayName, const QString &today,
                   const QString &body)
{
    // Both numbers are padded to two digits: 5 March gives 03月05日. The year and the time are
    // dropped.
    const QString date = reading.toString(QStringLiteral("MM月dd日"));
    // For that date with 月曜日, 晴れ and the body abc, the lines are: empty, "03月05日 月曜日", empty,
    // "今日は：   晴れ", empty, "abc", empty. An empty name or phrase, as a list with no row chosen
    // gives, keeps its line and leaves the rest of it blank.
    return crlf + date + u' ' + dayName + crlf + crlf
        + QStringLiteral("今日は：") + QStringLiteral("   ") + today + crlf + crlf
        + body + crlf + crlf;
}
