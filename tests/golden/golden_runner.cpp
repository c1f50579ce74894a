// Registers one test per case folder tests/golden/<program>/<case>/ (see README.md there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "golden_case.h"

namespace fs = std::filesystem;

namespace {

// The limit for one run of a case's program, not for the whole test session.
constexpr int TimeoutSeconds = 10;

// Only the exact value "1" switches updating on; unset, empty or "0" leaves the recordings alone.
bool Updating() {
    const char* update = std::getenv("UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

// The fallback is used only when the variable is unset; one set to an empty text stays empty.
std::string EnvOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

// A clean environment for the program, with the case's own KEY=VALUE lines added; the text
// ${WORKDIR} in a value stands for the case's working directory.
std::vector<std::string> CaseEnvironment(const fs::path& caseDir, const fs::path& workDir) {
    std::vector<std::string> env = {
        "PATH=" + EnvOr("PATH", "/usr/bin:/bin"),
        "HOME=" + EnvOr("HOME", "/"),
        "LANG=C",
        "TZ=UTC",
        "PLATEN_NOSOUND=1",
    };
    // Sanitizer options reach the program only when the test process has them itself.
    for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(passed)) env.push_back(std::string(passed) + "=" + value);
    for (std::string line : golden::FileLines(caseDir / "env")) {
        if (line.empty()) continue;
        // 10 is the length of "${WORKDIR}". Each search starts again at the front of the line, so
        // the loop ends only because the directory's path does not hold that text.
        for (std::size_t at; (at = line.find("${WORKDIR}")) != std::string::npos;)
            line.replace(at, 10, workDir.string());
        const std::string key = line.substr(0, line.find('='));
        // Earlier entries with the same key go first, so each key stays single and the case wins:
        // "LANG=fr" removes "LANG=C". A later line likewise replaces an earlier one.
        std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == key; });
        env.push_back(line);
    }
    return env;
}

// The case's arguments, with ${WORKDIR} standing for its working directory.
std::vector<std::string> CaseArguments(const fs::path& caseDir, const fs::path& workDir) {
    // One line is one argument, so an argument may hold blanks without quoting, and an empty line
    // passes an empty argument.
    std::vector<std::string> args = golden::FileLines(caseDir / "args");
    for (std::string& arg : args)
        for (std::size_t at; (at = arg.find("${WORKDIR}")) != std::string::npos;)
            arg.replace(at, 10, workDir.string());
    return args;
}

// The case's "setup" lines: "close N" closes descriptor N (0, 1 or 2) as the program starts,
// "stdout PATH" opens PATH as its standard output (so the recorded stdout stays empty),
// "hard-link NEW EXISTING" makes NEW a second name of the case's file EXISTING (git keeps no
// hard links).
golden::RunSetup CaseSetup(const fs::path& caseDir) {
    golden::RunSetup setup;
    for (const std::string& line : golden::FileLines(caseDir / "setup")) {
        const std::size_t blank = line.find(' ');
        // A line without a blank is all word, with an empty value.
        const std::string word = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        // The value must begin with a number, since std::stoi throws otherwise.
        if (word == "close") setup.closedDescriptors.push_back(std::stoi(value));
        else if (word == "stdout") setup.stdoutPath = value;
        else if (word == "hard-link") {
            // Split at the first blank, so only the existing name may hold blanks: "a b c" links
            // the new name "a" to "b c".
            const std::size_t split = value.find(' ');
            setup.hardLinks.emplace_back(value.substr(0, split),
                                         split == std::string::npos ? "" : value.substr(split + 1));
        }
        else if (!line.empty()) ADD_FAILURE() << caseDir << ": unknown setup line " << line;
    }
    return setup;
}

// One case folder as a test. It builds a fresh working directory from the folder, runs the program
// there, and compares first the streams and the exit status, then the files the run left behind.
class GoldenCase : public testing::Test {
  public:
    GoldenCase(fs::path program, fs::path caseDir) : program_(std::move(program)), caseDir_(std::move(caseDir)) {}

    void TestBody() override {
        // A failed ASSERT leaves TestBody at once, which suits the steps that later ones depend
        // on; the comparisons use EXPECT so that one run reports all their differences.
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the name of the new directory.
        std::string pattern = (fs::temp_directory_path() / "golden-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path workDir = pattern;
        const golden::RunSetup setup = CaseSetup(caseDir_);
        // Symbolic links stay links, so a case can hold a file under a second name.
        if (fs::exists(caseDir_ / "files"))
            fs::copy(caseDir_ / "files", workDir,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // The links come after the copy, because the existing file must already be in workDir.
        for (const auto& [name, existing] : setup.hardLinks) {
            std::error_code failed;
            fs::create_hard_link(workDir / existing, workDir / name, failed);
            ASSERT_FALSE(failed) << caseDir_ << ": hard-link " << name << " " << existing << ": "
                                 << failed.message();
        }

        // Without a stdin file the program meets the end of its input at the first read.
        const fs::path stdinPath = fs::exists(caseDir_ / "stdin") ? caseDir_ / "stdin" : fs::path("/dev/null");
        const golden::RunResult run =
            golden::RunProgram(program_, CaseArguments(caseDir_, workDir), workDir, stdinPath,
                               CaseEnvironment(caseDir_, workDir), TimeoutSeconds, setup);
        EXPECT_FALSE(run.timedOut) << "killed after " << TimeoutSeconds << " s";

        // The recordings are written before the comparisons read them back, so an updating run
        // compares the output with itself.
        if (Updating()) {
            golden::WriteAll(caseDir_ / "stdout", run.out);
            golden::WriteAll(caseDir_ / "stderr", run.err);
            golden::WriteAll(caseDir_ / "status", run.status);
        }
        Compare("stdout", golden::ReadAll(caseDir_ / "stdout"), run.out);
        Compare("stderr", golden::ReadAll(caseDir_ / "stderr"), run.err);
        Compare("status", golden::ReadAll(caseDir_ / "status"), run.status);

        if (fs::exists(caseDir_ / "expect")) {
            // The files under "expect" decide what is compared. Another file made by the run is
            // not noticed here; "absent" is the place to name one that must not exist.
            for (const auto& entry : fs::recursive_directory_iterator(caseDir_ / "expect")) {
                if (!entry.is_regular_file()) continue;
                // The path below "expect" is looked up again below workDir, so files in subfolders
                // are compared too.
                const fs::path relative = fs::relative(entry.path(), caseDir_ / "expect");
                const fs::path produced = workDir / relative;
                if (!fs::exists(produced)) {
                    ADD_FAILURE() << relative << " was not made";
                    continue;
                }
                const std::string actual = golden::ReadAll(produced);
                // Updating refreshes only files already under "expect". To cover a new output,
                // first put a file of that name there, even an empty one.
                if (Updating()) golden::WriteAll(entry.path(), actual);
                Compare(relative.string(), golden::ReadAll(entry.path()), actual);
            }
        }
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // being there.
        for (const std::string& name : golden::FileLines(caseDir_ / "absent"))
            if (!name.empty() && fs::symlink_status(workDir / name).type() != fs::file_type::not_found)
                ADD_FAILURE() << caseDir_.string() << ": " << name << " should not be there";
        fs::remove_all(workDir);
    }

  private:
    // An empty difference means equal, so the report is printed only for texts that differ.
    void Compare(const std::string& what, const std::string& expected, const std::string& actual) {
        const std::string difference = golden::DescribeDifference(expected, actual);
        EXPECT_TRUE(difference.empty()) << caseDir_.string() << ": " << what << " differs\n" << difference;
    }

    fs::path program_;
    fs::path caseDir_;
};

void RegisterCases() {
    // GOLDEN_DIR and PROGRAM_DIR must be defined by the build. The first holds the case folders,
    // the second the programs, and a folder directly under the first has the name of its program.
    const fs::path root = GOLDEN_DIR;
    std::vector<fs::path> programs;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) programs.push_back(entry.path());
    // A directory is listed in no fixed order; sorting here and for the cases keeps the order of
    // the tests the same everywhere.
    std::sort(programs.begin(), programs.end());
    for (const fs::path& programDir : programs) {
        std::vector<fs::path> cases;
        for (const auto& entry : fs::directory_iterator(programDir))
            if (entry.is_directory()) cases.push_back(entry.path());
        std::sort(cases.begin(), cases.end());
        const std::string program = programDir.filename().string();
        for (const fs::path& caseDir : cases) {
            const fs::path binary = fs::path(PROGRAM_DIR) / program;
            // The program's name becomes the suite and the case folder's name the test, so a
            // filter such as program.case picks one. The lambda copies both paths because it is
            // called after this loop has ended, and GoogleTest deletes the object it returns.
            testing::RegisterTest(program.c_str(), caseDir.filename().string().c_str(), nullptr, nullptr,
                                  __FILE__, __LINE__,
                                  [=]() -> testing::Test* { return new GoldenCase(binary, caseDir); });
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // GoogleTest takes its own flags out of argv first. The cases must be registered before
    // RUN_ALL_TESTS, which runs only the tests it knows by then.
    testing::InitGoogleTest(&argc, argv);
    RegisterCases();
    return RUN_ALL_TESTS();
}
