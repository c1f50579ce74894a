/*
 * Sends raw print data to a CUPS queue named by a "cups:" target and turns the queue's state into
 * printer port status bits. Opening only looks the destination up; the first non-empty write
 * connects, creates the job and starts its single document, later writes stream into it, and
 * finishing closes the document and deletes the job object. A failure during a job sticks and is
 * reported again by every later call on it. Status queries are separate from jobs and share a
 * short-lived cache of the last answer.
 */
#include "platform/cups_target.h"

#include <cerrno>
#include <cups/cups.h>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/printer_port.h"

namespace platform {

namespace {

constexpr std::string_view Prefix = "cups:";
// How long connecting to the queue's server may take before the job counts as failed.
constexpr int ConnectMilliseconds = 30'000;
// A program may poll the port status in a tight loop; within this age it gets the cached answer
// instead of a new query.
constexpr double StateMaxAgeSeconds = 1.0;

// Monotonic, so setting the system clock cannot stretch or shorten the age of the cached state.
double MonotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// "cups:laser/draft" -> laser, draft; "cups:" -> the default destination (both empty).
struct QueueName {
    std::string name, instance;
};
// The target must already start with Prefix, as IsCupsTarget checks, because remove_prefix needs
// that many characters. Without a slash, find gives npos and substr takes the whole rest as the
// name.
QueueName NameOf(std::string_view target) {
    target.remove_prefix(Prefix.size());
    QueueName queue;
    std::size_t slash = target.find('/');
    queue.name = std::string(target.substr(0, slash));
    if (slash != std::string_view::npos) queue.instance = std::string(target.substr(slash + 1));
    return queue;
}

// Empty parts are passed as null, which makes libcups choose the default destination or the
// primary instance. The caller owns the result and frees it with cupsFreeDests; null means nothing
// was found.
cups_dest_t* FindDest(std::string_view target) {
    QueueName queue = NameOf(target);
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.name.empty() ? nullptr : queue.name.c_str(),
                            queue.instance.empty() ? nullptr : queue.instance.c_str());
}

std::string LastCupsError() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? text : "the print service did not answer";
}

bool HasReason(const std::string& reasons, std::string_view reason) {
    // Reasons are keywords separated by commas, each perhaps with -error, -warning or -report.
    std::size_t start = 0;
    while (start <= reasons.size()) {
        std::size_t end = reasons.find(',', start);
        std::string_view word = std::string_view(reasons).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        // The match must end at the word's end or at a hyphen: "media-empty-warning" counts as
        // "media-empty", while "media-emptyish" would not.
        if (word.substr(0, reason.size()) == reason &&
            (word.size() == reason.size() || word[reason.size()] == '-'))
            return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// An option the queue does not report reads as an empty string, which leaves the queue accepting,
// not stopped and without paper or connection trouble.
CupsQueueState StateOf(const cups_dest_t& dest) {
    CupsQueueState state;
    state.known = true;
    auto option = [&dest](const char* name) {
        const char* value = cupsGetOption(name, dest.num_options, dest.options);
        return std::string(value != nullptr ? value : "");
    };
    // In IPP, printer-state 5 is "stopped".
    state.stopped = option("printer-state") == "5";
    state.accepting = option("printer-is-accepting-jobs") != "false";
    std::string reasons = option("printer-state-reasons");
    state.outOfPaper = HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed");
    // offline-report is the reason's full keyword; "offline" alone is its old form.
    state.offline = HasReason(reasons, "offline") || HasReason(reasons, "connecting-to-device");
    return state;
}

// Opens a connection only to see whether one can be made, and closes it at once; this can block
// for up to ConnectMilliseconds.
bool SchedulerAnswers() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                ConnectMilliseconds, nullptr);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
}

// The program and its arguments, as the title of the job: "dobbrin REPORT.TXT /B".
std::string CommandLineTitle() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!words.empty() && words.back() == '\0')
        words.pop_back();
    // The kernel separates the arguments by NUL, so the search for a slash runs backwards from the
    // first NUL and leaves slashes in later arguments alone. In "/usr/bin/dobbrin", NUL,
    // "REPORT.TXT" the NUL is at 16 and the last slash before it at 8, so nine characters go.
    if (std::size_t slash = words.rfind('/', words.find('\0')); slash != std::string::npos)
        words.erase(0, slash + 1);
    for (char& c : words)
        if (c == '\0') c = ' ';
    constexpr std::size_t TitleMax = 255; // job-name is a name(MAX) attribute
    if (words.size() > TitleMax) words.resize(TitleMax);
    return words.empty() ? "platen" : words;
}

} // namespace

// One print job, from the found destination to the finished document. It owns the destination, the
// connection and the destination info, and cannot be copied because the destructor frees all
// three.
class CupsJob {
  public:
    explicit CupsJob(cups_dest_t* dest) : dest_(dest) {}
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;
    ~CupsJob() {
        // Both pointers stay null until Start sets them, and Start may stop between the two.
        if (info_ != nullptr) cupsFreeDestInfo(info_);
        if (http_ != nullptr) httpClose(http_);
        cupsFreeDests(1, dest_);
    }

    int Write(const void* data, std::size_t count, CupsFailure& failure) {
        if (failed_) return Fail(failure, EIO, reason_);
        // An empty write must not create a job on the queue.
        if (count == 0) return 0;
        if (!started_ && !Start(failure)) return failure.err;
        if (cupsWriteRequestData(http_, static_cast<const char*>(data), count) !=
            HTTP_STATUS_CONTINUE)
            return Fail(failure, EIO, LastCupsError());
        return 0;
    }

    int Finish(CupsFailure& failure) {
        if (failed_) return Fail(failure, EIO, reason_);
        // Nothing was written, so there is no job to close and that counts as success.
        if (!started_) return 0;
        started_ = false;
        // IPP status codes up to this one are successes; larger ones are errors.
        if (cupsFinishDestDocument(http_, dest_, info_) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return Fail(failure, EIO, LastCupsError());
        return 0;
    }

  private:
    // The job and its one document; a failure here is the failure of every later write.
    bool Start(CupsFailure& failure) {
        started_ = true;
        // The scheduler that named the destination takes the job (CUPS_SERVER, client.conf or
        // the local one); a connection of the job's own, as the document streams over it.
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             ConnectMilliseconds, nullptr);
        // Fail returns EIO here, which is not 0, so the comparison yields false after recording
        // the reason.
        if (http_ == nullptr) return Fail(failure, EIO, LastCupsError()) == 0;
        info_ = cupsCopyDestInfo(http_, dest_);
        if (info_ == nullptr) return Fail(failure, EIO, LastCupsError()) == 0;
        std::string title = CommandLineTitle();
        if (cupsCreateDestJob(http_, dest_, info_, &jobId_, title.c_str(), 0, nullptr) >
            IPP_STATUS_OK_EVENTS_COMPLETE)
            return Fail(failure, EIO, LastCupsError()) == 0;
        // The raw format asks CUPS to pass the bytes on unfiltered, as they are already in the
        // printer's own language. The final 1 marks this as the job's last document.
        if (cupsStartDestDocument(http_, dest_, info_, jobId_, title.c_str(), CUPS_FORMAT_RAW, 0,
                                  nullptr, 1) != HTTP_STATUS_CONTINUE)
            return Fail(failure, EIO, LastCupsError()) == 0;
        return true;
    }

    // Records the first reason for good and hands it to the caller; later calls pass reason_ back
    // in, so the same text is reported each time.
    int Fail(CupsFailure& failure, int err, const std::string& reason) {
        failed_ = true;
        reason_ = reason;
        failure = {err, reason};
        return err;
    }

    cups_dest_t* dest_;
    http_t* http_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
    int jobId_ = 0;
    bool started_ = false;
    bool failed_ = false;
    std::string reason_;
};

bool IsCupsTarget(std::string_view target) {
    return target.substr(0, Prefix.size()) == Prefix;
}

CupsQueueState QueryCupsQueue(std::string_view target) {
    static std::string lastTarget;
    static CupsQueueState lastState;
    // Negative until the first query, so the empty initial state is never taken for an answer.
    static double askedAt = -1;
    double now = MonotonicSeconds();
    if (askedAt >= 0 && target == lastTarget && now - askedAt < StateMaxAgeSeconds)
        return lastState;
    CupsQueueState state;
    if (cups_dest_t* dest = FindDest(target)) {
        state = StateOf(*dest);
        cupsFreeDests(1, dest);
    }
    // A failed lookup is cached as well, with known still false, so a missing queue is not asked
    // for on every poll either.
    lastTarget = std::string(target);
    lastState = state;
    askedAt = now;
    return state;
}

// Starts from the ready status and adjusts single bits, so several conditions can show together: a
// stopped queue without paper loses PrinterSelected and gains PrinterOutOfPaper.
std::uint8_t CupsBiosStatus(const CupsQueueState& state) {
    if (!state.known) return PrinterStatusUnavailable;
    std::uint8_t status = PrinterStatusReady;
    if (state.stopped || !state.accepting) status &= static_cast<std::uint8_t>(~PrinterSelected);
    if (state.outOfPaper) status |= PrinterOutOfPaper;
    if (state.offline) status |= PrinterTimeOut;
    return status;
}

// Returns a job the caller must end with FinishCupsJob, or null with the reason in failure. The
// error code is ENOENT whatever the cause; only the text tells the causes apart.
CupsJob* OpenCupsQueue(std::string_view target, CupsFailure& failure) {
    cups_dest_t* dest = FindDest(target);
    if (dest == nullptr) {
        // libcups answers "not found" also when no scheduler is there: ask it directly.
        std::string reason;
        if (!SchedulerAnswers())
            reason = std::string("the print service does not answer at ") + cupsServer() +
                     " (is cupsd running?)";
        else if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            reason = LastCupsError();
        else
            reason = NameOf(target).name.empty() ? "no default destination" : "no such queue";
        failure = {ENOENT, reason};
        return nullptr;
    }
    // The job takes over dest and frees it in its destructor.
    return new CupsJob(dest);
}

int WriteCupsJob(CupsJob& job, const void* data, std::size_t count, CupsFailure& failure) {
    return job.Write(data, count, failure);
}

// Deletes the job whether or not finishing succeeds, so the pointer must not be used afterwards. A
// null job is accepted and gives 0.
int FinishCupsJob(CupsJob* job, CupsFailure& failure) {
    if (job == nullptr) return 0;
    int err = job->Finish(failure);
    delete job;
    return err;
}

} // namespace platform
