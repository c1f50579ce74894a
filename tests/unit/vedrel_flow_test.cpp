// The parts of Vedrel's flow that are pure: the command line, the usage text, the closing
// message's form, the contents lines and their numbers, and the output file's block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "vedrel/ask_file.h"
#include "vedrel/command_line.h"
#include "vedrel/contents.h"
#include "vedrel/file_lists.h"
#include "vedrel/final_message.h"
#include "vedrel/find_readable.h"
#include "vedrel/header_choice.h"
#include "vedrel/output_file.h"
#include "vedrel/usage.h"
#include "vedrel/vedrel_state.h"

namespace {

using namespace vedrel;

TEST(VedrelCommandLine, WordsInTheirPlaces) {
    struct Case {
        std::vector<std::string> params;
        std::string input, list, output, header;
        bool pending, batch, noInput;
    };
    const Case cases[] = {
        {{}, "", "", "", "", false, false, false},
        {{" ch1.txt "}, "CH1.TXT", "", "", "", false, false, false},
        {{"ch1.txt", "out.txt", "my"}, "CH1.TXT", "", "OUT.TXT", "MY.HDR", false, false, false},
        {{"ch1.txt", "out.txt", "default"},
         "CH1.TXT",
         "",
         "OUT.TXT",
         "DEFAULT",
         false,
         false,
         false},
        {{"ch1.txt", "out.txt", "none"}, "CH1.TXT", "", "OUT.TXT", "NONE.HDR", false, false, false},
        {{"ch1.txt", "out.txt", "my.h", "batchmode"},
         "CH1.TXT",
         "",
         "OUT.TXT",
         "MY.H",
         false,
         true,
         false},
        // BATCHMODE anywhere after the first word; words beyond the header are ignored.
        {{"ch1.txt", "xbatchmodex", "out.txt", "h", "extra"},
         "CH1.TXT",
         "",
         "OUT.TXT",
         "H.HDR",
         false,
         true,
         false},
        {{"$book.lst", "out"}, "", "BOOK.LST", "OUT", "", true, false, false},
        {{"Batchmode", "out"}, "", "", "", "", false, false, true},
        {{"a name with blanks.txt"}, "A NAME WITH BLANKS.TXT", "", "", "", false, false, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.params);
        SCOPED_TRACE(c.params.empty() ? std::string("(none)") : c.params[0]);
        EXPECT_EQ(line.InputName, c.input);
        EXPECT_EQ(line.ListName, c.list);
        EXPECT_EQ(line.OutputName, c.output);
        EXPECT_EQ(line.HeaderName, c.header);
        EXPECT_EQ(line.ListPending, c.pending);
        EXPECT_EQ(line.BatchMode, c.batch);
        EXPECT_EQ(line.NoInput, c.noInput);
    }
}

TEST(VedrelCommandLine, LongNamesAreHeldToTheirSizes) {
    const std::string longName(400, 'x');
    const CommandLine line = ParseCommandLine({"$" + longName, longName, longName});
    EXPECT_EQ(line.ListName.size(), 100u);
    EXPECT_EQ(line.OutputName.size(), 255u);
    EXPECT_EQ(line.HeaderName.size(), 255u);
}

TEST(VedrelUsage, LinesAndTheQuestionMark) {
    const std::string text = UsageText();
    EXPECT_EQ(text.substr(0, 15), "Vedrel 3.22\r\n\r\n");
    EXPECT_NE(text.find("\r\n    For a simple 1-line footer use: VEDREL filespec outfilespec "
                        "DEFAULT\r\n"),
              std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
    EXPECT_TRUE(WantsUsage({"a", "b/?c"}));
    EXPECT_FALSE(WantsUsage({"a", "?/"}));
}

TEST(VedrelFinalMessage, ShortMessagesAreRightAlignedIn23) {
    EXPECT_EQ(ClosingText("Done."), std::string(18, ' ') + "Done.");
    EXPECT_EQ(ClosingText(std::string(22, 'x')), " " + std::string(22, 'x'));
    EXPECT_EQ(ClosingText(std::string(23, 'x')), std::string(23, 'x'));
    EXPECT_EQ(ClosingText(std::string(90, 'x')), std::string(80, 'x'));
}

TEST(VedrelContents, DotLeadersStandInTheSameColumns) {
    const std::string a = ContentsLine("Introduction", 1, 63);
    const std::string b = ContentsLine("Methods and materials", 12, 63);
    EXPECT_EQ(a, "        Introduction . . . . . . . . . . . . . . . . . . . . . . . .  1");
    EXPECT_EQ(b, "        Methods and materials  . . . . . . . . . . . . . . . . . . . 12");
    EXPECT_EQ(a.size(), b.size());
    // A title longer than the width leaves the number right after it.
    EXPECT_EQ(ContentsLine(std::string(70, 't'), 3, 63),
              std::string(8, ' ') + std::string(70, 't') + " 3");
}

TEST(VedrelContents, NumbersWithOffsetsAndUnnumberedPages) {
    ResetVedrelState();
    EXPECT_EQ(ContentsPageNumber(7), 7);
    page.PageOffset = 2;
    EXPECT_EQ(ContentsPageNumber(3), 5);
    EXPECT_EQ(ContentsPageNumber(2), 1); // the offset is not below the stored number
    page.PageOffset = 0;
    page.UnnumberedPages = 1; // 0 - 1 wraps to 65535: never below a stored number
    EXPECT_EQ(ContentsPageNumber(4), 1);
    ResetVedrelState();
}

TEST(VedrelOutputFile, WritesOfAnySizeArriveInOrder) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vedrel_output_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string name = (dir / "out.txt").string();
    ASSERT_TRUE(CreateOutput(name));
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        OutputWrite(piece);
        expected += piece;
    }
    const std::string huge(OutputBlockSize * 2 + 5, 'z');
    OutputWrite(huge);
    expected += huge;
    OutputWrite("end");
    expected += "end";
    EXPECT_TRUE(CloseOutput());
    std::ifstream in(name, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(written == expected);
    EXPECT_TRUE(CloseOutput()); // closing again does nothing
    std::filesystem::remove_all(dir);
}

TEST(VedrelOutputFile, AFullDiskFailsTheOutput) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(CreateOutput("/dev/full"));
    OutputWrite(std::string(OutputBlockSize + 1, 'x'));
    EXPECT_TRUE(OutputFailed());
    EXPECT_FALSE(CloseOutput());
}

// A FIFO named as the input, a list line or a header file is refused at once: opening it to
// read would wait for a writer that never comes. A folder is refused as well.
TEST(VedrelNames, AFifoOrAFolderIsNoFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vedrel_fifo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder");
    const std::string fifo = (dir / "pipe.txt").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ResetVedrelState();
    for (const std::string& name : {fifo, (dir / "folder").string()}) {
        std::string input = name;
        EXPECT_FALSE(CheckFile(input, FileRole::Input)) << name;
        EXPECT_FALSE(AddFiles(name, -1)) << name;
        std::string header = name;
        FindHeader(header);
        EXPECT_EQ(header, "") << name;
    }
    EXPECT_TRUE(lists.Files.empty());
    ResetVedrelState();
    std::filesystem::remove_all(dir);
}

// Along the search (as named, the current folder, PATH), a folder or a FIFO of the name ends it
// unfound: the file of that name further along is never taken for it, and the FIFO is never
// opened (the open would wait for a writer).
TEST(VedrelNames, TheSearchStopsAtAFolderOrFifoOfTheName) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vedrel_search_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "lib");
    std::filesystem::create_directories(dir / "report.hdr");
    for (const char* name : {"lib/report.hdr", "lib/plain.hdr", "lib/book.lst"})
        std::ofstream(dir / name) << "{.H1L:x}\r\n";
    ASSERT_EQ(::mkfifo((dir / "book.lst").c_str(), 0600), 0);
    const std::filesystem::path before = std::filesystem::current_path();
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    std::filesystem::current_path(dir);
    ::setenv("PATH", (dir / "lib").c_str(), 1);
    ResetVedrelState();

    std::string name = "PLAIN.HDR";
    EXPECT_TRUE(FindReadable(name));
    EXPECT_NE(name.find("lib"), std::string::npos) << name;
    for (const char* stopped : {"REPORT.HDR", "other/REPORT.HDR", "BOOK.LST"}) {
        name = stopped;
        EXPECT_FALSE(FindReadable(name)) << stopped;
    }
    std::string list = "$BOOK.LST";
    EXPECT_FALSE(CheckFile(list, FileRole::Input));

    ::setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::current_path(before);
    ResetVedrelState();
    std::filesystem::remove_all(dir);
}

} // namespace
