#include "platform/printer_port.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/device.h"
#include "platform_temp_dir.h"

using namespace platform;

namespace {

const char* const Settings[] = {"PLATEN_LPT1",       "PLATEN_LPT2",        "PLATEN_LPT3",
                                "PLATEN_PRN",        "PLATEN_LPT1_STATUS", "PLATEN_LPT2_STATUS",
                                "PLATEN_LPT3_STATUS"};

class PrinterPortTest : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        for (const char* name : Settings)
            ::unsetenv(name);
    }
    void TearDown() override {
        for (DeviceId id : {DeviceId::LPT1, DeviceId::LPT2, DeviceId::LPT3, DeviceId::PRN})
            (void)CloseDevice(id);
        for (const char* name : Settings)
            ::unsetenv(name);
        PlatformTempDir::TearDown();
    }
    void Target(int port, const std::string& target) {
        ::setenv(("PLATEN_LPT" + std::to_string(port + 1)).c_str(), target.c_str(), 1);
    }
    void Force(int port, const char* status) {
        ::setenv(("PLATEN_LPT" + std::to_string(port + 1) + "_STATUS").c_str(), status, 1);
    }
};

} // namespace

TEST(PrinterStatusLines, ParallelAndUsbLinesInBiosForm) {
    struct Case {
        const char* what;
        std::uint8_t lines;
        bool usb;
        std::uint8_t bios;
    } cases[] = {
        // parallel: status register as LPGETSTATUS reads it
        {"idle, ready", 0xD8, false, 0x90},
        {"low bits are dropped", 0xDF, false, 0x90},
        {"acknowledge pulse", 0x98, false, 0xD0},
        {"busy", 0x58, false, 0x10},
        {"off line with error", 0x40, false, 0x08},
        {"out of paper", 0x60, false, 0x28},
        {"nothing connected", 0xFF, false, 0xB0},
        // USB printer class port status: not-error, select, paper empty; no busy line
        {"usb ready", 0x18, true, 0x90},
        {"usb paper empty", 0x38, true, 0xB0},
        {"usb error", 0x10, true, 0x98},
        {"usb not selected", 0x08, true, 0x80},
        {"usb ignores other bits", 0xDF, true, 0x90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BiosStatusFromLines(c.lines, c.usb), c.bios) << c.what;
}

TEST(PrinterStatusSetting, HexOrDecimal) {
    struct Case {
        const char* text;
        std::optional<std::uint8_t> value;
    } cases[] = {
        {"0x28", 0x28},
        {"0X90", 0x90},
        {"40", 40},
        {"0", 0},
        {"255", 255},
        {"0xff", 0xFF},
        {"256", std::nullopt},
        {"0x100", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"ready", std::nullopt},
        {"-1", std::nullopt},
        {" 40", std::nullopt},
        {"40 ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStatusSetting(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(PrinterPortTest, FileTargetIsReadyAndAppendedTo) {
    Write("lpt2.out", "before|");
    Target(1, Path("lpt2.out"));
    EXPECT_EQ(ReadPrinterStatus(1), PrinterStatusReady);
    PrintOutcome outcome = PrintBytes(1, "block", 5);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.printed, 5u);
    EXPECT_EQ(outcome.status, PrinterStatusReady);
    EXPECT_EQ(Read("lpt2.out"), "before|block"); // the block went out at once

    // Single bytes are held and go out in one block, in order with everything else.
    for (char c : std::string("-xyz"))
        EXPECT_EQ(PrintByte(1, static_cast<std::uint8_t>(c)), PrinterStatusReady);
    EXPECT_EQ(Read("lpt2.out"), "before|block");
    EXPECT_EQ(ReadPrinterStatus(1), PrinterStatusReady); // a status read sends them first
    EXPECT_EQ(Read("lpt2.out"), "before|block-xyz");
    (void)PrintByte(1, '!');
    (void)PrintBytes(1, "?", 1);
    EXPECT_EQ(Read("lpt2.out"), "before|block-xyz!?");
    (void)PrintByte(1, '.');
    EXPECT_TRUE(CloseDevice(DeviceId::LPT2).Ok()); // and closing the target sends them too
    EXPECT_EQ(Read("lpt2.out"), "before|block-xyz!?.");
    EXPECT_EQ(InitialisePrinter(1), PrinterStatusReady);

    PrintOutcome nothing = PrintBytes(1, "", 0);
    EXPECT_TRUE(nothing.ok);
    EXPECT_EQ(nothing.printed, 0u);
}

TEST_F(PrinterPortTest, PipeIsReadyWithoutStartingTheSpooler) {
    Target(0, "|cat > " + Path("spooled.out"));
    EXPECT_EQ(ReadPrinterStatus(0), PrinterStatusReady);
    EXPECT_EQ(InitialisePrinter(0), PrinterStatusReady);
    EXPECT_EQ(OpenDeviceKind(DeviceId::LPT1), DeviceKind::NotOpen);
    EXPECT_FALSE(std::filesystem::exists(Path("spooled.out"))); // no empty print job
    EXPECT_TRUE(PrintBytes(0, "job", 3).ok);
    EXPECT_EQ(PrintByte(0, '\f'), PrinterStatusReady);
    ASSERT_TRUE(CloseDevice(DeviceId::LPT1).Ok());
    EXPECT_EQ(Read("spooled.out"), "job\f");
}

TEST_F(PrinterPortTest, TargetThatCannotBeOpened) {
    Target(2, "/dev/platen-no-such-printer");
    EXPECT_EQ(ReadPrinterStatus(2), PrinterStatusUnavailable);
    EXPECT_EQ(InitialisePrinter(2), PrinterStatusUnavailable);
    PrintOutcome outcome = PrintBytes(2, "abc", 3);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.printed, 0u);
    EXPECT_EQ(outcome.status, PrinterStatusUnavailable);
    EXPECT_EQ(PrintByte(2, 'a') & PrinterTimeOut, PrinterTimeOut);
    // Port numbers past LPT3 have no printer at all.
    EXPECT_EQ(ReadPrinterStatus(3), PrinterStatusUnavailable);
    EXPECT_EQ(ReadPrinterStatus(-1), PrinterStatusUnavailable);
    EXPECT_FALSE(PrintBytes(8, "x", 1).ok);
    EXPECT_EQ(PrintByte(3, 'x'), PrinterStatusUnavailable);
}

// A write that fails is never taken for printed, and the port says so until it is initialised.
TEST_F(PrinterPortTest, FailedWriteShowsInTheStatus) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Target(0, "/dev/full");
    EXPECT_EQ(ReadPrinterStatus(0), PrinterStatusReady);
    PrintOutcome outcome = PrintBytes(0, "lost", 4);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.printed, 0u);
    EXPECT_EQ(outcome.status, PrinterStatusUnavailable);
    EXPECT_EQ(ReadPrinterStatus(0), PrinterStatusUnavailable);
    EXPECT_FALSE(PrintBytes(0, "more", 4).ok);
    EXPECT_EQ(InitialisePrinter(0), PrinterStatusReady);

    // A held byte that cannot go out shows at the next status read.
    EXPECT_EQ(PrintByte(0, 'x'), PrinterStatusReady);
    EXPECT_EQ(ReadPrinterStatus(0), PrinterStatusUnavailable);
    EXPECT_EQ(InitialisePrinter(0), PrinterStatusReady);
    (void)PrintByte(0, 'y');
    EXPECT_FALSE(FlushPrinter(0));
    EXPECT_EQ(InitialisePrinter(0), PrinterStatusReady);
}

TEST_F(PrinterPortTest, ForcedStatus) {
    Target(0, Path("lpt1.out"));
    Force(0, "0x28");
    EXPECT_EQ(ReadPrinterStatus(0), 0x28);
    EXPECT_EQ(InitialisePrinter(0), 0x28);
    PrintOutcome outcome = PrintBytes(0, "abc", 3);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.printed, 0u);
    EXPECT_EQ(outcome.status, 0x28);

    Force(0, "129"); // time-out, not busy: the first byte times out
    EXPECT_EQ(ReadPrinterStatus(0), 0x81);
    EXPECT_FALSE(PrintBytes(0, "abc", 3).ok);
    EXPECT_EQ(PrintByte(0, 'a'), 0x81);

    Force(0, "0x80"); // not selected: the writer does not look at that bit
    outcome = PrintBytes(0, "abc", 3);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.status, 0x80);
    EXPECT_EQ(PrintByte(0, 'd'), 0x80);
    ASSERT_TRUE(CloseDevice(DeviceId::LPT1).Ok());
    EXPECT_EQ(Read("lpt1.out"), "abcd");

    Force(1, "0x90"); // forcing one port leaves the others alone
    Target(1, "/dev/platen-no-such-printer");
    Force(0, "junk");
    EXPECT_EQ(ReadPrinterStatus(1), 0x90);
    EXPECT_EQ(ReadPrinterStatus(0), PrinterStatusReady);
    EXPECT_FALSE(PrintBytes(1, "x", 1).ok); // forced ready, but the target is not there
}

// A busy printer is waited for without limit, asleep between status reads.
TEST_F(PrinterPortTest, BusyPrinterIsWaitedForAsleep) {
    Target(0, Path("lpt1.out"));
    Force(0, "0x10"); // selected, busy
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        (void)PrintBytes(0, "abc", 3);
        ::_exit(0);
    }
    ::usleep(500'000);
    int status = 0;
    rusage usage{};
    EXPECT_EQ(::wait4(child, &status, WNOHANG, &usage), 0) << "the writer gave up waiting";
    ::kill(child, SIGKILL);
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    EXPECT_LT(cpu, 0.2) << "the wait polls without sleeping";
    EXPECT_EQ(Read("lpt1.out"), "");
}

TEST_F(PrinterPortTest, StandardPrinterHandleIsPrn) {
    Target(0, Path("lpt1.out"));
    (void)PrintByte(0, 'A'); // held for LPT1, which PRN shares
    Result<std::size_t> written = WriteStandardPrinter("BC", 2);
    ASSERT_TRUE(written.Ok());
    EXPECT_EQ(written.Value(), 2u);
    EXPECT_EQ(Read("lpt1.out"), "ABC");

    ::setenv("PLATEN_PRN", Path("prn.out").c_str(), 1);
    ASSERT_TRUE(WriteStandardPrinter("D", 1).Ok());
    ASSERT_TRUE(CloseDevice(DeviceId::PRN).Ok());
    EXPECT_EQ(Read("prn.out"), "D");

    ::setenv("PLATEN_PRN", "/dev/platen-no-such-printer", 1);
    written = WriteStandardPrinter("E", 1);
    EXPECT_FALSE(written.Ok());
    EXPECT_EQ(written.Error().sysErrno, ENOENT);
}

// A spooler that ended with a failure is a printer failure at every later look, however far
// it read first: the status, the next send and the close, and it is reaped (no zombie).
TEST_F(PrinterPortTest, FailedSpoolerIsAFailureEveryTime) {
    // It takes the first byte, so that byte is always sent, and then fails.
    ::setenv("PLATEN_LPT1", "|head -c 1 > /dev/null; exit 4", 1);
    ASSERT_EQ(PrintBytes(0, "a", 1).ok, true); // starts the spooler
    std::uint8_t status = PrinterStatusReady;
    for (int i = 0; i < 300 && status == PrinterStatusReady; ++i) {
        ::usleep(10'000);
        status = ReadPrinterStatus(0);
    }
    EXPECT_EQ(status, PrinterStatusUnavailable);
    int childStatus = 0;
    EXPECT_EQ(::waitpid(-1, &childStatus, WNOHANG), -1); // reaped already
    EXPECT_FALSE(PrintBytes(0, "b", 1).ok);
    Status written = WriteDevice(DeviceId::LPT1, "c");
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.Error().code, DosError::DeviceFault);
    EXPECT_EQ(written.Error().sysErrno, 0); // the spooler's failure, not a broken pipe
    Status closed = CloseDevice(DeviceId::LPT1);
    ASSERT_FALSE(closed.Ok());
    EXPECT_EQ(closed.Error().sysErrno, 0);
}

// A write that finds the spooler gone reports the spooler's own failure.
TEST_F(PrinterPortTest, WriteToAnEndedFailedSpoolerIsItsFailure) {
    ::setenv("PLATEN_LPT1", "|exec 0<&-; exit 2", 1);
    ASSERT_TRUE(OpenDevice(DeviceId::LPT1).Ok());
    std::string block(1 << 17, 'x');
    Status written;
    for (int i = 0; i < 50 && written.Ok(); ++i)
        written = WriteDevice(DeviceId::LPT1, block);
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.Error().code, DosError::DeviceFault);
    EXPECT_EQ(written.Error().sysErrno, 0);
    EXPECT_FALSE(CloseDevice(DeviceId::LPT1).Ok());
}

// A spooler that takes nothing for PrintTimeOutSeconds times out as a printer does: the write
// ends with the time-out bit ("time ran out") instead of waiting without end.
TEST_F(PrinterPortTest, SpoolerThatTakesNothingTimesOut) {
    ::setenv("PLATEN_LPT1", "|exec sleep 21", 1);
    std::string block(1 << 18, 'x'); // more than a pipe holds
    PrintOutcome outcome = PrintBytes(0, block.data(), block.size());
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.status & PrinterTimeOut, 0);
    EXPECT_LT(outcome.printed, block.size());
}
