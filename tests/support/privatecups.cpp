/*
 * Runs a cupsd whose configuration, spool, logs and socket all lie in one temporary folder, with
 * queues that print into files there. start() writes the configuration, points the environment at
 * the socket and waits until the server answers; the queue and job methods need that done first.
 * Queues are changed through the CUPS command line tools, which inherit the environment, while
 * jobs are read through libcups in this process. pause() and resume() freeze and continue the
 * server, and stop() undoes a pause before it ends it.
 */
#include "support/privatecups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <sys/types.h>

namespace {
constexpr int kStartMilliseconds = 15000;
constexpr int kIdleMilliseconds = 30000;
constexpr int kToolMilliseconds = 30000;

// Compares the count written with the UTF-8 size, not with text.size(): "é" is one QChar but two
// bytes.
bool writeText(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Everyone may do everything: the server is reachable only through its socket in our folder.
const char kCupsdConf[] = R"(Listen %1/socket
LogLevel info
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";

// Printcap, state and cache in our folder too, so nothing of the machine's is rewritten.
const char kCupsFilesConf[] = R"(FileDevice Yes
ServerRoot %1/conf
RequestRoot %1/spool
TempDir %1/tmp
CacheDir %1/cache
StateDir %1/state
Printcap %1/printcap
AccessLog %1/log/access_log
ErrorLog %1/log/error_log
PageLog %1/log/page_log
)";

// A PDF printer whose one filter passes the document through unchanged (a raw queue
// would be simpler, but this cupsd writes nothing of a raw job to a file device).
const char kPassThroughPpd[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "Mizuhane Tests"
*Product: "(Pass-through)"
*ModelName: "Pass-through PDF"
*ShortNickName: "Pass-through PDF"
*NickName: "Pass-through PDF"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea A5/A5: "12 12 408 583"
*ImageableArea Letter/Letter: "12 12 600 780"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension Letter/Letter: "612 792"
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
)ppd";
} // namespace

PrivateCups::PrivateCups()
{
    // Errors and normal output both go to the one file that start() sets, log/cupsd.out.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
}

PrivateCups::~PrivateCups()
{
    // The destructor body runs before the members are destroyed, so the server has been told to
    // end before its folder is removed.
    stop();
}

bool PrivateCups::writeConfiguration()
{
    const QString root = m_root.path();
    // cupsd runs its filters as the lp user, who must reach the spool folder inside.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    // The configuration names most of these folders. "client" stands in for the system's client
    // configuration folder, and "devices" receives what the queues print.
    for (const char *folder : {"conf", "spool", "tmp", "cache", "state", "log", "client", "devices"})
        QDir(root).mkpath(QLatin1String(folder));
    // One arg(root) fills in every %1 of a template. The PPD has no place for the folder and is
    // written as it stands.
    return writeText(root + QStringLiteral("/conf/cupsd.conf"), QString::fromUtf8(kCupsdConf).arg(root))
           && writeText(root + QStringLiteral("/conf/cups-files.conf"), QString::fromUtf8(kCupsFilesConf).arg(root))
           && writeText(root + QStringLiteral("/pass.ppd"), QString::fromUtf8(kPassThroughPpd));
}

bool PrivateCups::start()
{
    // With a path list given, findExecutable looks only there and not in PATH, which often lacks
    // /usr/sbin for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (!m_root.isValid() || cupsd.isEmpty()) {
        m_error = QStringLiteral("cupsd (Debian package cups) is not installed");
        return false;
    }
    if (!writeConfiguration()) {
        m_error = QStringLiteral("cannot write the configuration in ") + m_root.path();
        return false;
    }
    // Set before the first isRunning(), which asks libcups for the server, and before any tool is
    // started, since run() passes this environment on. A value that begins with a slash is taken
    // as a socket path, not a host name.
    qputenv("CUPS_SERVER", QFile::encodeName(m_root.filePath(QStringLiteral("socket"))));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(m_root.filePath(QStringLiteral("client"))));
    cupsSetServer(nullptr); // libcups reads the variable again, and drops its old connection
    m_cupsd.setStandardOutputFile(m_root.filePath(QStringLiteral("log/cupsd.out")));
    // -f keeps cupsd in the foreground. If it went to the background, the process started here
    // would end, and its state and pid would no longer be the server's.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_root.filePath(QStringLiteral("conf/cupsd.conf")),
                          QStringLiteral("-s"), m_root.filePath(QStringLiteral("conf/cups-files.conf"))});
    const QDeadlineTimer deadline(kStartMilliseconds);
    // The socket takes a while to appear, so the server is probed about every 50 ms. One probe may
    // itself last a second, so the wait can run slightly past the deadline.
    while (!isRunning() && m_cupsd.state() != QProcess::NotRunning && !deadline.hasExpired())
        QThread::msleep(50);
    if (isRunning())
        return true;
    m_error = QStringLiteral("cupsd did not start; see ") + m_root.filePath(QStringLiteral("log"));
    // Keeps the folder after the object is gone, because the error text sends the reader to the
    // logs in it.
    m_root.setAutoRemove(false);
    return false;
}

bool PrivateCups::isRunning() const
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return false;
    // Only a connection proves that the server listens; a live process may still be reading its
    // configuration. The attempt gives up after 1000 ms.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
    if (http)
        httpClose(http);
    return http != nullptr;
}

void PrivateCups::pause()
{
    // The flag is set only when the signal was delivered, so resume() never continues a server
    // that was not paused here.
    if (m_cupsd.state() != QProcess::NotRunning && !m_paused)
        m_paused = ::kill(pid_t(m_cupsd.processId()), SIGSTOP) == 0;
}

void PrivateCups::resume()
{
    if (m_paused)
        ::kill(pid_t(m_cupsd.processId()), SIGCONT);
    m_paused = false;
}

void PrivateCups::stop()
{
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // A stopped process does not act on SIGTERM until it is continued, so without this a paused
    // server would sit out the first wait and have to be killed.
    resume();
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(5000))
        m_cupsd.kill();
    // Collects the process after a kill. When terminate() was enough, this returns at once.
    m_cupsd.waitForFinished(5000);
    cupsSetServer(nullptr);
}

// Blocks until the tool ends and gives its output, or nothing when it did not start, ran over the
// time limit, crashed or returned a code other than 0. A tool that succeeds silently gives an
// empty string, which is why callers test has_value().
std::optional<QString> PrivateCups::run(const QString &tool, const QStringList &arguments) const
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(kToolMilliseconds) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool PrivateCups::admin(const QStringList &arguments)
{
    return run(QStringLiteral("lpadmin"), arguments).has_value();
}

bool PrivateCups::addQueue(const QString &name)
{
    // After -p, -E enables the queue and lets it accept jobs. The device is a plain file, so a
    // queue "a" prints to devices/a, which FileDevice Yes in the configuration permits.
    return admin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                  QStringLiteral("file://") + deviceFile(name), QStringLiteral("-P"),
                  m_root.filePath(QStringLiteral("pass.ppd"))});
}

bool PrivateCups::rejectJobs(const QString &name)
{
    // A rejecting queue refuses new jobs when they are sent, whereas a disabled one still takes
    // them and holds them back.
    return run(QStringLiteral("cupsreject"), {name}).has_value();
}

bool PrivateCups::disableQueue(const QString &name, const QString &reason)
{
    return run(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), reason, name}).has_value();
}

bool PrivateCups::enableQueue(const QString &name)
{
    return run(QStringLiteral("cupsenable"), {name}).has_value();
}

QString PrivateCups::deviceFile(const QString &name) const
{
    return m_root.filePath(QStringLiteral("devices/") + name);
}

QList<CupsJob> PrivateCups::jobs(const QString &queue) const
{
    cups_job_t *listed = nullptr;
    // The 0 asks for the jobs of all users, and finished jobs are listed too. On an error the
    // count is -1, so the loop is skipped and the list comes back empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &listed, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<CupsJob> result;
    // The titles are copied into QStrings, since cupsFreeJobs releases the originals.
    for (int i = 0; i < count; ++i)
        result.append({listed[i].id, QString::fromUtf8(listed[i].title), int(listed[i].state)});
    cupsFreeJobs(count, listed);
    return result;
}

QString PrivateCups::jobAttribute(int jobId, const QString &name) const
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    // cupsDoRequest frees the request itself, so only the response is deleted below. Without a
    // response no attribute is found and the result is a null string.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t *attribute = ippFindAttribute(response, name.toUtf8().constData(), IPP_TAG_ZERO);
    // The text is taken out before ippDelete, as the attribute belongs to the response. Values
    // longer than 255 bytes are cut.
    char text[256] = {};
    if (attribute)
        ippAttributeString(attribute, text, sizeof text);
    ippDelete(response);
    return attribute ? QString::fromUtf8(text) : QString();
}

bool PrivateCups::waitUntilIdle(const QString &queue) const
{
    const QDeadlineTimer deadline(kIdleMilliseconds);
    const auto busy = [&] {
        const QList<CupsJob> listed = jobs(queue);
        return std::any_of(listed.begin(), listed.end(), [](const CupsJob &job) {
            // Held, stopped and finished jobs count as idle. A job that stays pending, as on a
            // disabled queue, keeps this true until the deadline.
            return job.state == IPP_JSTATE_PENDING || job.state == IPP_JSTATE_PROCESSING;
        });
    };
    while (busy() && !deadline.hasExpired())
        QThread::msleep(50);
    // Asks once more, so that a job that finished during the last sleep still counts as success.
    return !busy();
}
