/*
 * Sends a finished PDF to a CUPS queue through libcups, which is loaded at run time and reached
 * through a table of function pointers. A submission opens the file, connects, creates a job with
 * the ticket's options, streams the file in chunks and finishes the document; a failure on the way
 * becomes a PrintFailure. The paper name lookup uses the same library but gives an empty name
 * instead of throwing when it cannot be loaded.
 */
#include "platform/cupsqueue.h"

#include "platform/printer.h"

#include <QFile>
#include <QLibrary>

#include <cups/cups.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// libcups, loaded with the first job rather than at start: with the encryption, Kerberos
// and discovery libraries it brings, it would cost every start of the editor memory and time.
#define CUPS_FUNCTIONS(X) \
    X(httpConnect2) \
    X(httpClose) \
    X(httpSetTimeout) \
    X(ippPort) \
    X(cupsServer) \
    X(cupsEncryption) \
    X(cupsLastErrorString) \
    X(cupsAddOption) \
    X(cupsFreeOptions) \
    X(cupsGetNamedDest) \
    X(cupsFreeDests) \
    X(cupsStartDocument) \
    X(cupsWriteRequestData) \
    X(cupsFinishDocument) \
    X(cupsCreateJob) \
    X(cupsCancelJob2) \
    X(pwgMediaForSize)

struct CupsLibrary
{
// decltype takes the exact type from cups.h without evaluating the name, so the table itself needs
// no link to libcups.
#define CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    CUPS_FUNCTIONS(CUPS_MEMBER)
#undef CUPS_MEMBER
};

template<typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Null when libcups cannot be loaded.
const CupsLibrary *loadCups()
{
    static QLibrary library(QStringLiteral("cups"), 2);
    static CupsLibrary cups;
#define CUPS_RESOLVE(name) &&resolve(library, #name, cups.name)
    // Expands to load() && resolve(...) && resolve(...), so one missing function counts as a
    // failed load. The static keeps the first outcome: a failure is not retried while the program
    // runs.
    static const bool loaded = library.load() CUPS_FUNCTIONS(CUPS_RESOLVE);
#undef CUPS_RESOLVE
    return loaded ? &cups : nullptr;
}

const CupsLibrary &cups()
{
    if (const CupsLibrary *library = loadCups())
        return *library;
    throw PrintFailure(QStringLiteral("印刷システム CUPS のライブラリ（libcups.so.2）を読み込めません。"));
}

constexpr int kConnectMilliseconds = 10000;
// A server that stops answering in the middle of a job must not hang the editor.
constexpr double kReplySeconds = 30;
constexpr qint64 kChunkBytes = 64 * 1024;

// libcups calls this when kReplySeconds pass without an answer; 0 tells it to give up, where 1
// would make it wait on.
int giveUp(http_t *, void *)
{
    return 0;
}

struct HttpClose
{
    void operator()(http_t *http) const { cups().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

PrintFailure failureOf(const CupsJobTicket &ticket, const QString &reason)
{
    return PrintFailure(QStringLiteral("プリンタ「%1」に印刷を送れませんでした。\n%2").arg(ticket.destination, reason));
}

QString lastCupsError()
{
    return QString::fromUtf8(cups().cupsLastErrorString());
}

Connection connectToServer(const CupsJobTicket &ticket)
{
    http_t *http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1,
                                kConnectMilliseconds, nullptr);
    if (!http) {
        // errno is read before the calls that build the message, since they could change it.
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        throw failureOf(ticket, QStringLiteral("印刷システム CUPS（%1）に接続できません（%2）。")
                                    .arg(QString::fromUtf8(cups().cupsServer()), cause));
    }
    cups().httpSetTimeout(http, kReplySeconds, giveUp, nullptr);
    return Connection(http);
}

// Owns the option array that libcups allocates; copying is deleted because two owners would free
// it twice.
class Options
{
public:
    explicit Options(const CupsJobTicket &ticket)
    {
        add("media", ticket.media);
        // In IPP, orientation 3 is portrait and 4 is landscape.
        add("orientation-requested", ticket.landscape ? QStringLiteral("4") : QStringLiteral("3"));
        add("sides", ticket.sides);
        add("print-color-mode", ticket.colour ? QStringLiteral("color") : QStringLiteral("monochrome"));
    }
    ~Options() { cups().cupsFreeOptions(m_count, m_options); }
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;

    int count() const { return m_count; }
    cups_option_t *options() const { return m_options; }

private:
    void add(const char *name, const QString &value)
    {
        // An empty value adds no option, which leaves the choice to the queue, for instance when
        // the paper has no PWG name. cupsAddOption() may move the array, hence the pointer's
        // address, and returns the new count.
        if (!value.isEmpty())
            m_count = cups().cupsAddOption(name, value.toUtf8().constData(), m_count, &m_options);
    }

    int m_count = 0;
    cups_option_t *m_options = nullptr;
};

// libcups reports a destination that is gone with a bare system error.
QString whyNoJob(http_t *http, const QByteArray &destination)
{
    // Taken before the lookup below, which may overwrite the last error.
    const QString reason = lastCupsError();
    cups_dest_t *found = cups().cupsGetNamedDest(http, destination.constData(), nullptr);
    if (!found)
        return QStringLiteral("このプリンタは印刷システムにありません（削除されたか、名前が変わりました）。");
    cups().cupsFreeDests(1, found);
    return reason;
}

// Sends the whole file as the job's one document; false when the server broke off.
bool sendDocument(http_t *http, QFile &file, const QByteArray &destination, int job, const QByteArray &title)
{
    if (cups().cupsStartDocument(http, destination.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    bool written = true;
    while (written && !file.atEnd()) {
        const QByteArray chunk = file.read(kChunkBytes);
        // An empty read before the end of the file means a read error; it ends the loop as a
        // failed write does, so a cut-off document is not reported as sent.
        written = !chunk.isEmpty()
                  && cups().cupsWriteRequestData(http, chunk.constData(), size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    // Finishing also reads the server's reply after a broken write.
    return cups().cupsFinishDocument(http, destination.constData()) == IPP_STATUS_OK && written;
}
} // namespace

void submitToCups(const QString &pdfFile, const CupsJobTicket &ticket)
{
    // Opened before anything is sent, so an unreadable file leaves no job in the queue.
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        throw failureOf(ticket, file.errorString());
    const Connection http = connectToServer(ticket);
    const QByteArray destination = ticket.destination.toUtf8();
    const QByteArray title = ticket.title.toUtf8();
    const Options options(ticket);
    const int job = cups().cupsCreateJob(http.get(), destination.constData(), title.constData(), options.count(),
                                  options.options());
    if (job == 0)
        throw failureOf(ticket, whyNoJob(http.get(), destination));
    if (!sendDocument(http.get(), file, destination, job, title)) {
        // Saved before cancelling, since that request can set a last error of its own.
        const QString reason = lastCupsError();
        cups().cupsCancelJob2(http.get(), destination.constData(), job, 1);
        throw failureOf(ticket, reason);
    }
}

QString pwgMediaName(double widthMm, double heightMm)
{
    const CupsLibrary *library = loadCups();
    // The lookup counts in hundredths of a millimetre: 210 × 297 mm becomes 21000 × 29700.
    // Rounding keeps a width of 209.999 mm at 21000, where truncation would give 20999.
    const pwg_media_t *media = library ? library->pwgMediaForSize(int(std::lround(widthMm * 100)),
                                                                  int(std::lround(heightMm * 100)))
                                       : nullptr;
    return media ? QString::fromUtf8(media->pwg) : QString();
}
