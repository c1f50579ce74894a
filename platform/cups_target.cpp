#include "platform/cups_target.h"

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/cups_library.h"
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

cups_dest_t* FindDest(const CupsLibrary& cups, std::string_view target) {
    QueueName queue = NameOf(target);
    return cups.getNamedDest(CUPS_HTTP_DEFAULT, queue.name.empty() ? nullptr : queue.name.c_str(),
                            queue.instance.empty() ? nullptr : queue.instance.c_str());
}

std::string LastCupsError(const CupsLibrary& cups) {
    const char* text = cups.lastErrorString();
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

CupsQueueState StateOf(const CupsLibrary& cups, const cups_dest_t& dest) {
    CupsQueueState state;
    state.known = true;
    auto option = [&cups, &dest](const char* name) {
        const char* value = cups.getOption(name, dest.num_options, dest.options);
        return std::string(value != nullptr ? value : "");
    };
    state.stopped = option("printer-state") == "5";
    state.accepting = option("printer-is-accepting-jobs") != "false";
    std::string reasons = option("printer-state-reasons");
    state.outOfPaper = HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed");
    // offline-report is the reason's full keyword; "offline" alone is its old form.
    state.offline = HasReason(reasons, "offline") || HasReason(reasons, "connecting-to-device");
    return state;
}

http_t* ConnectToScheduler(const CupsLibrary& cups) {
    return cups.httpConnect2(cups.server(), cups.ippPort(), nullptr, AF_UNSPEC, cups.encryption(),
                             1, ConnectMilliseconds, nullptr);
}

bool SchedulerAnswers(const CupsLibrary& cups) {
    http_t* http = ConnectToScheduler(cups);
    if (http == nullptr) return false;
    cups.httpClose(http);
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

class CupsJob {
  public:
    CupsJob(const CupsLibrary& cups, cups_dest_t* dest) : cups_(cups), dest_(dest) {}
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;
    ~CupsJob() {
        if (info_ != nullptr) cups_.freeDestInfo(info_);
        if (http_ != nullptr) cups_.httpClose(http_);
        cups_.freeDests(1, dest_);
    }

    int Write(const void* data, std::size_t count, CupsFailure& failure) {
        if (failed_) return Fail(failure, EIO, reason_);
        if (count == 0) return 0;
        if (!started_ && !Start(failure)) return failure.err;
        if (cups_.writeRequestData(http_, static_cast<const char*>(data), count) !=
            HTTP_STATUS_CONTINUE)
            return Fail(failure, EIO, LastCupsError(cups_));
        return 0;
    }

    int Finish(CupsFailure& failure) {
        if (failed_) return Fail(failure, EIO, reason_);
        if (!started_) return 0;
        started_ = false;
        if (cups_.finishDestDocument(http_, dest_, info_) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return Fail(failure, EIO, LastCupsError(cups_));
        return 0;
    }

  private:
    // The job and its one document; a failure here is the failure of every later write.
    bool Start(CupsFailure& failure) {
        started_ = true;
        // The scheduler that named the destination takes the job (CUPS_SERVER, client.conf or
        // the local one); a connection of the job's own, as the document streams over it.
        http_ = ConnectToScheduler(cups_);
        if (http_ == nullptr) return Fail(failure, EIO, LastCupsError(cups_)) == 0;
        info_ = cups_.copyDestInfo(http_, dest_);
        if (info_ == nullptr) return Fail(failure, EIO, LastCupsError(cups_)) == 0;
        std::string title = CommandLineTitle();
        if (cups_.createDestJob(http_, dest_, info_, &jobId_, title.c_str(), 0, nullptr) >
            IPP_STATUS_OK_EVENTS_COMPLETE)
            return Fail(failure, EIO, LastCupsError(cups_)) == 0;
        if (cups_.startDestDocument(http_, dest_, info_, jobId_, title.c_str(), CUPS_FORMAT_RAW, 0,
                                    nullptr, 1) != HTTP_STATUS_CONTINUE)
            return Fail(failure, EIO, LastCupsError(cups_)) == 0;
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

    const CupsLibrary& cups_;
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
    static double askedAt = -1;
    double now = MonotonicSeconds();
    if (askedAt >= 0 && target == lastTarget && now - askedAt < StateMaxAgeSeconds)
        return lastState;
    CupsQueueState state;
    std::string error;
    if (const CupsLibrary* cups = LoadCupsLibrary(error)) {
        if (cups_dest_t* dest = FindDest(*cups, target)) {
            state = StateOf(*cups, *dest);
            cups->freeDests(1, dest);
        }
    }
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

CupsJob* OpenCupsQueue(std::string_view target, CupsFailure& failure) {
    std::string error;
    const CupsLibrary* cups = LoadCupsLibrary(error);
    if (cups == nullptr) {
        failure = {ENOENT, error};
        return nullptr;
    }
    cups_dest_t* dest = FindDest(*cups, target);
    if (dest == nullptr) {
        // libcups answers "not found" also when no scheduler is there: ask it directly.
        std::string reason;
        if (!SchedulerAnswers(*cups))
            reason = std::string("the print service does not answer at ") + cups->server() +
                     " (is cupsd running?)";
        else if (cups->lastError() != IPP_STATUS_ERROR_NOT_FOUND)
            reason = LastCupsError(*cups);
        else
            reason = NameOf(target).name.empty() ? "no default destination" : "no such queue";
        failure = {ENOENT, reason};
        return nullptr;
    }
    return new CupsJob(*cups, dest);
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
