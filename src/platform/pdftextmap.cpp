#include "platform/pdftextmap.h"

#include <QString>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qsizetype kUnitDigits = 4; // one UTF-16 unit in hexadecimal

// The character a document holds where the font shares a glyph with a lower code point.
char16_t documentCharacter(char16_t unit)
{
    if (unit == u'\t')
        return u' ';
    const bool radical = (unit >= 0x2E80 && unit <= 0x2EF3) || (unit >= 0x2F00 && unit <= 0x2FD5);
    if (!radical)
        return unit;
    const QString ideograph = QString(QChar(unit)).normalized(QString::NormalizationForm_KC);
    return ideograph.size() == 1 ? ideograph.at(0).unicode() : unit;
}

// Reads a CMap's code tokens, "<hex>", "[" and "]", from a section's text.
class Tokens
{
public:
    Tokens(QByteArrayView text, qsizetype start, qsizetype end) : m_text(text), m_at(start), m_end(end) {}

    // The next token, empty at the end; its start is at().
    QByteArrayView next()
    {
        while (m_at < m_end && m_text[m_at] != '<' && m_text[m_at] != '[' && m_text[m_at] != ']')
            ++m_at;
        if (m_at >= m_end)
            return {};
        m_start = m_at;
        if (m_text[m_at] != '<')
            return m_text.sliced(m_at++, 1);
        const qsizetype close = m_text.indexOf('>', m_at);
        m_at = close < 0 || close > m_end ? m_end : close + 1;
        return m_text.sliced(m_start, m_at - m_start);
    }
    qsizetype at() const { return m_start; }

private:
    QByteArrayView m_text;
    qsizetype m_at;
    qsizetype m_end;
    qsizetype m_start = 0;
};

// A target "<XXXX>" that should name another character.
void patchTarget(QByteArrayView token, qsizetype offset, QList<BytePatch> &patches)
{
    if (token.size() != kUnitDigits + 2)
        return;
    bool ok = false;
    const char16_t unit = char16_t(token.sliced(1, kUnitDigits).toUInt(&ok, 16));
    const char16_t wanted = documentCharacter(unit);
    if (!ok || wanted == unit)
        return;
    patches.append({offset + 1, QByteArray::number(uint(wanted), 16).rightJustified(kUnitDigits, '0').toUpper()});
}

// "<glyph> <unicode>" pairs.
void patchCharacters(QByteArrayView text, qsizetype start, qsizetype end, QList<BytePatch> &patches)
{
    Tokens tokens(text, start, end);
    while (!tokens.next().isEmpty()) {
        const QByteArrayView target = tokens.next();
        patchTarget(target, tokens.at(), patches);
    }
}

// "<first> <last> [<unicode> ...]", or "<first> <last> <unicode>", which counts up from
// the first glyph and is patched only when it maps one glyph.
void patchRanges(QByteArrayView text, qsizetype start, qsizetype end, QList<BytePatch> &patches)
{
    Tokens tokens(text, start, end);
    for (QByteArrayView first; !(first = tokens.next()).isEmpty();) {
        const QByteArrayView last = tokens.next();
        QByteArrayView target = tokens.next();
        if (target == "[") {
            while (!(target = tokens.next()).isEmpty() && target != "]")
                patchTarget(target, tokens.at(), patches);
        } else if (first == last) {
            patchTarget(target, tokens.at(), patches);
        }
    }
}

// Every section between begin and end markers within [from, to).
template<typename Patch>
void forEachSection(QByteArrayView pdf, qsizetype from, qsizetype to, const char *begin, const char *end, Patch patch,
                    QList<BytePatch> &patches)
{
    for (qsizetype at = pdf.indexOf(begin, from); at >= 0 && at < to; at = pdf.indexOf(begin, at)) {
        at += qstrlen(begin);
        const qsizetype stop = pdf.indexOf(end, at);
        if (stop < 0 || stop > to)
            return;
        patch(pdf, at, stop, patches);
    }
}

// The stream of object number, as [start, end) of its bytes; empty when not found.
std::pair<qsizetype, qsizetype> streamOf(QByteArrayView pdf, QByteArrayView number)
{
    const QByteArray header = "\n" + number.toByteArray() + " 0 obj";
    const qsizetype object = pdf.indexOf(header);
    const qsizetype start = object < 0 ? -1 : pdf.indexOf("stream", object);
    const qsizetype end = start < 0 ? -1 : pdf.indexOf("endstream", start);
    return end < 0 ? std::pair<qsizetype, qsizetype>{0, 0} : std::pair{start, end};
}
} // namespace

QList<BytePatch> textMapPatches(QByteArrayView pdf)
{
    QList<BytePatch> patches;
    QList<QByteArray> seen;
    static const QByteArrayView reference = "/ToUnicode ";
    for (qsizetype at = pdf.indexOf(reference); at >= 0; at = pdf.indexOf(reference, at)) {
        at += reference.size();
        const qsizetype space = pdf.indexOf(' ', at);
        const QByteArray number = pdf.sliced(at, space < 0 ? 0 : space - at).toByteArray();
        if (number.isEmpty() || seen.contains(number))
            continue;
        seen.append(number);
        const auto [start, end] = streamOf(pdf, number);
        forEachSection(pdf, start, end, "beginbfchar", "endbfchar", patchCharacters, patches);
        forEachSection(pdf, start, end, "beginbfrange", "endbfrange", patchRanges, patches);
    }
    return patches;
}

bool correctTextMapping(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return false;
    if (status.st_size == 0)
        return true;
    void *mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED)
        return false;
    const QList<BytePatch> patches = textMapPatches(QByteArrayView(static_cast<const char *>(mapped), status.st_size));
    ::munmap(mapped, size_t(status.st_size));
    for (const BytePatch &patch : patches) {
        if (::pwrite(descriptor, patch.bytes.constData(), size_t(patch.bytes.size()), patch.offset) != patch.bytes.size())
            return false;
    }
    return true;
}
