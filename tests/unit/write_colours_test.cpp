// Recording the colours into executables: copies of this test program (which carries Korvan's
// ColourBlock) and of the built programs get exactly the four colour bytes after the marker
// rewritten and start with them; condensed, missing, empty and odd entries; symbolic links; a
// program that is running while it is rewritten; the messages and where they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "korvan/write_colours.h"
#include "tests/unit/colour_block_scan.h"
#include "tests/unit/reconfig_test_support.h"

extern char** environ;

namespace {

using namespace korvan;
using namespace reconfig_test;
namespace fs = std::filesystem;

constexpr const char* ChildVariable = "PLATEN_WRITE_COLOURS_CHILD";

// A copy of this program started with ChildVariable set does one job and ends before the tests
// run: "colours" prints the four colours of its own ColourBlock as it starts, "hold" waits
// until its standard input ends (so that its file stays busy meanwhile).
const bool childRan = [] {
    const char* job = std::getenv(ChildVariable);
    if (job == nullptr) return false;
    toolkit::UseKorvanColourBlock();
    if (std::string_view(job) == "colours") {
        std::printf("%s\n", ColourText().c_str());
        std::fflush(stdout);
    } else {
        char c;
        while (::read(0, &c, 1) > 0) {
        }
    }
    std::_Exit(0);
}();

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A made-up executable of size bytes holding the marker and four colours at offset at.
std::string FakeImage(std::size_t size, std::size_t at) {
    std::string image(size, 'x');
    const std::string block = colour_block_test::MarkerFromPieces() + "\x02\x0E\x60\x70";
    image.replace(at, std::min(block.size(), size - at), block.substr(0, size - at));
    return image;
}

// The offsets at which two images differ (sizes must be equal).
std::vector<std::size_t> Differences(const std::string& before, const std::string& after) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) at.push_back(i);
    return at;
}

// Checks that after is before with exactly the four bytes after the first marker set to colours.
testing::AssertionResult RewrittenWith(const std::string& before, const std::string& after,
                                       const std::string& colours) {
    if (before.size() != after.size())
        return testing::AssertionFailure()
               << "size " << before.size() << " became " << after.size();
    const std::size_t marker = before.find(colour_block_test::MarkerFromPieces());
    if (marker == std::string::npos) return testing::AssertionFailure() << "no marker";
    const std::vector<std::size_t> expected = {marker + 7, marker + 8, marker + 9, marker + 10};
    if (Differences(before, after) != expected)
        return testing::AssertionFailure() << Differences(before, after).size()
                                           << " bytes differ, not the four after the marker";
    if (after.substr(marker + 7, 4) != colours)
        return testing::AssertionFailure() << "wrong colour bytes";
    return testing::AssertionSuccess();
}

struct Child {
    pid_t pid = -1;
    int input = -1;  // write end of its stdin (hold)
    int output = -1; // read end of its stdout
};

Child Spawn(const std::string& program, const char* job) {
    Child child;
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return child;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    ::posix_spawn_file_actions_addclose(&actions, in[1]);
    ::posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> env = {std::string(ChildVariable) + "=" + job};
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    const int spawned =
        ::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    child.input = in[1];
    child.output = out[0];
    if (spawned != 0) child.pid = -1;
    return child;
}

// The colours a program prints as it starts (ColourText form), or what went wrong.
std::string ColoursItStartsWith(const fs::path& program) {
    Child child = Spawn(program.string(), "colours");
    if (child.pid < 0) return "not started";
    ::close(child.input);
    std::string text;
    char chunk[256];
    for (ssize_t got; (got = ::read(child.output, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    ::close(child.output);
    ::waitpid(child.pid, nullptr, 0);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Waits (bounded) until the kernel counts the file as busy, that is the program has started.
bool BecomesBusy(const fs::path& program) {
    for (int i = 0; i < 1000; ++i) {
        const int fd = ::open(program.c_str(), O_WRONLY);
        if (fd < 0 && errno == ETXTBSY) return true;
        if (fd >= 0) ::close(fd);
        ::usleep(10000);
    }
    return false;
}

class WriteColoursTest : public ReconfigTest {
  protected:
    void SetUp() override {
        ReconfigTest::SetUp();
        SetColours(0x1E, 0x2F, 0x34, 0x4B);
        self = ReadFile(colour_block_test::SelfImage());
        ASSERT_EQ(colour_block_test::CountInFile(colour_block_test::SelfImage(),
                                                 colour_block_test::MarkerFromPieces()),
                  1);
    }
    // Runs WriteColours(record) and reads the one key it asks for at the end.
    void Record(bool record = true) {
        Type({Letter(' ')});
        WriteColours(buffer, record);
        EXPECT_TRUE(keys.empty());
    }
    fs::path CopyOfSelf(const std::string& name) {
        const fs::path path = fs::path(Dir()) / name;
        fs::create_directories(path.parent_path());
        fs::copy_file(colour_block_test::SelfImage(), path);
        return path;
    }
    // The message at (row, 15) without its trailing spaces.
    static std::string Message(int row) {
        std::string text = TextAt(row, 15, 55);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    static std::string Rewritten(const std::string& name) {
        return name + " successfully rewritten.";
    }
    static std::string Condensed(const std::string& name) {
        return "Found " + name + " but it appears to be condensed.";
    }
    static std::string NoPlace(const std::string& name) {
        return "Found " + name + " but can't find place in it.";
    }
    void ExpectContinueLine() {
        EXPECT_EQ(TextAt(20, 28, 26), "To continue, press any key");
        EXPECT_EQ(AttrAt(20, 28), toolkit::Highlight(0x1E));
    }

    std::string self; // this program's image
    const std::string colours = "\x1E\x2F\x34\x4B";
};

TEST_F(WriteColoursTest, EveryListedProgramGetsTheFourColoursAndStartsWithThem) {
    // Found under any case, and the extensionless program for a .EXE name.
    const std::string names[] = {"korvan", "VEDREL.EXE", "tarnwick.exe", "wispoke", "TALVERY.EXE"};
    for (const std::string& name : names)
        CopyOfSelf(name);
    CopyOfSelf("dobbrin"); // not in the list
    const auto mode = fs::status(Path("korvan")).permissions();
    Record();

    for (const std::string& name : names) {
        EXPECT_TRUE(RewrittenWith(self, ReadFile(Path(name)), colours)) << name;
        EXPECT_EQ(ColoursItStartsWith(Path(name)), "1E 2F 34 4B") << name;
    }
    EXPECT_EQ(ReadFile(Path("dobbrin")), self);
    EXPECT_EQ(fs::status(Path("korvan")).permissions(), mode);
    EXPECT_EQ(Message(8), Rewritten("KORVAN.EXE"));
    EXPECT_EQ(Message(10), Rewritten("VEDREL.EXE"));
    EXPECT_EQ(Message(12), Rewritten("TARNWICK.EXE"));
    EXPECT_EQ(Message(14), Rewritten("WISPOKE.EXE"));
    EXPECT_EQ(Message(16), Rewritten("TALVERY.EXE"));
    EXPECT_EQ(AttrAt(8, 15), 0x1E);
    ExpectContinueLine();
    EXPECT_EQ(TextAt(20, 13, 15), std::string(15, ' ')); // "<Esc> gets you out" cleared
    EXPECT_EQ(TextAt(3, 27, 29), " Korvan 2.96  Reconfiguration");
}

// The built programs, when this build folder has them: Korvan, Vedrel and Tarnwick are
// rewritten and start with the new colours; Dobbrin is not in the list and stays as it was.
TEST_F(WriteColoursTest, CopiesOfTheBuiltProgramsAreRewritten) {
    struct Program {
        const char* name;
        bool listed;
    };
    const Program programs[] = {
        {"korvan", true}, {"vedrel", true}, {"tarnwick", true}, {"dobbrin", false}};
    std::vector<const Program*> copied;
    for (const Program& program : programs) {
        const fs::path built = colour_block_test::BinFolder() / program.name;
        if (!fs::exists(built)) continue;
        fs::copy_file(built, Path(program.name));
        copied.push_back(&program);
    }
    if (copied.empty()) GTEST_SKIP() << "no program built in " << colour_block_test::BinFolder();
    Record();
    for (const Program* program : copied) {
        const std::string built = ReadFile(colour_block_test::BinFolder() / program->name);
        const std::string copy = ReadFile(Path(program->name));
        if (program->listed)
            EXPECT_TRUE(RewrittenWith(built, copy, colours)) << program->name;
        else
            EXPECT_EQ(copy, built) << program->name;
    }
}

TEST_F(WriteColoursTest, EntriesThatAreNotThereOrCannotBeRewritten) {
    struct File {
        const char* name;
        std::size_t size, markerAt;
    };
    struct Case {
        const char* what;
        std::vector<File> files;           // markerAt past size: no marker
        std::vector<std::string> messages; // rows 8, 10, ...
        std::vector<const char*> rewritten;
    };
    const std::size_t none = ~std::size_t{0};
    const Case cases[] = {
        {"condensed below the minimum",
         {{"KORVAN.EXE", 59999, 100}, {"talvery.exe", 14999, 100}},
         {Condensed("KORVAN.EXE"), Condensed("TALVERY.EXE")},
         {}},
        {"at the minimum",
         {{"korvan", 60000, 59989}, {"TALVERY.EXE", 15000, 0}, {"wispoke.exe", 50000, 100}},
         {Rewritten("KORVAN.EXE"), Rewritten("WISPOKE.EXE"), Rewritten("TALVERY.EXE")},
         {"korvan", "TALVERY.EXE", "wispoke.exe"}},
        {"no marker, or no room for the colours after it",
         {{"korvan", 70000, none}, {"vedrel", 40000, 39993}},
         {NoPlace("KORVAN.EXE"), NoPlace("VEDREL.EXE")},
         {}},
        {"missing and empty entries leave no gap",
         {{"korvan", 0, none}, {"tarnwick", 40000, 5}},
         {Rewritten("TARNWICK.EXE")},
         {"tarnwick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fs::path(Dir()) / std::to_string(&c - cases);
        fs::create_directory(dir);
        fs::current_path(dir);
        std::map<std::string, std::string> before;
        for (const File& f : c.files) {
            const std::string image =
                f.markerAt < f.size ? FakeImage(f.size, f.markerAt) : std::string(f.size, 'x');
            WriteFile(dir / f.name, image);
            before[f.name] = image;
        }
        platform::ResetTextMemory(25);
        Record();
        for (std::size_t i = 0; i < 5; ++i) {
            const std::string expected = i < c.messages.size() ? c.messages[i] : "";
            EXPECT_EQ(Message(8 + 2 * static_cast<int>(i)), expected);
        }
        for (const File& f : c.files) {
            const std::string after = ReadFile(dir / f.name);
            const bool rewritten =
                std::find_if(c.rewritten.begin(), c.rewritten.end(), [&](const char* n) {
                    return std::string(n) == f.name;
                }) != c.rewritten.end();
            if (rewritten)
                EXPECT_TRUE(RewrittenWith(before[f.name], after, colours)) << f.name;
            else
                EXPECT_EQ(after, before[f.name]) << f.name;
        }
        ExpectContinueLine();
    }
}

// A directory, a pipe and a dangling link under listed names are passed over like missing
// files; a link to a program is rewritten at its target and stays a link.
TEST_F(WriteColoursTest, OnlyRegularFilesAreRewrittenAndLinksStayLinks) {
    fs::create_directory(Path("korvan.exe"));
    ASSERT_EQ(::mkfifo(Path("vedrel").c_str(), 0600), 0);
    fs::create_symlink("nowhere", Path("TARNWICK.EXE"));
    CopyOfSelf("programs/wispoke-1.0");
    fs::create_symlink("programs/wispoke-1.0", Path("wispoke"));

    // Opening the pipe to ask its size would wait for a writer: should that ever happen, the
    // test gives it one after a while instead of hanging.
    std::future<void> recording = std::async(std::launch::async, [this] { Record(); });
    if (recording.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "WriteColours opened the pipe";
        const int fd = ::open(Path("vedrel").c_str(), O_WRONLY);
        recording.wait();
        ::close(fd);
    }
    EXPECT_EQ(Message(8), Rewritten("WISPOKE.EXE"));
    EXPECT_EQ(Message(10), "");
    EXPECT_TRUE(fs::is_symlink(Path("wispoke")));
    EXPECT_TRUE(RewrittenWith(self, ReadFile(Path("programs/wispoke-1.0")), colours));
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("programs")), {}), 1);
}

// Rewriting a program while it runs (as Korvan rewrites its own executable): the running copy
// keeps going, the file gets the new colours with its mode and size, directly or through a link.
TEST_F(WriteColoursTest, ARunningProgramIsRewritten) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "directly");
        const fs::path dir = fs::path(Dir()) / (throughLink ? "link" : "direct");
        fs::create_directory(dir);
        fs::current_path(dir);
        const fs::path program = dir / (throughLink ? "bin/korvan-2.96" : "korvan");
        fs::create_directories(program.parent_path());
        fs::copy_file(colour_block_test::SelfImage(), program);
        if (throughLink) fs::create_symlink("bin/korvan-2.96", dir / "korvan");
        const auto mode = fs::status(program).permissions();

        Child running = Spawn(program.string(), "hold");
        ASSERT_GT(running.pid, 0);
        ASSERT_TRUE(BecomesBusy(program));
        platform::ResetTextMemory(25);
        Record();
        EXPECT_EQ(Message(8), Rewritten("KORVAN.EXE"));
        EXPECT_EQ(::waitpid(running.pid, nullptr, WNOHANG), 0); // still running
        ::close(running.input);
        ::close(running.output);
        int status = -1;
        ::waitpid(running.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        EXPECT_TRUE(RewrittenWith(self, ReadFile(program), colours));
        EXPECT_EQ(fs::status(program).permissions(), mode);
        EXPECT_EQ(fs::is_symlink(dir / "korvan"), throughLink);
        EXPECT_EQ(std::distance(fs::directory_iterator(program.parent_path()), {}), 1);
        EXPECT_EQ(ColoursItStartsWith(dir / "korvan"), "1E 2F 34 4B");
    }
}

TEST_F(WriteColoursTest, WithoutRecordingNothingIsWritten) {
    CopyOfSelf("korvan");
    Record(false);
    EXPECT_EQ(ReadFile(Path("korvan")), self);
    EXPECT_EQ(TextAt(10, 20, 39), "Reconfiguration NOT written to the file");
    EXPECT_EQ(AttrAt(10, 20), 0x1E);
    EXPECT_EQ(AttrAt(10, 36), 0x2F);
    EXPECT_EQ(AttrAt(10, 39), 0x1E);
    EXPECT_EQ(Message(8), "");
    ExpectContinueLine();
}

TEST_F(WriteColoursTest, WithNoneOfTheFilesOnlyTheLastLineShows) {
    Record();
    for (int row = 5; row <= 19; ++row)
        EXPECT_EQ(TextAt(row, 11, 59), std::string(59, ' ')) << row;
    ExpectContinueLine();
}

TEST(ColourExecutables, TheListOfPrograms) {
    ASSERT_EQ(ColourExecutables.size(), 5u);
    const std::pair<std::string_view, std::int32_t> expected[] = {{"KORVAN.EXE", 60000},
                                                                  {"VEDREL.EXE", 40000},
                                                                  {"TARNWICK.EXE", 40000},
                                                                  {"WISPOKE.EXE", 50000},
                                                                  {"TALVERY.EXE", 15000}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ColourExecutables[i].name, expected[i].first);
        EXPECT_EQ(ColourExecutables[i].minimumSize, expected[i].second);
    }
    EXPECT_FALSE(childRan);
}

} // namespace
