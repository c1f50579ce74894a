#include "platform/device.h"
#include "platform/exit_chain.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform_temp_dir.h"

using namespace platform;

class DeviceTest : public PlatformTempDir {
  protected:
    void TearDown() override {
        for (const char* name : {"LPT1", "LPT2", "LPT3", "PRN", "COM1", "COM2", "COM3"}) {
            std::optional<DeviceId> id = DeviceFromName(name);
            (void)CloseDevice(*id);
            ::unsetenv((std::string("PLATEN_") + name).c_str());
        }
        PlatformTempDir::TearDown();
    }
};

TEST(DeviceNames, OnlyBareNamesAndColonFormsAreDevices) {
    struct Case {
        const char* name;
        std::optional<DeviceId> id;
    } cases[] = {
        {"LPT1", DeviceId::LPT1},  {"lpt3", DeviceId::LPT3},  {"PRN", DeviceId::PRN},
        {"prn:", DeviceId::PRN},   {"COM2:", DeviceId::COM2}, {"LPT4", std::nullopt},
        {"PRN.TXT", std::nullopt}, {"PRN::", std::nullopt},   {"", std::nullopt},
        {"C:\\PRN", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceFromName(c.name), c.id) << c.name;
    EXPECT_STREQ(DeviceLabel(DeviceId::COM3), "COM3");
}

TEST_F(DeviceTest, DefaultTargets) {
    EXPECT_EQ(DeviceTarget(DeviceId::COM1), "/dev/ttyS0");
    EXPECT_EQ(DeviceTarget(DeviceId::COM3), "/dev/ttyS2");
    std::string lpt1 = DeviceTarget(DeviceId::LPT1);
    EXPECT_TRUE(lpt1 == "/dev/lp0" || lpt1 == "/dev/usb/lp0") << lpt1;
    EXPECT_EQ(DeviceTarget(DeviceId::PRN), lpt1);
    ::setenv("PLATEN_LPT1", "|lp -o raw", 1);
    EXPECT_EQ(DeviceTarget(DeviceId::PRN), "|lp -o raw");
}

TEST_F(DeviceTest, FileTargetIsOpenedOnFirstUseAndAppendedTo) {
    Write("printer.out", "earlier job\r\n");
    ::setenv("PLATEN_LPT2", Path("printer.out").c_str(), 1);
    ::setenv("PLATEN_COM1", Path("serial.out").c_str(), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("serial.out"))); // nothing opened at start
    ASSERT_TRUE(WriteDevice(DeviceId::LPT2, "line one\r\n").Ok());
    ASSERT_TRUE(WriteDevice(DeviceId::LPT2, "line two\r\n").Ok());
    ASSERT_TRUE(CloseDevice(DeviceId::LPT2).Ok());
    EXPECT_EQ(Read("printer.out"), "earlier job\r\nline one\r\nline two\r\n");
    ASSERT_TRUE(OpenDevice(DeviceId::COM1).Ok());
    EXPECT_TRUE(std::filesystem::exists(Path("serial.out"))); // created when missing
    SetDeviceRaw(DeviceId::COM1);                             // nothing to do on a file
    ASSERT_TRUE(WriteDevice(DeviceId::COM1, "x\n").Ok());
    ASSERT_TRUE(CloseDevice(DeviceId::COM1).Ok());
    EXPECT_EQ(Read("serial.out"), "x\n");
}

TEST_F(DeviceTest, PrnWithoutTargetSharesLpt1) {
    ::setenv("PLATEN_LPT1", Path("lpt1.out").c_str(), 1);
    ASSERT_TRUE(WriteDevice(DeviceId::PRN, "via PRN ").Ok());
    ASSERT_TRUE(WriteDevice(DeviceId::LPT1, "via LPT1").Ok());
    ASSERT_TRUE(CloseDevice(DeviceId::PRN).Ok());
    EXPECT_EQ(Read("lpt1.out"), "via PRN via LPT1");
}

TEST_F(DeviceTest, MissingDeviceIsNotCreated) {
    ::setenv("PLATEN_LPT3", "/dev/platen-no-such-printer", 1);
    Status opened = OpenDevice(DeviceId::LPT3);
    EXPECT_FALSE(opened.Ok());
    EXPECT_EQ(opened.Error().sysErrno, ENOENT);
    EXPECT_FALSE(std::filesystem::exists("/dev/platen-no-such-printer"));
}

// The spooler gets one job with every byte when the program ends, not when it starts.
TEST_F(DeviceTest, PipeTargetClosedAtExitDeliversEverything) {
    ::setenv("PLATEN_PRN", ("|cat > " + Path("spooled.out")).c_str(), 1);
    std::string expected;
    for (int i = 0; i < 20000; ++i)
        expected += "printer line " + std::to_string(i) + "\r\n";
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        InstallExitChain();
        for (std::size_t at = 0; at < expected.size(); at += 1000)
            if (!WriteDevice(DeviceId::PRN, std::string_view(expected).substr(at, 1000)).Ok())
                ::_exit(2);
        std::exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string spooled = Read("spooled.out");
    EXPECT_EQ(spooled.size(), expected.size());
    EXPECT_TRUE(spooled == expected);
}

TEST_F(DeviceTest, PipeFailuresAreReported) {
    ::setenv("PLATEN_LPT1", "|exit 3", 1);
    ASSERT_TRUE(OpenDevice(DeviceId::LPT1).Ok());
    Status closed = CloseDevice(DeviceId::LPT1);
    EXPECT_FALSE(closed.Ok()); // the spooler failed
    EXPECT_EQ(closed.Error().code, DosError::DeviceFault);

    // A spooler that reads nothing: the writes fail with EPIPE and the program goes on.
    ::setenv("PLATEN_LPT1", "|true", 1);
    ASSERT_TRUE(OpenDevice(DeviceId::LPT1).Ok());
    std::string block(65536, 'p');
    Status written;
    for (int i = 0; i < 64 && written.Ok(); ++i)
        written = WriteDevice(DeviceId::LPT1, block);
    EXPECT_FALSE(written.Ok());
    EXPECT_EQ(written.Error().sysErrno, EPIPE);
    EXPECT_TRUE(CloseDevice(DeviceId::LPT1).Ok()); // true itself succeeded
}

TEST_F(DeviceTest, RawModeOnASerialLine) {
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios modes{};
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    modes.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &modes), 0);
    ::setenv("PLATEN_COM2", name, 1);
    ASSERT_TRUE(OpenDevice(DeviceId::COM2).Ok());
    SetDeviceRaw(DeviceId::COM2);
    ASSERT_EQ(::tcgetattr(slave, &modes), 0);
    EXPECT_EQ(modes.c_oflag & OPOST, 0u);
    ASSERT_TRUE(WriteDevice(DeviceId::COM2, "a\nb").Ok());
    char seen[8] = {};
    ssize_t got = ::read(master, seen, sizeof seen);
    EXPECT_EQ(std::string(seen, got > 0 ? std::size_t(got) : 0), "a\nb"); // no LF to CR LF
    ASSERT_TRUE(CloseDevice(DeviceId::COM2).Ok());
    ::close(slave);
    ::close(master);
}

namespace {

// Where a program is when the signal comes while its spooler reads nothing.
enum class SpoolerWait { InAWrite, InClose, InTheExitChain };

// Runs a child whose LPT1 is a spooler that never reads (it writes its pid to a file first),
// sends it SIGTERM once it waits, and gives how long the child took to end and how it ended.
struct SignalledEnd {
    int status = 0;
    bool endedInTime = false;
};
SignalledEnd TerminateWhileSpoolerIdles(const std::string& dir, SpoolerWait where) {
    const std::string pidFile = dir + "/spooler.pid";
    ::setenv("PLATEN_LPT1", ("|echo $$ > '" + pidFile + "'; exec sleep 30").c_str(), 1);
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        InstallExitChain();
        std::string block(where == SpoolerWait::InAWrite ? 1 << 20 : 100, 'x');
        (void)WriteDevice(DeviceId::LPT1, block);
        if (where == SpoolerWait::InClose) (void)CloseDevice(DeviceId::LPT1);
        std::exit(0);
    }
    SignalledEnd end;
    for (int i = 0; i < 500 && !std::filesystem::exists(pidFile); ++i)
        ::usleep(10'000);
    ::usleep(200'000); // the child reaches its wait
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) { // 3 s, where the spooler would take 30
        if (::waitpid(pid, &end.status, WNOHANG) == pid) {
            end.endedInTime = true;
            break;
        }
        ::usleep(10'000);
    }
    if (!end.endedInTime) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &end.status, 0);
    }
    std::ifstream in(pidFile);
    pid_t spooler = 0;
    if (in >> spooler && spooler > 0) ::kill(spooler, SIGKILL);
    return end;
}

} // namespace

// A signal ends the program at once: the exit chain closes the pipe and never waits for the
// spooler, wherever the program was waiting for it.
TEST_F(DeviceTest, SignalEndsTheProgramWhileTheSpoolerReadsNothing) {
    for (SpoolerWait where :
         {SpoolerWait::InAWrite, SpoolerWait::InClose, SpoolerWait::InTheExitChain}) {
        SignalledEnd end = TerminateWhileSpoolerIdles(Path(""), where);
        EXPECT_TRUE(end.endedInTime) << static_cast<int>(where);
        if (where == SpoolerWait::InTheExitChain) {
            // The chain holds the signal while it tidies up; the program then ends as it was.
            EXPECT_TRUE(WIFEXITED(end.status) || WIFSIGNALED(end.status));
        } else {
            EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGTERM)
                << static_cast<int>(where) << " status " << end.status;
        }
    }
}
