#include "document/encodingdetector.h"

#include <QByteArray>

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

int characterScore(char32_t c)
{
    if (c < 0x80)
        return 0;
    if (c >= 0x3041 && c <= 0x309F) // hiragana
        return 4;
    if (c >= 0x30A1 && c <= 0x30FF) // katakana
        return 3;
    if (c >= 0x3000 && c <= 0x303F) // 、。「」 and the other Japanese punctuation
        return 3;
    if (c >= 0x2010 && c <= 0x2BFF) // …, ※, arrows, ■, ★ and the other symbols of JIS
        return 2;
    if (c >= 0x4E00 && c <= 0x9FFF)
        return isCommonKanji(c) ? 6 : 1;
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width ASCII
        return 3;
    if (c >= 0xFF66 && c <= 0xFF9F) // half-width katakana
        return 2;
    // Half-width ｡｢｣､･ are rare in Shift_JIS text, but they are what the lead bytes of
    // EUC-JP's symbol and kana rows read as.
    if (c >= 0xFF61 && c <= 0xFF65)
        return -2;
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

qint64 plausibility(QByteArrayView bytes, TextEncoding encoding, TextCodec::Input input)
{
    const DecodedText decoded = TextCodec(encoding).decode(bytes, input);
    return japaneseTextScore(decoded.text) - kInvalidBytePenalty * invalidByteCount(decoded);
}

// Valid UTF-8 with a sequence of three or more bytes, or with Latin-1 letters only, is
// UTF-8. A short EUC-JP text of a few kanji can also be valid UTF-8, of two-byte
// sequences that read as rarer letters (猫 as ǭ): that is left to the plausibility test.
bool isSurelyUtf8(QByteArrayView bytes, QStringView decoded)
{
    for (char byte : bytes) {
        if (static_cast<uchar>(byte) >= 0xE0)
            return true;
    }
    for (QChar c : decoded) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

DetectedEncoding byteOrderMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    return {};
}

} // namespace

qint64 japaneseTextScore(QStringView text)
{
    qint64 score = 0;
    for (char32_t c : text.toUcs4())
        score += characterScore(c);
    return score;
}

DetectedEncoding detectEncoding(QByteArrayView bytes, TextCodec::Input input)
{
    if (const DetectedEncoding marked = byteOrderMark(bytes); marked.byteOrderMarkLength > 0)
        return marked;
    if (isAscii(bytes))
        return {hasJisEscape(bytes) ? TextEncoding::Iso2022Jp : TextEncoding::Cp932, 0};
    if (const DecodedText utf8 = TextCodec(TextEncoding::Utf8).decode(bytes, input);
        utf8.invalid.isEmpty() && isSurelyUtf8(bytes, utf8.text))
        return {TextEncoding::Utf8, 0};
    // In order of preference when equally plausible.
    DetectedEncoding best{TextEncoding::Cp932, 0};
    qint64 bestScore = plausibility(bytes, TextEncoding::Cp932, input);
    for (TextEncoding candidate : {TextEncoding::Utf8, TextEncoding::EucJp}) {
        const qint64 score = plausibility(bytes, candidate, input);
        if (score > bestScore) {
            best = {candidate, 0};
            bestScore = score;
        }
    }
    return best;
}
