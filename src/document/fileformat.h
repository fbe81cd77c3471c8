#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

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
    // Only the first part of the file was read: saving under its name would destroy the rest.
    bool truncated = false;
    // Bytes the encoding could not decode were replaced on reading, so the file cannot be
    // written back as it was.
    bool lossy = false;
    // Characters the file stored under another of their codes than the encoder's first
    // choice (NEC and IBM duplicates in code page 932), so that a save writes them back
    // the way the file had them.
    QHash<char32_t, QByteArray> preferredCodes;
    // The encoding was detected in a close call: the reading that came next.
    std::optional<TextEncoding> closeCall;

    // A save under the document's own name would lose part of its file: go through Save As.
    bool mustSaveAs() const { return truncated || lossy; }
};

// "Shift_JIS", "UTF-8", "UTF-8 (BOM)", "UTF-16LE", "UTF-16BE", "EUC-JP" or "JIS"; UTF-16
// read without its mark says so, and a close call ends in "?".
QString encodingDisplayName(const FileFormat &format);
QString encodingDisplayName(TextEncoding encoding);
