/*
 * Builds the Japanese texts and titles with which the file commands report failures and ask before
 * something is lost. The functions keep no state and show nothing: each turns a path or caption,
 * and the reader, write result or format that goes with it, into a string for the caller to
 * display. Where a text explains what はい, いいえ and キャンセル do, it is a promise that the caller's
 * handling of the buttons has to match. An empty string means that there is nothing to tell.
 */
#include "document/filemessages.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr qsizetype kListedCharacters = 5;
const QString kCrLf = QStringLiteral("\r\n");

QString withSeparators(qint64 number)
{
    QLocale c = QLocale::c();
    // The C locale leaves group separators out by default; clearing its options turns 1234567 into
    // "1,234,567".
    c.setNumberOptions(QLocale::DefaultNumberOptions); // with the thousands separator
    return c.toString(number);
}

QString quoted(const QString &path)
{
    return u'「' + FileNames::displayed(path) + u'」';
}

QString megabytes(qint64 bytes)
{
    // Shifting by 20 rounds down to whole mebibytes, and the minimum keeps small amounts from
    // reading as 0 MB: 300,000 bytes and 1,500,000 bytes both give "1 MB".
    return withSeparators(qMax<qint64>(bytes >> 20, 1)) + QStringLiteral(" MB");
}

QString memoryProblem(const QString &why)
{
    return QStringLiteral("メモリーが足りないため、ファイル全体を読み込めません。") + kCrLf + why + kCrLf
           + QStringLiteral("開いているほかの文書はそのままです。");
}

const QString kRanOutOfMemory = QStringLiteral("読み込みの途中でメモリーが足りなくなりました。");

QString memoryProblem(const TextFileReader &reader)
{
    const TextFileReader::Cost &cost = reader.cost();
    // When the estimated peak fits into what was left, the two figures would contradict the
    // failure, so the text says only that memory ran out on the way.
    if (cost.peakBytes <= reader.memoryLeft())
        return memoryProblem(kRanOutOfMemory);
    return memoryProblem(QStringLiteral("読み込むには約 %1 のメモリーが必要ですが、使えるのは約 %2 です。")
                             .arg(megabytes(cost.peakBytes), megabytes(reader.memoryLeft())));
}

QString readProblem(const TextFileReader &reader)
{
    using P = TextFileReader::Problem;
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // problem without a text. The last three cases share the general message below, which relies
    // on the reader's errorString().
    switch (reader.problem()) {
    case P::Missing: return QStringLiteral("ファイルが見つかりません。");
    case P::Folder: return QStringLiteral("フォルダーはファイルとして開けません。");
    case P::NotAFile: return QStringLiteral("通常のファイルではありません。");
    case P::NoReadAccess: return QStringLiteral("ファイルを読む権限がありません。");
    case P::TooLong:
        return QStringLiteral("ファイルが大きすぎます。文字数が約 %1 文字あり、一つの文書に入る %2 文字を超えています。")
            .arg(withSeparators(reader.cost().textUnits), withSeparators(TextFileReader::MaxTextUnits));
    case P::NoMemory: return memoryProblem(reader);
    case P::DecodeFailed: return QStringLiteral("文字コードの変換に失敗しました（%1）。").arg(reader.errorString());
    case P::ReadFailed:
    case P::Cancelled:
    case P::None: break;
    }
    return QStringLiteral("読み込み中にエラーが起きました（%1）。").arg(reader.errorString());
}

QString writeProblem(const WriteResult &result)
{
    using P = WriteResult::Problem;
    switch (result.problem) {
    case P::ReadOnlyFile: return QStringLiteral("ファイルが読み取り専用です。");
    case P::Folder: return QStringLiteral("同じ名前のフォルダーがあります。");
    case P::FolderMissing: return QStringLiteral("保存先のフォルダーが見つかりません。");
    case P::FolderNotWritable: return QStringLiteral("保存先のフォルダーに書き込む権限がありません。");
    case P::NotAFile: return QStringLiteral("通常のファイルではありません。");
    case P::DiskFull: return QStringLiteral("ディスクの空き容量が足りません。");
    case P::Quota: return QStringLiteral("ディスクの使用量が上限（クォータ）に達しています。");
    case P::IoError: return QStringLiteral("ディスクの読み書きでエラーが起きました（%1）。").arg(result.errorString);
    case P::NoMemory: return QStringLiteral("メモリーが足りないため、書き込む内容を用意できませんでした。");
    // These have no wording of their own and fall through to the general message, where
    // errorString is the only detail the user gets.
    case P::Failed:
    case P::None: break;
    }
    return QStringLiteral("書き込み中にエラーが起きました（%1）。").arg(result.errorString);
}

QString describe(char32_t character)
{
    // Pads to at least four hex digits: é gives U+00E9, while a character beyond the BMP keeps its
    // five or six, as U+1F600.
    const QString code = QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
    // Half of a surrogate pair is no character that could be displayed, so it is named by its code
    // alone.
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    return surrogate ? code : QString::fromUcs4(&character, 1) + QStringLiteral(" (") + code + u')';
}

// Lists the first kListedCharacters entries with their line numbers and sums up the others: 8
// entries give five lines and then "ほか 3 文字". The positions must be offsets into this same text.
// Each listed line costs a scan from the start of the text, which the limit keeps to five.
QString listOf(QStringView text, const QList<UnmappableCharacter> &characters)
{
    QString list;
    for (qsizetype i = 0; i < characters.size() && i < kListedCharacters; ++i) {
        const UnmappableCharacter &c = characters[i];
        list += QStringLiteral("%1行目: ").arg(FileMessages::lineNumberAt(text, c.position))
                + describe(c.character) + kCrLf;
    }
    if (characters.size() > kListedCharacters)
        list += QStringLiteral("ほか %1 文字").arg(characters.size() - kListedCharacters) + kCrLf;
    return list;
}

} // namespace

namespace FileMessages {

QString saveQuestionTitle()
{
    return QStringLiteral("保存確認");
}

QString saveQuestion(const QString &caption)
{
    return caption + QStringLiteral("は保存されていません。") + kCrLf + QStringLiteral("変更を保存しますか？");
}

QString openFailed(const QString &path, const TextFileReader &reader)
{
    // The user stopped the reading and needs no error message. This also keeps a cancelled read
    // from reaching the general text of readProblem().
    if (reader.problem() == TextFileReader::Problem::Cancelled)
        return QString();
    return quoted(path) + QStringLiteral("を開けません。") + kCrLf + readProblem(reader);
}

QString noMemoryToShow(const QString &path)
{
    // There is no reader here whose cost could be quoted, so the reason is the one without
    // figures.
    return quoted(path) + QStringLiteral("を開けません。") + kCrLf + memoryProblem(kRanOutOfMemory);
}

QString longFileTitle()
{
    return QStringLiteral("大きなファイル");
}

QString longFileQuestion(const QString &path, qint64 size)
{
    // The arg() calls act on the literals before the path is joined on, so a "%1" in a file name
    // is left as it is. The other texts with a path keep to the same order.
    return quoted(path) + QStringLiteral("は %1 バイトあります。").arg(withSeparators(size)) + kCrLf
           + QStringLiteral("ファイル全体を読み込みますか？") + kCrLf + kCrLf
           + QStringLiteral("「いいえ」を選ぶと先頭の %1 バイトまでを読み込みます。").arg(withSeparators(TextFileReader::FirstPartLimit))
           + kCrLf + QStringLiteral("そのときは、残りの部分を失わないよう、上書き保存でも保存先を尋ねます。");
}

QString undecodableWarning(const QString &path, TextEncoding encoding)
{
    // For bytes that were replaced on reading. The promise to ask for a name rests on
    // FileFormat::mustSaveAs(), which holds for a lossy format.
    return quoted(path) + QStringLiteral("には %1 として読めないバイトがあり、「\uFFFD」に置き換えました。")
                              .arg(encodingDisplayName(encoding))
           + kCrLf + QStringLiteral("元のファイルを失わないよう、上書き保存でも保存先を尋ねます。");
}

// Unlike undecodableWarning(), this is for bytes the document still holds behind the U+FFFD it
// displays, so saving under the same name is no loss and the text announces no question.
QString keptBytesNotice(const QString &path, TextEncoding encoding, qint64 bytes)
{
    QString notice = quoted(path) + QStringLiteral("には %1 として読めないバイトが %2 バイトあり、「\uFFFD」で表示しています。")
                                        .arg(encodingDisplayName(encoding))
                                        .arg(bytes)
                     + kCrLf;
    // Their bytes are those of Shift_JIS and EUC-JP, which ICU has no converter for.
    if (encoding == TextEncoding::Cp932 || encoding == TextEncoding::EucJp)
        notice += QStringLiteral("JIS X 0213 の文字など、%1 にない文字かもしれません。").arg(encodingDisplayName(encoding)) + kCrLf;
    return notice + QStringLiteral("保存ではそのバイトをそのまま書き戻します。");
}

QString saveFailed(const QString &path, const WriteResult &result)
{
    QString message = quoted(path) + QStringLiteral("に保存できませんでした。") + kCrLf + writeProblem(result) + kCrLf;
    // An empty keptCopy means that there is no copy to point the user to, and the line is left
    // out.
    if (!result.keptCopy.isEmpty())
        message += QStringLiteral("元の内容は") + quoted(result.keptCopy) + QStringLiteral("に残してあります。") + kCrLf;
    return message + QStringLiteral("文書は保存されていません。");
}

QString interruptedSave(const InterruptedSave &save)
{
    const QString cut = quoted(save.path) + QStringLiteral("は、前回の保存の途中でエディターが終わったため、途中までしか書き込まれていませんでした。") + kCrLf;
    switch (save.outcome) {
    case InterruptedSave::Outcome::PutBack:
        return cut + QStringLiteral("保存する前の内容に戻しました。");
    case InterruptedSave::Outcome::NotPutBack:
        // The reason is optional, but the place of the copy is always told, as it is where the
        // user finds the earlier content.
        return cut + (save.errorString.isEmpty() ? QString() : QStringLiteral("元に戻せませんでした（%1）。").arg(save.errorString) + kCrLf)
               + QStringLiteral("保存する前の内容は") + quoted(save.copy) + QStringLiteral("に残してあります。");
    // Neither outcome calls for a message, so both end in the empty string.
    case InterruptedSave::Outcome::Finished:
    case InterruptedSave::Outcome::Untouched:
        break;
    }
    return QString();
}

QString unsavableTitle()
{
    return QStringLiteral("保存できない文字");
}

QString unsavableCharacters(const QString &caption, TextEncoding encoding, QStringView text,
                            const QList<UnmappableCharacter> &characters, bool offerUtf8)
{
    QString message = quoted(caption)
                      + QStringLiteral("の文字コード %1 では、次の文字を保存できません。").arg(encodingDisplayName(encoding))
                      + kCrLf + kCrLf + listOf(text, characters) + kCrLf;
    const QString replace = QStringLiteral("これらの文字を「?」に置き換えて保存します。");
    const QString keep = QStringLiteral("保存せず、最初の文字に移ります。");
    // The flag shifts the meaning of the buttons: はい saves as UTF-8 when that is offered and
    // replaces with "?" when it is not, and いいえ goes from replacing to not saving. The caller has
    // to read the answer with the same flag it passed here.
    if (offerUtf8) {
        message += QStringLiteral("はい: UTF-8 で保存します。") + kCrLf + QStringLiteral("いいえ: ") + replace
                   + kCrLf + QStringLiteral("キャンセル: ") + keep;
    } else {
        message += QStringLiteral("はい: ") + replace + kCrLf + QStringLiteral("いいえ・キャンセル: ") + keep;
    }
    return message;
}

QString partialCopyName(const QString &path, const FileFormat &format)
{
    const QFileInfo file(path);
    // A format that is both truncated and lossy is named for the truncation.
    const QString mark = format.truncated ? QStringLiteral(" (先頭部分)") : QStringLiteral(" (読めない文字を置換)");
    const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    // The mark goes before the last suffix only, so the file type stays: a truncated
    // "notes.tar.gz" becomes "notes.tar (先頭部分).gz", and "README" gets no dot. The name stays in
    // the folder of the original; whether it is already taken is not looked at.
    return file.dir().filePath(file.completeBaseName() + mark + suffix);
}

QString partialOverwriteWarning(const QString &path, const FileFormat &format)
{
    QString message = quoted(path);
    // As in partialCopyName(), truncation comes first: when both flags are set, only the unread
    // bytes are mentioned.
    if (format.truncated) {
        message += QStringLiteral("は先頭の部分だけを読み込んだ文書です。") + kCrLf
                   + QStringLiteral("このファイルに上書きすると、読み込んでいない残りの %1 バイトが失われます。")
                         .arg(withSeparators(format.unreadBytes));
    } else {
        message += QStringLiteral("には、読めずに「\uFFFD」に置き換えたバイトが %1 バイトあります。")
                       .arg(withSeparators(format.replacedBytes))
                   + kCrLf + QStringLiteral("このファイルに上書きすると、それらのバイトは置き換えた文字で書き込まれることがあり、そのときは元のバイトが失われます。");
    }
    return message + kCrLf + kCrLf + QStringLiteral("それでも上書きしますか？");
}

QString changedElsewhereTitle()
{
    return QStringLiteral("ファイルの変更");
}

QString changedElsewhereQuestion(const QString &path)
{
    return quoted(path) + QStringLiteral("は、読み込んだ後（または最後に保存した後）に、ほかのプログラムによって変更されたか、置き換えられています。")
           + kCrLf + kCrLf + QStringLiteral("はい: 上書きして保存します（ほかのプログラムによる変更は失われます）。") + kCrLf
           + QStringLiteral("いいえ: 別の名前で保存します。") + kCrLf + QStringLiteral("キャンセル: 保存しません。");
}

QString linkTargetGoneQuestion(const QString &path, const QString &target)
{
    // Names both the link and its target, since はい writes a new file at the target and leaves the
    // link itself in place.
    return quoted(path) + QStringLiteral("はシンボリックリンクですが、リンク先の") + quoted(target)
           + QStringLiteral("は、読み込んだ後（または最後に保存した後）に、削除されたか移動されています。") + kCrLf + kCrLf
           + QStringLiteral("はい: リンク先のファイルを作り直して保存します（リンクはそのまま残ります）。") + kCrLf
           + QStringLiteral("いいえ: 別の名前で保存します。") + kCrLf + QStringLiteral("キャンセル: 保存しません。");
}

QString joiningBytesTitle()
{
    return QStringLiteral("読めないバイト");
}

// A kept byte can pair up with its neighbour once written: in code page 932 a lone 0x81 followed
// by a typed "A" (0x41) reads back as the single character "、". The position is an offset into
// text and is shown as a line number.
QString joiningBytesQuestion(const QString &caption, QStringView text, qsizetype position)
{
    return quoted(caption)
           + QStringLiteral("の %1行目で、読めずにそのまま残したバイトが隣の文字とつながり、保存すると別の文字として読まれます。")
                 .arg(lineNumberAt(text, position))
           + kCrLf + kCrLf + QStringLiteral("はい: つながるバイトを「?」に置き換えて保存します。") + kCrLf
           + QStringLiteral("いいえ・キャンセル: 保存せず、その場所に移ります。");
}

int lineNumberAt(QStringView text, qsizetype position)
{
    int line = 1;
    const qsizetype end = qMin(position, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

QString reopenTitle()
{
    return QStringLiteral("開き直す");
}

QString reopenQuestion(const QString &caption, const QString &encodingName)
{
    // Here はい keeps the changes by saving first and いいえ drops them. In reloadQuestion() it is はい
    // that drops them, so the two answers cannot be handled alike.
    return caption + QStringLiteral("は保存されていません。") + kCrLf
           + QStringLiteral("変更を保存してから %1 で開き直しますか？").arg(encodingName) + kCrLf
           + QStringLiteral("［いいえ］を選ぶと変更は失われます。");
}

QString reloadTitle()
{
    return QStringLiteral("読み込み直し");
}

QString reloadQuestion(const QString &caption)
{
    // Saving first is not offered, as it would write over the other program's version that is
    // about to be read.
    return caption + QStringLiteral("は保存されていません。") + kCrLf
           + QStringLiteral("ほかのプログラムが変更したファイルを読み込み直すと、この文書の変更は失われます。") + kCrLf
           + QStringLiteral("読み込み直しますか？");
}

} // namespace FileMessages
