// The line a failed printer or serial target leaves on standard error, and the BIOS status a
// CUPS queue's state gives.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/cups_target.h"
#include "platform/device_diagnostics.h"
#include "platform/printer_port.h"

namespace platform {
namespace {

// A failure paired with the whole line expected for it, including the program name in front and
// the newline at the end.
struct LineCase {
    TargetFailure failure;
    const char* line;
};

TEST(DeviceDiagnostics, NamesTheSettingTheTargetAndTheReasonWithAHint) {
    // The flag after the target decides how ENOENT reads. With false, the line says no device was
    // found and how to set one, leaving the tried path out; with true, it names the target and the
    // error. A text after the error number replaces the system's wording, as "no such queue" does,
    // and the last string is the group offered in the EACCES hint. The expected wording is that of
    // the C library's English error messages.
    const LineCase cases[] = {
        {{"LPT1", "/dev/usb/lp0", false, EACCES, "", "lp"},
         "platen: LPT1 is /dev/usb/lp0: Permission denied (add your user to the group lp)\n"},
        {{"LPT1", "/dev/lp0", false, ENOENT, "", ""},
         "platen: LPT1: no printer device found (set PLATEN_LPT1 to a device, a file, |lp -o raw "
         "or cups:QUEUE)\n"},
        {{"COM1", "/dev/ttyS0", false, ENOENT, "", ""},
         "platen: COM1: no serial device found (set PLATEN_COM1 to a device, a file or "
         "|command)\n"},
        {{"LPT1", "/dev/lp9", true, ENOENT, "", ""},
         "platen: LPT1 is /dev/lp9: No such file or directory\n"},
        {{"LPT1", "cups:laser", true, ENOENT, "no such queue", ""},
         "platen: LPT1 is cups:laser: no such queue\n"},
        {{"PRN", "|lp -o raw", true, 0, "", ""},
         "platen: PRN is |lp -o raw: the command ended with a failure\n"},
        {{"LPT1", "/dev/usb/lp0", true, ENODEV, "", ""},
         "platen: LPT1 is /dev/usb/lp0: No such device (is the printer switched on and "
         "connected?)\n"},
        {{"LPT1", "/dev/full", true, ENOSPC, "", ""},
         "platen: LPT1 is /dev/full: No space left on device\n"},
        // Without a known group there is no hint to give.
        {{"LPT1", "out.prn", true, EACCES, "", ""}, "platen: LPT1 is out.prn: Permission denied\n"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(DiagnosticLine(c.failure), c.line) << c.failure.target;
}

struct StatusCase {
    CupsQueueState state;
    std::uint8_t status;
};

TEST(CupsTarget, TheQueueStateGivesTheBiosStatus) {
    // The flags are, in order: queue known, stopped, taking jobs, out of paper, and the one that
    // adds PrinterTimeOut. The first three choose the base status and the last two add bits to it,
    // so a stopped queue without paper gives PrinterNotBusy | PrinterOutOfPaper.
    const StatusCase cases[] = {
        {{true, false, true, false, false}, PrinterStatusReady},
        {{false, false, true, false, false}, PrinterStatusUnavailable}, // unknown queue
        {{true, true, true, false, false}, PrinterNotBusy},             // stopped: not selected
        {{true, false, false, false, false}, PrinterNotBusy},           // takes no jobs
        {{true, false, true, true, false}, PrinterStatusReady | PrinterOutOfPaper},
        {{true, false, true, false, true}, PrinterStatusReady | PrinterTimeOut},
        {{true, true, true, true, false}, PrinterNotBusy | PrinterOutOfPaper},
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(CupsBiosStatus(c.state), c.status);
}

TEST(CupsTarget, OnlyCupsPrefixedTargetsAreQueues) {
    EXPECT_TRUE(IsCupsTarget("cups:laser"));
    EXPECT_TRUE(IsCupsTarget("cups:"));
    EXPECT_FALSE(IsCupsTarget("/dev/usb/lp0"));
    // The prefix counts only at the very start; a pipe command that mentions a queue is still a
    // command. The bare "cups:" above passes although it names no queue, and "cups" fails for want
    // of the colon.
    EXPECT_FALSE(IsCupsTarget("|lp -d cups:laser"));
    EXPECT_FALSE(IsCupsTarget("cups"));
}

} // namespace
} // namespace platform
