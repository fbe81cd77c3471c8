#pragma once

#include "platform/filestamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

#include <memory>
#include <optional>

class SourceLines;

// The character encodings a document's file can be read in and written back in.
enum class TextEncoding {
    Cp932,     // Microsoft's Shift_JIS, the default for new and undecided files
    Utf8,
    Utf16LE,
    Utf16BE,
    EucJp,
    Iso2022Jp,
};

// How a document's file is stored on disk; filled in by the file commands.
struct FileFormat
{
    TextEncoding encoding = TextEncoding::Cp932;
    bool byteOrderMark = false;
    // Only the first part of the file was read: saving under its name would destroy the rest,
    // unreadBytes bytes.
    bool truncated = false;
    qint64 unreadBytes = 0;
    // Bytes the encoding could not decode were replaced on reading, so the file cannot be
    // written back as it was; replacedBytes of them.
    bool lossy = false;
    qint64 replacedBytes = 0;
    // Bytes the encoding could not decode, kept in the text as they were (drawn as U+FFFD):
    // the file is written back whole, but the document does not show all of it.
    qint64 keptBytes = 0;
    // Characters the file stored under another of their codes than the encoder's first
    // choice (NEC and IBM duplicates in code page 932), so that a save writes them back
    // the way the file had them.
    QHash<char32_t, QByteArray> preferredCodes;
    // The bytes each line was read from (or last written as), for the encodings whose text
    // does not give back its bytes by itself; none for the others.
    std::shared_ptr<const SourceLines> source;
    // The file as it was when it was read or last saved, to tell whether another program
    // has changed it since.
    std::optional<FileStamp> stamp;
    // The encoding was detected in a close call: the reading that came next.
    std::optional<TextEncoding> closeCall;

    // A save under the document's own name would lose part of its file: go through Save As.
    bool mustSaveAs() const { return truncated || lossy; }
};

// "Shift_JIS", "UTF-8", "UTF-8 (BOM)", "UTF-16LE", "UTF-16BE", "EUC-JP" or "JIS"; UTF-16
// read without its mark says so, and a close call ends in "?".
QString encodingDisplayName(const FileFormat &format);
QString encodingDisplayName(TextEncoding encoding);
// "先頭部分のみ" for a document that holds only the first part of its file, "読めないバイトを置換"
// for one that could not keep every byte of it, "読めないバイトを保持" for one that keeps bytes
// it cannot show, or "" for one that holds and shows all of it.
QString incompletenessLabel(const FileFormat &format);
