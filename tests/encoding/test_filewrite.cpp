#include "document/filemessages.h"
#include "encoding/textfilewriter.h"
#include "platform/filenames.h"
#include "support/smalldisk.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The real system calls with one planted fault: the chosen step passes `skip` times, then
// fails with `error` (once, or every time after with `always`). A failing write first
// takes `accepted` bytes, as a filling disk does. Files cannot be created in `refused`.
class FaultyCalls final : public FileSystemCalls
{
public:
    enum class Step { None, Write, Fsync, Ftruncate, Close, Rename };

    Step step = Step::None;
    int skip = 0;
    int error = 0;
    qsizetype accepted = 0;
    bool always = false;
    QString refused;
    // Called before each write to a file opened without O_CREAT (an in-place rewrite).
    std::function<void()> onRewrite;

    int open(const char *path, int flags, mode_t mode) override
    {
        if ((flags & O_CREAT) && !refused.isEmpty() && QFileInfo(QFile::decodeName(path)).absolutePath() == refused) {
            errno = EACCES;
            return -1;
        }
        const int fd = FileSystemCalls::open(path, flags, mode);
        if (fd >= 0 && !(flags & (O_CREAT | O_DIRECTORY)))
            m_rewritten = fd;
        return fd;
    }
    ssize_t write(int fd, const void *data, size_t size) override
    {
        if (fd == m_rewritten && onRewrite)
            onRewrite();
        if (!fails(Step::Write))
            return FileSystemCalls::write(fd, data, size);
        if (accepted > 0) {
            const size_t part = qMin(size, size_t(accepted));
            accepted = 0;
            --m_fired; // the short write itself is no failure; the next call is
            return FileSystemCalls::write(fd, data, part);
        }
        return error == 0 ? 0 : refuse();
    }
    int fsync(int fd) override { return fails(Step::Fsync) ? refuse() : FileSystemCalls::fsync(fd); }
    int ftruncate(int fd, off_t size) override
    {
        return fails(Step::Ftruncate) ? refuse() : FileSystemCalls::ftruncate(fd, size);
    }
    int close(int fd) override
    {
        const int result = FileSystemCalls::close(fd); // the descriptor is gone either way
        return fails(Step::Close) ? refuse() : result;
    }
    int rename(const char *from, const char *to) override
    {
        return fails(Step::Rename) ? refuse() : FileSystemCalls::rename(from, to);
    }

private:
    bool fails(Step called)
    {
        if (called != step || m_passed++ < skip)
            return false;
        return always || m_fired++ == 0;
    }
    int refuse()
    {
        errno = error;
        return -1;
    }
    int m_passed = 0;
    int m_fired = 0;
    int m_rewritten = -1;
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct stat statusOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return status;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray attribute(const QString &path, const char *name)
{
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray("<none>") : QByteArray(value, size);
}

// Runs a tool the test needs; a missing tool fails the test.
QByteArray run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s: %s %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 qPrintable(process.errorString()), process.readAllStandardError().constData());
        return QByteArray("<failed>");
    }
    return process.readAllStandardOutput();
}

// Whether the child has ended, leaving it to be reaped.
bool hasEnded(pid_t child)
{
    siginfo_t info {};
    return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

const QByteArray kOld = "old content, longer than the new one";
const QByteArray kNew = "new content";

} // namespace

Q_DECLARE_METATYPE(FaultyCalls::Step)
Q_DECLARE_METATYPE(WriteResult::Problem)
Q_DECLARE_METATYPE(InterruptedSave::Outcome)

// Saving never leaves a half-written file: every step of a save checked, the file's
// identity kept, hard-linked files and files in closed folders rewritten in place.
class FileWriteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir.emplace();
        m_path = m_dir->filePath(QStringLiteral("memo.txt"));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kOld) == kOld.size());
        QDir(cacheFolder()).removeRecursively();
        QDir(SaveJournal::defaultFolder()).removeRecursively();
    }

    void failedStepLeavesOldFile_data();
    void failedStepLeavesOldFile();
    void inPlaceKeepsCopyWhenOldContentCannotBePutBack();
    void fullDiskDuringRewriteInPlace();
    void hardLinkStaysOneFile();
    void symbolicLinkWritesItsTarget_data();
    void symbolicLinkWritesItsTarget();
    void ownerAndGroupKeptWhenRootSaves();
    void attributesAndAclKept();
    void fileInClosedFolderRewrittenInPlace();
    void fileInClosedFolderSavedByItsOwner();
    void newFileInClosedFolderRefused();
    void leftoversOfGoneEditorsGoAtTheNextWrite_data();
    void leftoversOfGoneEditorsGoAtTheNextWrite();
    void rewriteCutShortIsSettled_data();
    void rewriteCutShortIsSettled();

private:
    static QString cacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }
    QString link() const { return m_dir->filePath(QStringLiteral("other-name.txt")); }

    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

void FileWriteTest::failedStepLeavesOldFile_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<FaultyCalls::Step>("step");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<WriteResult::Problem>("problem");
    QTest::addColumn<QByteArray>("content");
    using S = FaultyCalls::Step;
    using P = WriteResult::Problem;
    // Replaced through a temporary file: write, fsync, close, rename, folder fsync.
    QTest::newRow("short_write_then_disk_full") << false << S::Write << 0 << ENOSPC << 4 << P::DiskFull << kOld;
    QTest::newRow("write_without_progress") << false << S::Write << 0 << 0 << 0 << P::DiskFull << kOld;
    QTest::newRow("write_over_quota") << false << S::Write << 0 << EDQUOT << 0 << P::Quota << kOld;
    QTest::newRow("fsync_io_error") << false << S::Fsync << 0 << EIO << 0 << P::IoError << kOld;
    QTest::newRow("close_over_quota") << false << S::Close << 0 << EDQUOT << 0 << P::Quota << kOld;
    QTest::newRow("rename_refused") << false << S::Rename << 0 << EBUSY << 0 << P::Failed << kOld;
    // The new file has taken the old one's place, but its name is not yet on the disk.
    QTest::newRow("folder_fsync_io_error") << false << S::Fsync << 1 << EIO << 0 << P::IoError << kNew;
    // In place: the journal's entry (write 1, fsync 1 and its folder's 2, close 1 and 2), the
    // copy (write 2, fsync 3, close 3, rename 1, its folder's fsync 4 and close 4), then the file.
    QTest::newRow("in_place_copy_disk_full") << true << S::Write << 1 << ENOSPC << 0 << P::DiskFull << kOld;
    QTest::newRow("in_place_copy_not_synced") << true << S::Fsync << 2 << EIO << 0 << P::IoError << kOld;
    QTest::newRow("in_place_copy_not_named") << true << S::Rename << 0 << EIO << 0 << P::IoError << kOld;
    QTest::newRow("in_place_short_write") << true << S::Write << 2 << ENOSPC << 4 << P::DiskFull << kOld;
    QTest::newRow("in_place_cut_fails") << true << S::Ftruncate << 0 << EIO << 0 << P::IoError << kOld;
    QTest::newRow("in_place_fsync_fails") << true << S::Fsync << 4 << EIO << 0 << P::IoError << kOld;
    QTest::newRow("in_place_close_fails") << true << S::Close << 4 << EDQUOT << 0 << P::Quota << kOld;
}

void FileWriteTest::failedStepLeavesOldFile()
{
    QFETCH(bool, hardLinked);
    QFETCH(FaultyCalls::Step, step);
    QFETCH(int, skip);
    QFETCH(int, error);
    QFETCH(int, accepted);
    QFETCH(WriteResult::Problem, problem);
    QFETCH(QByteArray, content);
    if (hardLinked)
        QCOMPARE(::link(qPrintable(m_path), qPrintable(link())), 0);
    const QStringList before = filesUnder(m_dir->path());
    FaultyCalls calls;
    calls.step = step;
    calls.skip = skip;
    calls.error = error;
    calls.accepted = accepted;

    const WriteResult result = writeFileAtomically(m_path, kNew, calls);
    QCOMPARE(result.problem, problem);
    QVERIFY(!result.errorString.isEmpty());
    QVERIFY(result.keptCopy.isEmpty());
    QCOMPARE(bytesOf(m_path), content);
    QCOMPARE(filesUnder(m_dir->path()), before); // no temporary file or copy left
    QCOMPARE(filesUnder(cacheFolder()), QStringList());
    QCOMPARE(filesUnder(SaveJournal::defaultFolder()), QStringList()); // nor an entry of the journal
    if (hardLinked)
        QCOMPARE(statusOf(link()).st_ino, statusOf(m_path).st_ino);
    const QString message = FileMessages::saveFailed(m_path, result);
    QVERIFY(message.contains(m_path));
    if (problem == WriteResult::Problem::Failed || problem == WriteResult::Problem::IoError)
        QVERIFY(message.contains(result.errorString));
}

void FileWriteTest::inPlaceKeepsCopyWhenOldContentCannotBePutBack()
{
    QCOMPARE(::link(qPrintable(m_path), qPrintable(link())), 0);
    FaultyCalls calls;
    calls.step = FaultyCalls::Step::Write;
    calls.skip = 2; // the journal's entry and the copy are written, the file then fails for good
    calls.error = EIO;
    calls.always = true;

    const WriteResult result = writeFileAtomically(m_path, kNew, calls);
    QCOMPARE(result.problem, WriteResult::Problem::IoError);
    QVERIFY(!result.keptCopy.isEmpty());
    QCOMPARE(bytesOf(result.keptCopy), kOld);
    QVERIFY(FileMessages::saveFailed(m_path, result).contains(result.keptCopy));
    // Its journal entry stays, so that the file is looked at when it is next opened.
    const QList<InterruptedSave> saves = settleInterruptedSaves(m_path);
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].outcome, InterruptedSave::Outcome::Untouched);
    QVERIFY(!QFile::exists(result.keptCopy));
    QCOMPARE(filesUnder(SaveJournal::defaultFolder()), QStringList());
}

// A hard-linked file grows beyond a really full disk while it is rewritten in place:
// its old content is put back and the copy removed.
void FileWriteTest::fullDiskDuringRewriteInPlace()
{
    const QString disk = smallDiskMountPoint();
    if (disk.isEmpty()) {
        QVERIFY(runOnSmallDisk(16 * 1024)); // room for the file and its copy only
        return;
    }
    const QString path = disk + u"/memo.txt"_qs;
    const QByteArray old(8192, 'o');
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    file.close();
    QCOMPARE(::link(qPrintable(path), qPrintable(disk + u"/other-name.txt"_qs)), 0);
    const ino_t inode = statusOf(path).st_ino;

    const WriteResult result = writeFileAtomically(path, QByteArray(20000, 'n'));
    QCOMPARE(result.problem, WriteResult::Problem::DiskFull);
    QVERIFY(result.keptCopy.isEmpty());
    QCOMPARE(bytesOf(path), old);
    QCOMPARE(statusOf(path).st_ino, inode);
    QCOMPARE(filesUnder(disk), QStringList({u"memo.txt"_qs, u"other-name.txt"_qs}));
}

void FileWriteTest::hardLinkStaysOneFile()
{
    QCOMPARE(::link(qPrintable(m_path), qPrintable(link())), 0);
    const ino_t inode = statusOf(m_path).st_ino;
    QVERIFY(writeFileAtomically(m_path, kNew).ok());
    QCOMPARE(bytesOf(m_path), kNew);
    QCOMPARE(bytesOf(link()), kNew);
    QCOMPARE(statusOf(m_path).st_ino, inode);
    QCOMPARE(statusOf(m_path).st_nlink, nlink_t(2));
    QCOMPARE(filesUnder(m_dir->path()), QStringList({u"memo.txt"_qs, u"other-name.txt"_qs}));
}

void FileWriteTest::symbolicLinkWritesItsTarget_data()
{
    QTest::addColumn<bool>("targetDeleted");
    QTest::addColumn<bool>("throughSecondLink");
    QTest::newRow("target_there") << false << false;
    // Once the link itself was replaced by a plain file.
    QTest::newRow("target_deleted_is_made_again") << true << false;
    QTest::newRow("link_to_a_link_to_a_deleted_target") << true << true;
}

void FileWriteTest::symbolicLinkWritesItsTarget()
{
    QFETCH(bool, targetDeleted);
    QFETCH(bool, throughSecondLink);
    const QString shortcut = m_dir->filePath(u"shortcut.txt"_qs);
    const QString second = m_dir->filePath(u"second.txt"_qs);
    QVERIFY(QFile::link(m_path, shortcut));
    QStringList names{u"memo.txt"_qs, u"shortcut.txt"_qs};
    if (throughSecondLink) {
        QVERIFY(QFile::link(shortcut, second));
        names.insert(1, u"second.txt"_qs);
    }
    if (targetDeleted)
        QVERIFY(QFile::remove(m_path));
    const QString written = throughSecondLink ? second : shortcut;
    QVERIFY(writeFileAtomically(written, kNew).ok());
    QVERIFY(QFileInfo(shortcut).isSymLink());
    QVERIFY(!throughSecondLink || QFileInfo(second).isSymLink());
    QCOMPARE(bytesOf(m_path), kNew);
    QCOMPARE(bytesOf(written), kNew);
    QCOMPARE(filesUnder(m_dir->path()), names);
}

void FileWriteTest::ownerAndGroupKeptWhenRootSaves()
{
    if (::geteuid() != 0)
        QSKIP("only the superuser can save another user's file; the suite runs as root in CI");
    QCOMPARE(::chown(qPrintable(m_path), 65534, 65534), 0);
    QCOMPARE(::chmod(qPrintable(m_path), 0640), 0);
    const ino_t inode = statusOf(m_path).st_ino;
    QVERIFY(writeFileAtomically(m_path, kNew).ok());
    const struct stat status = statusOf(m_path);
    QVERIFY(status.st_ino != inode); // replaced, not rewritten: the identity was given to the new file
    QCOMPARE(status.st_uid, uid_t(65534));
    QCOMPARE(status.st_gid, gid_t(65534));
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(bytesOf(m_path), kNew);
}

void FileWriteTest::attributesAndAclKept()
{
    const QByteArray path = QFile::encodeName(m_path);
    QCOMPARE(::setxattr(path.constData(), "user.mizuhane.origin", "scanner", 7, 0), 0);
    QVERIFY(run(u"setfacl"_qs, {u"-m"_qs, u"u:65534:rw,g:65534:r"_qs, m_path}) != "<failed>");
    const QByteArray acl = run(u"getfacl"_qs, {u"-cn"_qs, m_path});
    QVERIFY(acl.contains("user:65534:rw-"));
    const mode_t mode = statusOf(m_path).st_mode;

    QVERIFY(writeFileAtomically(m_path, kNew).ok());
    QCOMPARE(bytesOf(m_path), kNew);
    QCOMPARE(attribute(m_path, "user.mizuhane.origin"), QByteArray("scanner"));
    QCOMPARE(run(u"getfacl"_qs, {u"-cn"_qs, m_path}), acl);
    QCOMPARE(statusOf(m_path).st_mode, mode);
}

// A folder that takes no new file: the file is rewritten in place, and while it is, a
// synced copy of the old content waits in the cache folder.
void FileWriteTest::fileInClosedFolderRewrittenInPlace()
{
    FaultyCalls calls;
    calls.refused = m_dir->path();
    QStringList copiesWhileWriting;
    QByteArray copied;
    calls.onRewrite = [&] {
        copiesWhileWriting = filesUnder(cacheFolder());
        if (!copiesWhileWriting.isEmpty())
            copied = bytesOf(cacheFolder() + u'/' + copiesWhileWriting.first());
    };
    const ino_t inode = statusOf(m_path).st_ino;

    QVERIFY(writeFileAtomically(m_path, kNew, calls).ok());
    QCOMPARE(bytesOf(m_path), kNew);
    QCOMPARE(statusOf(m_path).st_ino, inode);
    QCOMPARE(copiesWhileWriting.size(), 1);
    QCOMPARE(copied, kOld);
    QCOMPARE(filesUnder(cacheFolder()), QStringList());
    QCOMPARE(filesUnder(m_dir->path()), QStringList{u"memo.txt"_qs});
}

// The real case: a user's writable file in root's folder, saved by that user.
void FileWriteTest::fileInClosedFolderSavedByItsOwner()
{
    const QString folder = m_dir->filePath(u"closed"_qs);
    const QString path = folder + u"/memo.txt"_qs;
    const QString cache = m_dir->filePath(u"cache"_qs);
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(cache));
    QVERIFY(QFile::copy(m_path, path));
    QCOMPARE(::chmod(qPrintable(m_dir->path()), 0755), 0);
    QCOMPARE(::chmod(qPrintable(path), 0644), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CACHE_HOME"_qs, cache);
    environment.insert(u"HOME"_qs, cache);
    QString program = QStringLiteral(SAVE_HELPER);
    QStringList arguments{path, QString::fromLatin1(kNew)};
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (owner != ::geteuid()) {
        // The superuser passes every permission check: the save is made as the file's owner,
        // an ordinary user, in a folder of root's.
        QCOMPARE(::chown(qPrintable(path), owner, owner), 0);
        QCOMPARE(::chown(qPrintable(cache), owner, owner), 0);
        // The build folder may lie where that user cannot reach it (a checkout under /root):
        // the user runs a copy from this world-readable folder.
        const QString helper = m_dir->filePath(u"bin/savehelper"_qs);
        QVERIFY(QDir().mkpath(QFileInfo(helper).path()) && QFile::copy(program, helper));
        program = helper;
        arguments = QStringList{u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs, program} + arguments;
        program = u"setpriv"_qs;
    }
    QCOMPARE(::chmod(qPrintable(folder), 0555), 0);
    const ino_t inode = statusOf(path).st_ino;

    const QByteArray output = run(program, arguments, environment);
    QCOMPARE(::chmod(qPrintable(folder), 0755), 0); // so that the temporary folder can go
    QVERIFY(output != "<failed>");
    QCOMPARE(bytesOf(path), kNew);
    QCOMPARE(statusOf(path).st_ino, inode);
    QCOMPARE(statusOf(path).st_uid, owner);
    QCOMPARE(filesUnder(folder), QStringList{u"memo.txt"_qs});
    QCOMPARE(filesUnder(cache), QStringList());
}

void FileWriteTest::newFileInClosedFolderRefused()
{
    FaultyCalls calls;
    calls.refused = m_dir->path();
    const WriteResult result = writeFileAtomically(m_dir->filePath(u"new.txt"_qs), kNew, calls);
    QCOMPARE(result.problem, WriteResult::Problem::FolderNotWritable);
    QCOMPARE(filesUnder(m_dir->path()), QStringList{u"memo.txt"_qs});
}

void FileWriteTest::leftoversOfGoneEditorsGoAtTheNextWrite_data()
{
    QTest::addColumn<QString>("owner"); // gone, zombie, running, or a name that is not a pid
    QTest::addColumn<QString>("kind");  // what the name says the file is
    QTest::addColumn<bool>("removed");
    QTest::newRow("unfinished_of_a_gone_editor") << u"gone"_qs << u"saving"_qs << true;
    // Ended, but not yet reaped by its parent: gone all the same.
    QTest::newRow("unfinished_of_a_zombie") << u"zombie"_qs << u"saving"_qs << true;
    QTest::newRow("unfinished_of_a_running_editor") << u"running"_qs << u"saving"_qs << false;
    // Of a file whose name is no UTF-8, which Qt's listings leave out.
    QTest::newRow("unfinished_with_a_name_of_bytes") << u"gone"_qs << u"\xDCFF.saving"_qs << true;
    QTest::newRow("not_named_as_ours") << u"x1"_qs << u"saving"_qs << false;
    // The old content of a rewrite: only its journal entry may settle it.
    QTest::newRow("copy_of_old_content") << u"gone"_qs << u"before-save"_qs << false;
}

void FileWriteTest::leftoversOfGoneEditorsGoAtTheNextWrite()
{
    QFETCH(QString, owner);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    QString pid = owner;
    pid_t child = 0;
    if (owner == u"gone" || owner == u"zombie" || owner == u"running") {
        child = ::fork();
        if (child == 0) {
            if (owner == u"running")
                ::pause();
            ::_exit(0);
        }
        QVERIFY(child > 0);
        if (owner == u"gone")
            QCOMPARE(::waitpid(child, nullptr, 0), child);
        else if (owner == u"zombie")
            QTRY_VERIFY(hasEnded(child)); // and is left unreaped
        pid = QString::number(child);
    }
    const QByteArray leftover = FileNames::toNative(m_dir->filePath(u".memo.txt.%1-%2-k3x9"_qs.arg(kind, pid)));
    const int fd = ::open(leftover.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);

    QVERIFY(writeFileAtomically(m_dir->filePath(u"other.txt"_qs), kNew).ok());
    if (child > 0 && owner != u"gone") {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    QCOMPARE(::access(leftover.constData(), F_OK) == 0, !removed);
    QCOMPARE(bytesOf(m_path), kOld);
}

void FileWriteTest::rewriteCutShortIsSettled_data()
{
    QTest::addColumn<QByteArray>("left");  // what the killed rewrite left in the file
    QTest::addColumn<bool>("copyInCache");
    QTest::addColumn<InterruptedSave::Outcome>("outcome");
    QTest::addColumn<QByteArray>("content");
    using O = InterruptedSave::Outcome;
    const QByteArray torn = kNew + kOld.mid(kNew.size());
    QTest::newRow("torn_is_put_back") << torn << false << O::PutBack << kOld;
    QTest::newRow("torn_with_its_copy_in_the_cache") << torn << true << O::PutBack << kOld;
    QTest::newRow("new_content_whole") << kNew << false << O::Finished << kNew;
    QTest::newRow("old_content_untouched") << kOld << false << O::Untouched << kOld;
    QTest::newRow("file_gone_copy_kept") << QByteArray() << false << O::NotPutBack << QByteArray("<missing>");
}

void FileWriteTest::rewriteCutShortIsSettled()
{
    QFETCH(QByteArray, left);
    QFETCH(bool, copyInCache);
    QFETCH(InterruptedSave::Outcome, outcome);
    QFETCH(QByteArray, content);
    QCOMPARE(::link(qPrintable(m_path), qPrintable(link())), 0);
    const QString folder = copyInCache ? cacheFolder() : m_dir->path();
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + u"/.memo.txt.before-save-1-abc"_qs;
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kOld) == kOld.size());
    file.close();
    QVERIFY(!SaveJournal(FileSystemCalls::system()).begin(QFile::encodeName(m_path), QFile::encodeName(copy), kNew).isEmpty());
    if (left.isEmpty()) {
        QVERIFY(QFile::remove(m_path) && QFile::remove(link()));
    } else {
        QFile target(m_path);
        QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate) && target.write(left) == left.size());
    }

    QCOMPARE(settleInterruptedSaves(m_dir->filePath(u"unrelated.txt"_qs)).size(), 0);
    const QList<InterruptedSave> saves = settleInterruptedSaves(link()); // either name of the file
    QCOMPARE(saves.size(), left.isEmpty() ? 0 : 1);
    const QList<InterruptedSave> all = left.isEmpty() ? settleInterruptedSaves() : saves;
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].outcome, outcome);
    QCOMPARE(bytesOf(m_path), content);
    if (!left.isEmpty())
        QCOMPARE(bytesOf(link()), content);
    QCOMPARE(QFile::exists(copy), outcome == InterruptedSave::Outcome::NotPutBack);
    QCOMPARE(all[0].copy, outcome == InterruptedSave::Outcome::NotPutBack ? copy : QString());
    QCOMPARE(filesUnder(SaveJournal::defaultFolder()), QStringList());
    const QString message = FileMessages::interruptedSave(all[0]);
    QCOMPARE(message.isEmpty(), outcome == InterruptedSave::Outcome::Finished || outcome == InterruptedSave::Outcome::Untouched);
    if (outcome == InterruptedSave::Outcome::NotPutBack)
        QVERIFY(message.contains(copy));
}

QTEST_GUILESS_MAIN(FileWriteTest)
#include "test_filewrite.moc"
