#include "encoding/encodingdetector.h"

#include <QByteArray>

#include <algorithm>
#include <bitset>

namespace {

// The kanji that make up most of the kanji in everyday Japanese text. A text misread in
// another encoding gives kanji spread evenly over the JIS rows, few of them from here.
constexpr char16_t kCommonKanji[] =
    u"日一国会人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業"
    u"内相方四定今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理"
    u"調体化田当八六約主題下首意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総"
    u"加山思家話世受区領多県続進正安設保改数記院女初北午指権心界支第産結百派点教報済書府活原"
    u"先共得解名交資予川向際査勝面委告軍文反元重近千考判認画海参売利組知案道信策集在件団別物"
    u"側任引使求所次水半品昨論計死官増係感特情投示変打男基私各始島直両朝革価式確村提運終挙果"
    u"西勢減台広容必応演電歳住争談能無再位置企真流格有疑口過局少放税検藤町常校料沢裁状工建語"
    u"球営空職証土与急止送援供可役構木割聞身費付施切由説転食比難防補車優夫研収断井何南石足違"
    u"消境神番規術護展態導鮮備宅害配副算視条幹独警宮究育席輸訪楽起万着乗店述残想線率病農州武"
    u"声質念待試族象銀域助労例衛然早張映限親額監環験追審商葉義伝働形景落欧担好退準賞訴辺造英"
    u"被株頭技低毎医復仕去姿味負閣渡失移差衆個門写評課末守若脳極種美岡影命含福蔵量望松非撃佐"
    u"核観察整段横融型白深字答夜製票況音申様財港識注呼渉達良響阪帰針専推師逃天晴雨曇昼飯買友"
    u"遊週曜火金春夏秋冬雪風花犬猫母父兄姉弟妹駅旅歌古遅短暑寒暖涼薬顔嫌休閉届束忘覚寝削除"
    u"履歴絡著載禁版更修正册冊誌紙箱色赤青黄黒茶緑飲酒肉魚野菜米麦茶菓子皿洗濯掃除料理部屋窓"
    u"庭階段台所風呂歩走泳乗降座立話笑泣怒喜悲痛疲眠夢朝晩午今昨明毎頃宿題試験授業勉強練習"
    u"準備片付予約注文送料無料税込価格在庫発送到着確認返品交換保証期限申込登録会員入力選択"
    u"表示画面操作動作環境設定変更追加機能対応起動終了保存読込印刷開閉検索置換文字列改行記号"
    u"番号住所氏名電話郵便様殿御中拝啓敬具前略草々謹賀新春迎"
    // family and given names
    u"佐藤鈴木高橋渡辺伊小林加吉松井口太郎次花子美恵健一誠也智和幸雄夫弘浩明秀樹典久"
    u"裕直哲彦俊博正治清隆宏勇進浩介輔翔大輝陽菜結愛優奈真由紀香織恵理沙彩"
    // nature and everyday things
    u"森林鳥魚虫草木竹梅桜松葉根石岩砂波島湖池泉温光星雲晴霧雷氷";

std::bitset<0x9FFF - 0x4E00 + 1> makeCommonSet()
{
    std::bitset<0x9FFF - 0x4E00 + 1> set;
    for (char16_t kanji : kCommonKanji) {
        if (kanji >= 0x4E00 && kanji <= 0x9FFF)
            set.set(kanji - 0x4E00);
    }
    return set;
}

bool isCommonKanji(char32_t c)
{
    static const auto common = makeCommonSet();
    return c >= 0x4E00 && c <= 0x9FFF && common.test(c - 0x4E00);
}

// Each undecodable byte weighs more than any character can gain.
constexpr int kInvalidBytePenalty = 8;
// A letter of an alphabet, and what it gains when it follows a letter of its own script.
constexpr int kLetterScore = 4;
constexpr int kInWordBonus = 2;
// Within this of the winner, a reading counts as a close call (one common kanji).
constexpr qint64 kCloseMargin = 6;

enum class Script { None, Latin, Greek, Cyrillic, Hebrew, Arabic };

Script letterScript(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return Script::Latin;
    if (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7) // Latin-1 and Latin Extended-A
        return Script::Latin;
    if ((c >= 0x386 && c <= 0x3CE) || (c >= 0x1F00 && c <= 0x1FFF))
        return Script::Greek;
    if (c >= 0x400 && c <= 0x45F)
        return Script::Cyrillic;
    if (c >= 0x5D0 && c <= 0x5EA)
        return Script::Hebrew;
    if (c >= 0x620 && c <= 0x64A)
        return Script::Arabic;
    return Script::None;
}

int characterScore(char32_t c, int halfwidthKana)
{
    if (c < 0x80)
        return 0;
    if (letterScript(c) != Script::None)
        return kLetterScore;
    if ((c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7) // « » ° ± £ § and the other Latin-1 signs
        return 2;
    if (c >= 0x3041 && c <= 0x309F) // hiragana
        return 4;
    if (c >= 0x30A1 && c <= 0x30FF) // katakana
        return 3;
    if (c >= 0x3020 && c <= 0x303B) // 〠, Suzhou numerals, vertical repeats: rare, and "0000" as UTF-16
        return 0;
    if (c >= 0x3000 && c <= 0x303F) // 、。「」 and the other Japanese punctuation
        return 3;
    if (c >= 0x2010 && c <= 0x2BFF) // …, ※, arrows, ■, ★ and the other symbols of JIS
        return 2;
    if (c >= 0x4E00 && c <= 0x9FFF)
        return isCommonKanji(c) ? 6 : 1;
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width ASCII
        return 3;
    if (c >= 0xFF66 && c <= 0xFF9F)
        return halfwidthKana;
    // Half-width ｡｢｣､･ are rare in Shift_JIS text, but they are what the lead bytes of
    // EUC-JP's symbol and kana rows read as.
    if (c >= 0xFF61 && c <= 0xFF65)
        return -2;
    if (c >= 0x1F300 && c <= 0x1FAFF) // emoji
        return 4;
    if (c <= 0x9F) // C1 controls: no text has them, as bad as an undecodable byte
        return -kInvalidBytePenalty;
    if (c >= 0xE000 && c <= 0xF8FF) // private use
        return -4;
    return 0;
}

bool isAscii(QByteArrayView bytes)
{
    for (char byte : bytes) {
        if (static_cast<uchar>(byte) >= 0x80)
            return false;
    }
    return true;
}

bool hasJisEscape(QByteArrayView bytes)
{
    static const char *const escapes[] = {"\x1b$B", "\x1b$@", "\x1b(J", "\x1b(I", "\x1b$(D"};
    for (const char *escape : escapes) {
        if (bytes.contains(QByteArrayView(escape)))
            return true;
    }
    return false;
}

qsizetype invalidByteCount(const DecodedText &decoded)
{
    qsizetype count = 0;
    for (const InvalidBytes &invalid : decoded.invalid)
        count += invalid.length;
    return count;
}

struct Reading
{
    TextEncoding encoding;
    qint64 score = 0;
    qsizetype invalidBytes = 0;

    bool clean() const { return invalidBytes == 0; }
    qint64 penalized() const { return score - kInvalidBytePenalty * invalidBytes; }
};

Reading readAs(TextEncoding encoding, QByteArrayView bytes, TextCodec::Input input)
{
    const DecodedText decoded = TextCodec(encoding).decode(bytes, input);
    // EUC-JP spends a prefix byte on each half-width katakana: a deliberate character,
    // where in code page 932 any stray high byte of another encoding reads as one.
    const int halfwidthKana = encoding == TextEncoding::EucJp ? 3 : 2;
    return {encoding, textPlausibility(decoded.text, halfwidthKana), invalidByteCount(decoded)};
}

// Whether a ranks before b: a clean reading first, then the more plausible one. Ties keep
// the earlier one, so the order of the candidates is the order of preference.
bool better(const Reading &a, const Reading &b)
{
    if (a.clean() != b.clean())
        return a.clean();
    return a.penalized() > b.penalized();
}

bool isClose(const Reading &winner, const Reading &other)
{
    return other.clean() && winner.clean()
           && other.score >= winner.score - qMax(kCloseMargin, winner.score / 4);
}

DetectedEncoding decided(const Reading &winner, const Reading &other, bool close)
{
    DetectedEncoding result{winner.encoding, 0, {}};
    if (close)
        result.closeCall = other.encoding;
    return result;
}

// Valid UTF-8 is UTF-8 unless the Japanese reading is clearly better: at least twice as
// plausible and one common kanji more. Short EUC-JP kanji can be valid UTF-8 of rare
// letters (猫 as ǭ); Greek, Cyrillic or accented Latin read as code page 932 give runs
// of half-width katakana and rare kanji, which never get that far.
DetectedEncoding decideValidUtf8(const Reading &utf8, const Reading &japanese)
{
    const qint64 clearly = 2 * utf8.score + kCloseMargin;
    if (japanese.clean() && japanese.score >= clearly)
        return decided(japanese, utf8, japanese.score < clearly + kCloseMargin);
    return decided(utf8, japanese, japanese.clean() && japanese.score > utf8.score);
}

// Valid UTF-8 is checked whole; which reading is more plausible shows in its first part.
constexpr qsizetype kComparedPrefix = 64 * 1024;

Reading bestJapanese(QByteArrayView bytes, TextCodec::Input input)
{
    const Reading cp932 = readAs(TextEncoding::Cp932, bytes, input);
    const Reading eucJp = readAs(TextEncoding::EucJp, bytes, input);
    return better(eucJp, cp932) ? eucJp : cp932;
}

DetectedEncoding decideAmongReadings(QByteArrayView bytes, TextCodec::Input input)
{
    const Reading utf8 = readAs(TextEncoding::Utf8, bytes, input);
    if (utf8.clean()) {
        if (bytes.size() <= kComparedPrefix)
            return decideValidUtf8(utf8, bestJapanese(bytes, input));
        const QByteArrayView prefix = bytes.first(kComparedPrefix);
        const auto cut = TextCodec::Input::Truncated;
        return decideValidUtf8(readAs(TextEncoding::Utf8, prefix, cut), bestJapanese(prefix, cut));
    }
    // In order of preference when equally good.
    QList<Reading> readings{readAs(TextEncoding::Cp932, bytes, input), readAs(TextEncoding::EucJp, bytes, input), utf8};
    std::stable_sort(readings.begin(), readings.end(), better);
    // Nothing reads as text: undecided, so the default.
    if (readings[0].penalized() <= 0 && !readings[0].clean())
        return {TextEncoding::Cp932, 0, {}};
    return decided(readings[0], readings[1], isClose(readings[0], readings[1]));
}

bool isAsciiText(uchar byte)
{
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

// The NUL pattern of UTF-16 in one byte order: the units whose high byte is NUL, and the
// NUL bytes in the low position.
struct NulPattern
{
    qsizetype asciiUnits = 0;
    qsizetype latin1Units = 0;
    qsizetype otherHighNuls = 0; // the high byte NUL, the low byte a control
    qsizetype lowNuls = 0;

    void add(uchar high, uchar low)
    {
        lowNuls += low == 0;
        if (high != 0)
            return;
        if (isAsciiText(low))
            ++asciiUnits;
        else if (low >= 0xA0)
            ++latin1Units;
        else
            ++otherHighNuls;
    }
    // ASCII in every other position, and no more NULs in the other (U+3000, U+4E00 and
    // the low half of 😀 have one there).
    bool looksLikeText() const
    {
        return asciiUnits > 0 && otherHighNuls == 0 && lowNuls <= asciiUnits + latin1Units;
    }
};

bool isPlainText(QStringView text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
    });
}

// The pattern of UTF-16 made of kana and kanji only, which has no NUL bytes: every high byte
// 0x30 (kana and Japanese punctuation) or 0x4E to 0x9F (the kanji of everyday text). Bytes
// that are all ASCII need kana ("0" there) for more than half the characters: every lower-case
// word is a row of such kanji.
bool kanaKanjiPattern(QByteArrayView bytes, TextEncoding order)
{
    if (bytes.size() < 8)
        return false; // a few characters read as well in any encoding
    qsizetype kana = 0;
    for (qsizetype i = order == TextEncoding::Utf16LE ? 1 : 0; i < bytes.size(); i += 2) {
        const uchar high = uchar(bytes[i]);
        if (high != 0x30 && (high < 0x4E || high > 0x9F))
            return false;
        kana += high == 0x30;
    }
    return 2 * kana > bytes.size() / 2 || !isAscii(bytes);
}

// The pattern fits Shift_JIS too (its kanji lead bytes are 0x88 to 0x9F): taken as UTF-16
// only when that reading averages more than a rare kanji a character and is more plausible
// than the code page 932 and EUC-JP readings, which for real UTF-16 are full of errors or of
// half-width kana between digits.
bool beatsJapaneseReadings(QByteArrayView bytes, TextCodec::Input input, qint64 score)
{
    const qsizetype characters = bytes.size() / 2;
    return score >= 2 * characters && score > bestJapanese(bytes, input).penalized();
}

// UTF-16 without a mark: ASCII characters put a NUL byte in every other position, text of
// kana and kanji only has its own pattern, and the text decodes without a lone surrogate or a
// control character but tab and line breaks. Where both byte orders fit (一 is 4E 00, an "N"
// in the other order), the more plausible reading wins.
std::optional<TextEncoding> unmarkedUtf16(QByteArrayView bytes, TextCodec::Input input)
{
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    NulPattern littleEndian, bigEndian;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        littleEndian.add(uchar(bytes[i + 1]), uchar(bytes[i]));
        bigEndian.add(uchar(bytes[i]), uchar(bytes[i + 1]));
    }
    std::optional<Reading> best;
    for (TextEncoding encoding : {TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const bool nuls = (encoding == TextEncoding::Utf16LE ? littleEndian : bigEndian).looksLikeText();
        if (!nuls && !kanaKanjiPattern(bytes, encoding))
            continue;
        const DecodedText decoded = TextCodec(encoding).decode(bytes, input);
        if (!decoded.invalid.isEmpty() || !isPlainText(decoded.text))
            continue;
        const qint64 score = textPlausibility(decoded.text);
        if (score < 0 || (!nuls && !beatsJapaneseReadings(bytes, input, score)))
            continue;
        if (!best || score > best->score)
            best = Reading{encoding, score, 0};
    }
    return best ? std::optional(best->encoding) : std::nullopt;
}

DetectedEncoding byteOrderMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3, {}};
    if (bytes.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2, {}};
    if (bytes.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2, {}};
    return {};
}

} // namespace

qint64 textPlausibility(QStringView text, int halfwidthKana)
{
    qint64 score = 0;
    Script previous = Script::None;
    for (char32_t c : text.toUcs4()) {
        const Script script = letterScript(c);
        score += characterScore(c, halfwidthKana);
        if (c >= 0x80 && script != Script::None && script == previous)
            score += kInWordBonus;
        previous = script;
    }
    return score;
}

DetectedEncoding detectEncoding(QByteArrayView bytes, TextCodec::Input input)
{
    if (const DetectedEncoding marked = byteOrderMark(bytes); marked.byteOrderMarkLength > 0)
        return marked;
    if (const std::optional<TextEncoding> utf16 = unmarkedUtf16(bytes, input))
        return {*utf16, 0, {}};
    if (isAscii(bytes))
        return {hasJisEscape(bytes) ? TextEncoding::Iso2022Jp : TextEncoding::Cp932, 0, {}};
    return decideAmongReadings(bytes, input);
}
