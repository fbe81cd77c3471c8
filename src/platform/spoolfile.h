#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// A job's spool file: open, and without a name in any folder from its first byte on, so
// that it goes with its descriptor however the editor ends, killed included.
class SpoolFile
{
public:
    // A new empty file in the first of folders that takes one, with the given permissions
    // (less the umask; 0600 where the folder only takes named files); throws PrintFailure.
    static SpoolFile createIn(const QStringList &folders, mode_t mode);
    SpoolFile(SpoolFile &&other) noexcept;
    SpoolFile &operator=(SpoolFile &&) = delete;
    ~SpoolFile();

    int descriptor() const { return m_descriptor; }
    // A name that opens this same file, for writers that take only a name.
    QString path() const;
    // The folder it was made in, for messages.
    QString folder() const { return m_folder; }
    // Gives the complete file the name target, replacing any file there at once; false
    // when the folder takes no new name.
    bool publishAs(const QString &target) const;

private:
    SpoolFile(int descriptor, QString folder) : m_descriptor(descriptor), m_folder(std::move(folder)) {}
    bool linkTo(const QString &name) const;
    bool copyTo(const QString &name) const;

    int m_descriptor;
    QString m_folder;
};
