// Korvan's exit routines: the console lines and exit codes of the command line, and what the
// menu mode leaves in text memory (the warning row, the listing note, the banner, the closing
// of the output file). Whatever reads a key runs in a child without a controlling terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/console.h"
#include "platform/crt.h"
#include "platform/screen_output.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "printerdata/exit_routines.h"
#include "printerdata/program_state.h"
#include "toolkit/screen.h"

using namespace printerdata;
using ::testing::ExitedWithCode;

namespace {

void DropFrames(std::string_view) {}

class ExitRoutines : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("PLATEN_NOSOUND", "1", 1);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        platform::ResetVideo(platform::VideoAdapter::Ega, 25, 10);
        platform::UseScreenSink(DropFrames, 25, 80);
        toolkit::display = toolkit::DisplayState{};
        toolkit::InitDisplay();
        toolkit::SetupDisplay();
        program = ProgramState{};
        SetOutputFileHooks({});
    }
    static std::string Text(int row, int col, int length) {
        std::string s;
        for (int i = 0; i < length; ++i)
            s.push_back(static_cast<char>(Cell(row, col + i)[0]));
        return s;
    }
    static std::uint8_t Attr(int row, int col) { return Cell(row, col)[1]; }
    static std::array<std::uint8_t, 2> Cell(int row, int col) {
        std::array<std::uint8_t, 2> cell{};
        platform::LoadTextMemory(static_cast<std::size_t>(toolkit::CellOffset(row, col)),
                                 cell.data(), 2);
        return cell;
    }
    // The rows and the cursor, for a child's failure report.
    static void DumpScreen() {
        for (int row = 1; row <= 25; ++row)
            std::fprintf(stderr, "%2d|%s|\n", row, Text(row, 1, 80).c_str());
        std::fprintf(stderr, "cursor %d,%d\n", platform::CrtWhereX(), platform::CrtWhereY());
    }
    // Runs the routine with no controlling terminal, so a key read finds no keyboard.
    static void Detached() { ASSERT_NE(::setsid(), -1); }
};

const std::uint8_t frame = 0x60;     // the Frame attribute of the initial colours
const std::uint8_t highFrame = 0xE0; // ... and its highlight while bit 7 blinks

std::string CapturedStderr(void (*report)()) {
    ::testing::internal::CaptureStderr();
    report();
    return ::testing::internal::GetCapturedStderr();
}
std::string CapturedStdout(void (*report)()) {
    ::testing::internal::CaptureStdout();
    report();
    (void)platform::FlushStdOut();
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(ExitRoutines, FatalErrorOnTheCommandLine) {
    EXPECT_EQ(CapturedStderr([] { ReportFatalError("Can't find KORVAN.DAT"); }),
              "Error: Can't find KORVAN.DAT\r\n");
    program.ListingFiled = true;
    EXPECT_EQ(CapturedStderr([] { ReportFatalError("You have no data"); }),
              "Error: You have no data\r\nWhat data we got is filed in KORVAN.LST\r\n");
    EXPECT_EQ(CapturedStderr([] { ReportFatalError(std::string(100, 'x')); }),
              "Error: " + std::string(80, 'x') + "\r\nWhat data we got is filed in KORVAN.LST\r\n");
    program.Quiet = true;
    EXPECT_EQ(CapturedStderr([] { ReportFatalError("GIGO."); }), "");
}

TEST_F(ExitRoutines, FatalErrorEndsWithExitCodeOne) {
    EXPECT_EXIT(FatalError("GIGO."), ExitedWithCode(1), "^Error: GIGO\\.\r\n$");
    program.Quiet = true;
    EXPECT_EXIT(FatalError("GIGO."), ExitedWithCode(1), "^$");
}

TEST_F(ExitRoutines, NormalExitOnTheCommandLine) {
    EXPECT_EQ(CapturedStdout([] { ReportNormalExit(""); }), "That's it.\r\n");
    EXPECT_EQ(CapturedStdout([] { ReportNormalExit("Simon said QUIT."); }), "Simon said QUIT.\r\n");
    program.Quiet = true;
    EXPECT_EQ(CapturedStdout([] { ReportNormalExit(""); }), "");
    EXPECT_EXIT(NormalExit(""), ExitedWithCode(0), "^$");
}

TEST_F(ExitRoutines, ShowWarningCentresPrefixAndMessageTogether) {
    ShowWarning("Output file not properly closed.", 2, 'E');
    EXPECT_EQ(Text(2, 21, 39), "Error: Output file not properly closed.");
    EXPECT_EQ(Attr(2, 21), highFrame);
    EXPECT_EQ(Attr(2, 27), highFrame);
    EXPECT_EQ(Attr(2, 28), frame);
    EXPECT_EQ(Text(2, 1, 20), std::string(20, ' ')); // the row was cleared in Frame
    EXPECT_EQ(Attr(2, 1), frame);

    ShowWarning("Disk full", 3, 'W');
    EXPECT_EQ(Text(3, 31, 18), "Warning: Disk full");
    ShowWarning("Plain", 4, 'x');
    EXPECT_EQ(Text(4, 38, 5), "Plain");
    EXPECT_EQ(Attr(4, 38), frame);
    ShowWarning(std::string(80, 'm'), 5, 'E'); // too long to centre: from column 1
    EXPECT_EQ(Text(5, 1, 8), "Error: m");
    EXPECT_EQ(Text(4, 1, 3), "   "); // nothing spilled into the row above
}

TEST_F(ExitRoutines, ReportMess) {
    ReportMess();
    EXPECT_EQ(Text(22, 8, 63), " You have a mess.  If they let you, just ABORT & keep aborting.");
    EXPECT_EQ(Attr(22, 8), 0x0E);
    EXPECT_EQ(Attr(22, 49), toolkit::Highlight(0x0E));
    EXPECT_EQ(Attr(22, 54), 0x0E);
    EXPECT_EQ(platform::CrtWhereX(), 1);
    EXPECT_EQ(platform::CrtWhereY(), 23);
}

bool closedWell = true;
int closes = 0;
OutputFileHooks FileChannel(char (*drive)()) {
    OutputFileHooks hooks;
    hooks.IsFileOutput = [] { return true; };
    hooks.OutDrive = drive;
    hooks.FunctionKeyBar = [] { return std::string(" F1 Help  F2 DOS"); };
    hooks.CloseOutput = [] {
        ++closes;
        return closedWell;
    };
    return hooks;
}

TEST_F(ExitRoutines, CloseOutFileRestoresTheKeyBarAndReportsAFailedClose) {
    toolkit::ScreenBuffer buffer;
    ASSERT_TRUE(toolkit::AllocScreenBuffer(buffer));
    program.Screen = &buffer;
    SetOutputFileHooks(FileChannel([] { return 'C'; }));
    closes = 0;
    closedWell = true;
    bool notClosed = true;
    CloseOutFile(notClosed);
    EXPECT_FALSE(notClosed);
    EXPECT_EQ(closes, 1);
    const std::size_t at = static_cast<std::size_t>(toolkit::CellOffset(2, 2));
    EXPECT_EQ(buffer.bytes[at], ' ');
    EXPECT_EQ(buffer.bytes[at + 2], 'F');
    EXPECT_EQ(buffer.bytes[at + 1], frame);

    closedWell = false;
    CloseOutFile(notClosed);
    EXPECT_TRUE(notClosed);
    EXPECT_EQ(Text(2, 21, 39), "Error: Output file not properly closed.");
    toolkit::FreeScreenBuffer(buffer);
}

TEST_F(ExitRoutines, ADriveThatTakesNoWritesWarnsUntilTheKeyboardGivesUp) {
    SetOutputFileHooks(FileChannel([] { return 'Q'; })); // no such drive
    closedWell = true;
    closes = 0;
    EXPECT_EXIT(
        {
            Detached();
            bool notClosed = true;
            CloseOutFile(notClosed);
            const bool ok = Text(2, 4, 72) == "Warning: Trouble with disk drive.  Fix it & press "
                                              "a key or <Esc> to Quit" &&
                            !notClosed && closes == 1;
            std::_Exit(ok ? 0 : 3);
        },
        ExitedWithCode(0), "");
}

TEST_F(ExitRoutines, FatalErrorInTheMenu) {
    program.MenuMode = true;
    program.ListingFiled = true;
    SetOutputFileHooks(FileChannel([] { return 'C'; }));
    closedWell = true;
    closes = 0;
    toolkit::HideCursor(); // as the menu keeps it
    EXPECT_EXIT(
        {
            Detached();
            ReportFatalError("You have no data");
            // Clearing to the bottom from the hidden cursor scrolls the screen up one row.
            const bool ok = Text(1, 29, 23) == "Error: You have no data" &&
                            Text(23, 22, 39) == "What data we got is filed in KORVAN.LST" &&
                            Attr(23, 51) == highFrame && Attr(23, 50) == frame &&
                            Text(24, 3, 13) == " Korvan 2.96 " && Attr(24, 3) == frame &&
                            Text(21, 8, 4) == "    " && closes == 1 && platform::CrtWhereX() == 1 &&
                            platform::CrtWhereY() == 24;
            if (!ok) DumpScreen();
            std::_Exit(ok ? 0 : 3);
        },
        ExitedWithCode(0), "");
    // An output file that does not close says so in place of the error, and warns of the mess.
    closedWell = false;
    EXPECT_EXIT(
        {
            Detached();
            ReportFatalError("You have no data");
            const bool ok = Text(1, 21, 39) == "Error: Output file not properly closed." &&
                            Text(21, 8, 17) == " You have a mess." && closes == 1;
            if (!ok) DumpScreen();
            std::_Exit(ok ? 0 : 3);
        },
        ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            Detached();
            FatalError("Bad");
        },
        ExitedWithCode(1), "");
}

TEST_F(ExitRoutines, NormalExitInTheMenu) {
    program.MenuMode = true;
    ReportNormalExit("");
    // Leaving the screen for DOS scrolls the two bottom rows up a line; on 25 rows the closing
    // message is then written again on row 24, where the prompt takes over.
    EXPECT_EQ(Text(24, 36, 10), "That's it.");
    EXPECT_EQ(Attr(24, 36), frame);
    EXPECT_EQ(Text(25, 3, 13), std::string(13, ' '));
    EXPECT_EQ(Text(22, 8, 4), "    "); // no mess: the file output was not in use
    EXPECT_EQ(platform::CrtWhereX(), 1);
    EXPECT_EQ(platform::CrtWhereY(), 24);
}

} // namespace
