#include "document/textfilereader.h"

#include <QFileInfo>

TextFileReader::TextFileReader(const QString &path) : m_file(path) {}

TextFileReader::Problem TextFileReader::why() const
{
    const QFileInfo info(m_file.fileName());
    if (!info.exists())
        return Problem::Missing;
    if (info.isDir())
        return Problem::Folder;
    if (!info.isReadable())
        return Problem::NoReadAccess;
    return Problem::ReadFailed;
}

TextFileReader::Problem TextFileReader::open()
{
    const QFileInfo info(m_file.fileName());
    if (info.isDir())
        m_problem = Problem::Folder; // QFile opens a folder on some systems
    else if (info.exists() && !info.isFile())
        m_problem = Problem::NotAFile; // opening a pipe or device could wait for ever
    else if (!m_file.open(QIODevice::ReadOnly))
        m_problem = why();
    else
        m_problem = Problem::None;
    // Taken before reading, so that a change made while the file is read is seen at the save.
    if (m_problem == Problem::None)
        m_stamp = FileStamp::ofDescriptor(m_file.handle());
    return m_problem;
}

FileContent TextFileReader::read(Extent extent, std::optional<TextEncoding> encoding)
{
    const bool firstPart = extent == Extent::FirstPart && isLongerThanFirstPart();
    const qint64 wanted = firstPart ? FirstPartLimit : size();
    QByteArray bytes = m_file.read(wanted);
    // A file that is still growing may yield more than its size said; a short read of a
    // regular file is an error.
    if (bytes.size() < wanted || m_file.error() != QFileDevice::NoError) {
        m_problem = Problem::ReadFailed;
        return {};
    }
    FileContent content = decodeFileContent(bytes, firstPart ? TextCodec::Input::Truncated : TextCodec::Input::Complete, encoding);
    content.format.unreadBytes = size() - content.usedBytes;
    content.format.stamp = m_stamp;
    return content;
}
