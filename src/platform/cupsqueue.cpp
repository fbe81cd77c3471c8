/*
 * Sends a PDF to a CUPS queue through a libcups loaded at run time, and names paper sizes for it.
 * A submission goes in two stages on one connection: connect and ask the printer's state, then
 * create the job and stream the document into it. Between them the user may be asked whether to
 * queue on a stopped printer. Waits share one deadline, restarted as the server makes progress,
 * and a cancel flag set by the waiting thread. Failures come out as exceptions, and a job whose
 * document did not get through is cancelled first.
 */
#include "platform/cupsqueue.h"

#include "platform/offthread.h"
#include "platform/printer.h"

#include <QDeadlineTimer>
#include <QLibrary>

#include <cups/cups.h>

#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <unistd.h>

namespace {
// libcups, loaded with the first job rather than at start: with the encryption, Kerberos
// and discovery libraries it brings, it would cost every start of the editor memory and time.
#define CUPS_FUNCTIONS(X) \
    X(httpConnect2) \
    X(httpClose) \
    X(httpSetTimeout) \
    X(httpAssembleURIf) \
    X(ippPort) \
    X(ippNewRequest) \
    X(ippAddString) \
    X(ippAddStrings) \
    X(ippFindAttribute) \
    X(ippGetInteger) \
    X(ippGetBoolean) \
    X(ippGetString) \
    X(ippGetStatusCode) \
    X(ippDelete) \
    X(cupsServer) \
    X(cupsUser) \
    X(cupsEncryption) \
    X(cupsDoRequest) \
    X(cupsLastErrorString) \
    X(cupsAddOption) \
    X(cupsFreeOptions) \
    X(cupsEncodeOptions2) \
    X(cupsStartDocument) \
    X(cupsWriteRequestData) \
    X(cupsFinishDocument) \
    X(cupsCancelJob2) \
    X(pwgMediaForSize)

// One pointer per name in CUPS_FUNCTIONS, typed from the declaration in cups.h. A libcups function
// must be in that list before it can be called through cups().
struct CupsLibrary
{
#define CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    CUPS_FUNCTIONS(CUPS_MEMBER)
#undef CUPS_MEMBER
};

// False for a missing symbol, which ends the && chain in loadCups() and makes the whole library
// count as not loaded.
template<typename Function> bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Null when libcups cannot be loaded.
const CupsLibrary *loadCups()
{
    // Being static, the library and its pointers are set up once, and a failed load is remembered
    // too: later calls get null again without another try.
    static QLibrary library(QStringLiteral("cups"), 2);
    static CupsLibrary cups;
#define CUPS_RESOLVE(name) &&resolve(library, #name, cups.name)
    // Expands to library.load() && resolve(...) && resolve(...) and so on, so no symbol is looked
    // up unless the load worked.
    static const bool loaded = library.load() CUPS_FUNCTIONS(CUPS_RESOLVE);
#undef CUPS_RESOLVE
    return loaded ? &cups : nullptr;
}

// Throws rather than returning null, so callers can use the functions without a check.
const CupsLibrary &cups()
{
    if (const CupsLibrary *library = loadCups())
        return *library;
    throw PrintFailure(QStringLiteral("印刷システム CUPS のライブラリ（libcups.so.2）を読み込めません。"));
}

// How often a wait on the server looks whether it should go on.
constexpr double kWaitSliceSeconds = 0.1;
constexpr int kChunkBytes = 64 * 1024;

// The deleters go through cups() too; a handle can exist only after the library has loaded, so
// that call does not throw here.
struct HttpClose
{
    void operator()(http_t *http) const { cups().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete
{
    void operator()(ipp_t *ipp) const { cups().ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

QString lastCupsError()
{
    return QString::fromUtf8(cups().cupsLastErrorString());
}

QString serverName()
{
    return QString::fromUtf8(cups().cupsServer());
}

// Collects the ticket's settings as a libcups option list and encodes them into a request as job
// attributes. It owns the list, hence no copying: two owners would free it twice.
class Options
{
public:
    explicit Options(const CupsJobTicket &ticket)
    {
        add("media", ticket.media);
        add("orientation-requested", ticket.landscape ? QStringLiteral("4") : QStringLiteral("3"));
        add("sides", ticket.sides);
        add("print-color-mode", ticket.colour ? QStringLiteral("color") : QStringLiteral("monochrome"));
    }
    ~Options() { cups().cupsFreeOptions(m_count, m_options); }
    Options(const Options &) = delete;
    Options &operator=(const Options &) = delete;

    void encodeInto(ipp_t *request) const { cups().cupsEncodeOptions2(request, m_count, m_options, IPP_TAG_JOB); }

private:
    void add(const char *name, const QString &value)
    {
        // An empty value is left out of the request, which leaves the choice to the server.
        // cupsAddOption() may move the array and returns the new count, so both members are
        // updated.
        if (!value.isEmpty())
            m_count = cups().cupsAddOption(name, value.toUtf8().constData(), m_count, &m_options);
    }

    int m_count = 0;
    cups_option_t *m_options = nullptr;
};

// What the server says of the destination before a job is sent.
struct PrinterStatus
{
    bool stopped = false;
    QString reason; // printer-state-message, or its state reasons
};

// One submission, run on a worker thread. Every request goes over the submission's own
// connection, never libcups's shared one, and each of its waits ends once the server has
// been silent for the timeout or the user has cancelled.
class Submission
{
public:
    // The ticket is kept by reference and the descriptor is neither duplicated nor closed here, so
    // both must outlast the submission.
    Submission(int pdfDescriptor, const CupsJobTicket &ticket, std::chrono::milliseconds timeout)
        : m_pdf(pdfDescriptor), m_ticket(ticket), m_destination(ticket.destination.toUtf8()),
          m_title(ticket.title.toUtf8()), m_timeout(timeout)
    {
    }

    // From the waiting thread.
    void cancel()
    {
        // Set before m_connectCancel: when that stops the connecting, connect() reads this flag to
        // tell a cancel from an unreachable server.
        m_cancelled = true;
        std::atomic_ref<int>(m_connectCancel).store(1);
    }

    PrinterStatus connectAndAsk();
    void submit();

private:
    static int keepWaiting(http_t *, void *submission);
    PrintFailure failure(const QString &reason) const;
    std::exception_ptr whyRequestFailed() const;
    void restartWait() { m_deadline.setRemainingTime(m_timeout); }
    Connection connect(int *cancel);
    IppMessage request(ipp_op_t operation) const;
    IppMessage send(IppMessage request);
    int createJob();
    bool sendDocument(int job);
    void cancelJob(int job);

    int m_pdf;
    const CupsJobTicket &m_ticket;
    QByteArray m_destination;
    QByteArray m_title;
    std::chrono::milliseconds m_timeout;
    std::atomic<bool> m_cancelled{false};
    // libcups polls a plain int while connecting, so it cannot be a std::atomic; cancel() writes
    // it through an atomic_ref, which needs this alignment.
    alignas(std::atomic_ref<int>::required_alignment) int m_connectCancel = 0;
    bool m_cleaningUp = false;
    QDeadlineTimer m_deadline;
    Connection m_http;
};

// libcups calls this when a wait slice passes without data; nonzero means wait on, 0 gives the
// request up. With a timeout of 2 seconds, that is about 20 silent slices of 0.1 s before it gives
// up.
int Submission::keepWaiting(http_t *, void *data)
{
    const auto *submission = static_cast<const Submission *>(data);
    // Cleaning up after a cancel still waits its time for the server.
    const bool cancelled = submission->m_cancelled && !submission->m_cleaningUp;
    return !cancelled && !submission->m_deadline.hasExpired();
}

PrintFailure Submission::failure(const QString &reason) const
{
    return PrintFailure(QStringLiteral("プリンタ「%1」に印刷を送れませんでした。\n%2").arg(m_ticket.destination, reason));
}

// Why a request came to nothing: the user, a silent server, or the server's own reason.
std::exception_ptr Submission::whyRequestFailed() const
{
    // Asked first, so that a user's cancel is not reported as a fault of the server. The reason is
    // returned rather than thrown so that submit() can hold it while it cleans up.
    if (m_cancelled)
        return std::make_exception_ptr(PrintWithdrawn());
    if (m_deadline.hasExpired())
        return std::make_exception_ptr(
            failure(QStringLiteral("印刷システム CUPS（%1）が %2 秒のあいだ応答しませんでした。")
                        .arg(serverName())
                        .arg(std::chrono::duration<double>(m_timeout).count())));
    return std::make_exception_ptr(failure(lastCupsError()));
}

// Connects within the timeout, or until the int at cancel becomes nonzero. The caller chooses that
// int because cancelJob() must connect even after a cancel.
Connection Submission::connect(int *cancel)
{
    restartWait();
    http_t *http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(),
                                       1, int(m_timeout.count()), cancel);
    if (!http) {
        if (m_cancelled)
            throw PrintWithdrawn();
        // libcups leaves errno to whatever its clean-up last touched.
        throw failure(QStringLiteral("印刷システム CUPS（%1）に接続できません。そのアドレスで応答するサーバーがありません。")
                          .arg(serverName()));
    }
    // From here on the timeout is enforced by keepWaiting(), not by libcups itself; the short
    // slice is what lets a cancel be noticed quickly. The connection holds this pointer, so the
    // submission must stay where it is.
    cups().httpSetTimeout(http, kWaitSliceSeconds, keepWaiting, this);
    return Connection(http);
}

IppMessage Submission::request(ipp_op_t operation) const
{
    ipp_t *request = cups().ippNewRequest(operation);
    char uri[HTTP_MAX_URI];
    // Assembled by libcups so that characters of the queue name not allowed in a URI are escaped.
    cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups().ippPort(),
                            "/printers/%s", m_destination.constData());
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups().cupsUser());
    return IppMessage(request);
}

// The server's answer, which is an error the user can read, or throws.
IppMessage Submission::send(IppMessage request)
{
    restartWait();
    // cupsDoRequest() frees the request whatever comes of it, so ownership is released to it.
    IppMessage response(cups().cupsDoRequest(m_http.get(), request.release(), "/"));
    if (!response)
        std::rethrow_exception(whyRequestFailed());
    if (cups().ippGetStatusCode(response.get()) == IPP_STATUS_ERROR_NOT_FOUND)
        throw failure(QStringLiteral("このプリンタは印刷システムにありません（削除されたか、名前が変わりました）。"));
    // The codes up to this one are successes, among them those where the server ignored or
    // replaced some attributes.
    if (cups().ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        throw failure(lastCupsError());
    return response;
}

PrinterStatus Submission::connectAndAsk()
{
    // The connection stays open in m_http for submit(), so this must run first.
    m_http = connect(&m_connectCancel);
    IppMessage asked = request(IPP_OP_GET_PRINTER_ATTRIBUTES);
    static const char *const wanted[] = {"printer-state", "printer-state-message", "printer-state-reasons"};
    cups().ippAddStrings(asked.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                         nullptr, wanted);
    const IppMessage answer = send(std::move(asked));
    PrinterStatus status;
    ipp_attribute_t *state = cups().ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
    // A printer that reports no state counts as not stopped, and the job goes ahead without a
    // question.
    status.stopped = state && cups().ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    ipp_attribute_t *message = cups().ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT);
    status.reason = message ? QString::fromUtf8(cups().ippGetString(message, 0, nullptr)) : QString();
    ipp_attribute_t *reasons = cups().ippFindAttribute(answer.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
    // Only the first of the state reasons is used, and only when the printer gives no message.
    if (status.reason.isEmpty() && reasons)
        status.reason = QString::fromUtf8(cups().ippGetString(reasons, 0, nullptr));
    return status;
}

// Makes a job that has no document yet. Its id ties the later document to it and lets cancelJob()
// withdraw it; an answer without an id is a failure.
int Submission::createJob()
{
    IppMessage create = request(IPP_OP_CREATE_JOB);
    cups().ippAddString(create.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, m_title.constData());
    Options(m_ticket).encodeInto(create.get());
    const IppMessage created = send(std::move(create));
    ipp_attribute_t *job = cups().ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER);
    if (!job)
        throw failure(lastCupsError());
    return cups().ippGetInteger(job, 0);
}

// Sends the whole file as the job's one document; false when the server broke off.
bool Submission::sendDocument(int job)
{
    restartWait();
    // The final 1 marks this as the job's last document, so the server need not wait for more.
    if (cups().cupsStartDocument(m_http.get(), m_destination.constData(), job, m_title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    bool written = true;
    char chunk[kChunkBytes];
    for (off_t offset = 0; written;) {
        // pread() reads at an explicit offset, whatever the descriptor's own position. A file of
        // 150000 bytes goes out as 65536, 65536 and 18928 bytes; the next read returns 0 and ends
        // the loop. A read error gives -1, which clears written and ends it as well.
        const ssize_t got = ::pread(m_pdf, chunk, sizeof chunk, offset);
        if (got == 0)
            break;
        written = got > 0 && cups().cupsWriteRequestData(m_http.get(), chunk, size_t(got)) == HTTP_STATUS_CONTINUE;
        offset += got;
        restartWait(); // the server is taking the document
    }
    // Finishing also reads the server's reply after a broken write.
    return cups().cupsFinishDocument(m_http.get(), m_destination.constData()) == IPP_STATUS_OK && written;
}

// Over a new connection: the old one may be in the middle of a request.
void Submission::cancelJob(int job)
{
    // Set before connecting: otherwise keepWaiting() would see the user's cancel and end these
    // waits at once.
    m_cleaningUp = true;
    // A flag of its own, since m_connectCancel stays 1 after a cancel and would stop this
    // connection too.
    int notCancelled = 0;
    try {
        m_http = connect(&notCancelled);
        restartWait();
        cups().cupsCancelJob2(m_http.get(), m_destination.constData(), job, 1);
    } catch (const std::exception &) {
        // The server is gone; the job it holds has no document and never prints.
    }
}

void Submission::submit()
{
    const int job = createJob();
    if (sendDocument(job))
        return;
    // Taken before cancelJob(), which restarts the deadline and makes calls that replace libcups's
    // last error.
    const std::exception_ptr why = whyRequestFailed();
    cancelJob(job);
    std::rethrow_exception(why);
}
} // namespace

void submitToCups(int pdfDescriptor, const CupsJobTicket &ticket, const CupsWait &wait)
{
    // Loads libcups up front, so a missing library is reported before any work is started.
    cups();
    Submission submission(pdfDescriptor, ticket, wait.serverTimeout);
    const auto poll = [&] {
        if (wait.cancelled && wait.cancelled())
            submission.cancel();
    };
    PrinterStatus status;
    // Asking and submitting are separate runs so that the question can be put between them,
    // outside the work handed to runOffThread(). No job exists yet, so a refusal leaves nothing to
    // cancel.
    runOffThread([&] { status = submission.connectAndAsk(); }, poll);
    if (status.stopped) {
        const QString question = QStringLiteral("プリンタ「%1」は停止しています。\n理由: %2\n\n"
                                                "印刷をこのプリンタの待ち行列に残しますか？\n"
                                                "［はい］で残し、プリンタが再開したときに印刷されます。［いいえ］で取り消します。")
                                     .arg(ticket.destination, status.reason);
        // Without a way to ask, a stopped printer is treated as a refusal.
        if (!wait.ask || !wait.ask(question))
            throw PrintWithdrawn();
    }
    runOffThread([&] { submission.submit(); }, poll);
}

// Gives the standard name of a paper size, or an empty string when libcups cannot be loaded or
// knows no such size; it uses loadCups() so that a missing library does not throw. Sizes go in as
// hundredths of a millimetre: A4, 210 by 297 mm, becomes 21000 by 29700. Rounding keeps a value
// just under a whole number from being cut down.
QString pwgMediaName(double widthMm, double heightMm)
{
    const CupsLibrary *library = loadCups();
    const pwg_media_t *media = library ? library->pwgMediaForSize(int(std::lround(widthMm * 100)),
                                                                  int(std::lround(heightMm * 100)))
                                       : nullptr;
    return media ? QString::fromUtf8(media->pwg) : QString();
}
