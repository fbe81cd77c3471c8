#include "encoding/textfilereader.h"

#include "encoding/encodingdetector.h"
#include "encoding/sourcelines.h"
#include "platform/availablememory.h"
#include "platform/filenames.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// Bytes read at a time, so that the progress moves and the estimate comes first.
constexpr qint64 kReadPiece = qint64(16) << 20;
// The first bytes, from which the encoding is told and the cost estimated.
constexpr qint64 kSample = qint64(1) << 20;
// What a line takes beside its text while the document's line index is built, and what
// each CR and each LF takes at most in the map of the encodings that keep each line's bytes
// (a hash, and a share of the marks).
constexpr qint64 kIndexBytesPerLine = 16;
constexpr qint64 kMapBytesPerBreak = 9;
// The rest of the program goes on working while the file is read.
constexpr qint64 kHeadroom = qint64(64) << 20;

} // namespace

TextFileReader::TextFileReader(const QString &path) : m_path(path), m_memoryLeft(availableMemory) {}

TextFileReader::Problem TextFileReader::why() const
{
    const FileNames::Status status = FileNames::statusOf(m_path);
    if (!status.exists)
        return Problem::Missing;
    if (status.directory)
        return Problem::Folder;
    if (::access(FileNames::toNative(m_path).constData(), R_OK) != 0)
        return Problem::NoReadAccess;
    return Problem::ReadFailed;
}

TextFileReader::Problem TextFileReader::open()
{
    const FileNames::Status status = FileNames::statusOf(m_path);
    if (status.directory) {
        m_problem = Problem::Folder; // QFile opens a folder on some systems
    } else if (status.exists && !status.regular) {
        m_problem = Problem::NotAFile; // opening a pipe or device could wait for ever
    } else {
        // By the name's own bytes, which Qt's conversion of the name could lose.
        const int fd = ::open(FileNames::toNative(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            m_problem = Problem::None;
        } else {
            m_errorString = qt_error_string(errno);
            if (fd >= 0)
                ::close(fd);
            m_problem = why();
        }
    }
    // Taken before reading, so that a change made while the file is read is seen at the save.
    if (m_problem == Problem::None)
        m_stamp = FileStamp::ofDescriptor(m_file.handle());
    return m_problem;
}

TextFileReader::Cost TextFileReader::estimate(qint64 size, TextEncoding encoding, QByteArrayView sample)
{
    const QString text = TextCodec(encoding).decode(sample, TextCodec::Input::Truncated).text;
    const double scale = double(size) / double(qMax<qsizetype>(sample.size(), 1));
    const qsizetype lineFeeds = text.count(u'\n');
    const qsizetype returns = text.count(u'\r');
    Cost cost;
    cost.textUnits = sample.size() == size ? text.size() : qint64(double(text.size()) * scale);
    const qint64 lines = qint64(double(qMax(lineFeeds, returns)) * scale) + 1;
    const qint64 breaks = qint64(double(lineFeeds + returns) * scale);
    const qint64 map = SourceLines::serves(encoding) ? kMapBytesPerBreak * breaks : 0;
    // The bytes and their text are held at once; then the bytes go (unless the line map
    // keeps them) and the document indexes the lines of the text.
    const qint64 afterText = qMax(size, kIndexBytesPerLine * lines + (map > 0 ? size : 0));
    cost.peakBytes = 2 * cost.textUnits + afterText + map + kHeadroom;
    return cost;
}

FileContent TextFileReader::read(Extent extent, std::optional<TextEncoding> encoding)
{
    const bool firstPart = extent == Extent::FirstPart && isLongerThanFirstPart();
    const qint64 wanted = firstPart ? FirstPartLimit : size();
    m_total = 2 * wanted;
    try {
        QByteArray bytes = readBytes(wanted, encoding);
        // A file that is still growing may yield more than its size said; a short read of a
        // regular file is an error.
        if (m_problem == Problem::None && (bytes.size() < wanted || m_file.error() != QFileDevice::NoError))
            m_problem = Problem::ReadFailed;
        if (m_problem != Problem::None)
            return {};
        return decode(bytes, firstPart, encoding);
    } catch (const std::bad_alloc &) {
        m_problem = Problem::NoMemory;
    } catch (const TextCodec::Failure &failure) {
        m_problem = Problem::DecodeFailed;
        m_errorString = QString::fromUtf8(failure.what());
    } catch (const Stopped &) {
        m_problem = Problem::Cancelled;
    }
    return {};
}

// The bytes, the first of them looked at before room is made for the rest.
QByteArray TextFileReader::readBytes(qint64 wanted, std::optional<TextEncoding> encoding)
{
    QByteArray bytes = m_file.read(qMin(wanted, kSample));
    if (bytes.size() == wanted || m_file.error() != QFileDevice::NoError || refusesWhole(bytes, encoding))
        return bytes;
    const qsizetype start = bytes.size();
    bytes.resize(wanted);
    for (qint64 done = start; done < wanted;) {
        report(done);
        const qint64 got = m_file.read(bytes.data() + done, qMin(kReadPiece, wanted - done));
        if (got <= 0) {
            bytes.truncate(done);
            break;
        }
        done += got;
    }
    return bytes;
}

bool TextFileReader::refusesWhole(QByteArrayView sample, std::optional<TextEncoding> encoding)
{
    const TextEncoding reading = encoding ? *encoding : detectEncoding(sample, TextCodec::Input::Truncated).encoding;
    m_cost = estimate(size(), reading, sample);
    m_left = m_memoryLeft();
    if (m_cost.textUnits > MaxTextUnits)
        m_problem = Problem::TooLong;
    else if (m_cost.peakBytes > m_left)
        m_problem = Problem::NoMemory;
    return m_problem != Problem::None;
}

FileContent TextFileReader::decode(const QByteArray &bytes, bool firstPart, std::optional<TextEncoding> encoding)
{
    const qint64 read = bytes.size();
    FileContent content = decodeFileContent(bytes, firstPart ? TextCodec::Input::Truncated : TextCodec::Input::Complete,
                                            encoding, [this, read](qsizetype done) { report(read + done); });
    if (content.text.size() > MaxTextUnits) {
        m_problem = Problem::TooLong;
        m_cost.textUnits = content.text.size();
        return {};
    }
    content.format.unreadBytes = size() - content.usedBytes;
    content.format.stamp = m_stamp;
    return content;
}

void TextFileReader::report(qint64 done)
{
    if (m_progress && !m_progress(done, m_total))
        throw Stopped();
}
