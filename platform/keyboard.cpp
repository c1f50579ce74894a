#include "platform/keyboard.h"

#include <time.h>

#include "platform/control_sequences.h"
#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

KeyDecoder decoder;
Clock::time_point lastByteTime{};
bool polledOnce = false;
constexpr int IdleSliceMs = 200;
std::int64_t lastPollMs = 0;

// A coarse clock is read from the vDSO without a system call, which is what lets KeyPressed
// be called per line; its few milliseconds of granularity are plenty for PollInterval.
std::int64_t CoarseMilliseconds() {
    timespec now{};
#ifdef CLOCK_MONOTONIC_COARSE
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
#else
    ::clock_gettime(CLOCK_MONOTONIC, &now);
#endif
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

milliseconds SilenceSoFar() {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - lastByteTime);
}

// Reads what the terminal has within timeoutMs into the decoder and settles an unfinished
// sequence once the line has been quiet long enough. False when the terminal is gone.
bool Pump(int timeoutMs) {
    unsigned char buffer[256];
    const int n = TerminalRead(buffer, static_cast<int>(sizeof buffer), timeoutMs);
    if (n < 0) return false;
    if (n > 0) {
        for (int i = 0; i < n; ++i) decoder.Add(buffer[i]);
        lastByteTime = Clock::now();
    } else if (decoder.Pending()) {
        decoder.Timeout(SilenceSoFar());
    }
    return true;
}

// How long to wait for the rest of an unfinished sequence, or -1 (no limit) when none is open.
int WaitLimitMs() {
    if (!decoder.Pending()) return -1;
    const auto left = KeyDecoder::EscTimeout - SilenceSoFar();
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

bool KeyPressed() {
    const std::int64_t now = CoarseMilliseconds();
    if (polledOnce && now - lastPollMs < PollInterval.count()) return decoder.HasKey();
    polledOnce = true;
    lastPollMs = now;
    RunBeforeWaitHooks();
    // A job in the background keeps working and leaves the keys to the foreground: touching
    // the terminal would only get it stopped.
    if (!TerminalAvailable() || !TerminalInForeground()) return decoder.HasKey();
    EnterRawMode();
    if (!decoder.HasKey()) Pump(0);
    // An ESC with nothing after it yet is either the Esc key or the start of a sequence: settle
    // it now (at most one escape time-out) so that an Esc typed ahead of a short job is seen.
    if (!decoder.HasKey() && decoder.Pending()) Pump(WaitLimitMs());
    return decoder.HasKey();
}

bool StopKeyWaiting() {
    constexpr std::uint8_t Esc = 27, CtrlC = 3;
    if (!KeyPressed()) return false;
    const BiosKey newest = decoder.NewestKey();
    return newest.character == Esc || newest.character == CtrlC;
}

std::optional<BiosKey> ReadKey() {
    // Raw before the prompt is flushed: a key typed the moment the prompt shows would otherwise
    // be echoed by the cooked terminal.
    if (!decoder.HasKey() && TerminalAvailable()) EnterRawMode();
    RunBeforeWaitHooks();
    if (!decoder.HasKey()) {
        if (!TerminalAvailable()) return std::nullopt;
        while (!decoder.HasKey()) {
            const int limit = WaitLimitMs();
            // Idle waits come back now and then: a resize or a resume whose signal came just
            // before the wait began is then drawn without waiting for a key.
            if (!Pump(limit < 0 ? IdleSliceMs : limit)) return std::nullopt;
            // Woken by a signal with nothing to read (a resize, a resume), or the slice ended:
            // let the screen catch up before waiting on.
            if (limit < 0 && !decoder.Pending() && !decoder.HasKey()) RunBeforeWaitHooks();
        }
    }
    return decoder.TakeKey();
}

std::optional<CursorPosition> QueryCursorPosition(milliseconds timeout) {
    if (!TerminalAvailable()) return std::nullopt;
    EnterRawMode();
    (void)decoder.TakeCursorReport(); // a late answer to an earlier question is stale now
    decoder.ExpectCursorReport();
    TerminalWrite(sequences::DeviceStatusReportCursor.View());
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto report = decoder.TakeCursorReport()) return report;
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        const int limit = WaitLimitMs();
        const int wait = limit < 0 || limit > left.count() ? static_cast<int>(left.count()) : limit;
        if (!Pump(wait)) return std::nullopt;
    }
}

} // namespace platform
