// The output blocks on the way out: a signal's exit step writes the pages waiting in the blocks,
// also when it comes while the other output's write is under way (that output is left as its
// write leaves it), and the normal flush empties the blocks so nothing goes out twice. The signal
// case runs in a forked child whose odd output is a pipe nobody empties, so its write waits.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos_file.h"
#include "platform/exit_chain.h"
#include "tarnwick/closing.h"
#include "tarnwick/output_blocks.h"

namespace {

namespace fs = std::filesystem;

class TarnwickOutputBlocks : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarnwick-blocks-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool Page(int output, const std::string& page) {
        return tarnwick::WriteOutputPage(output, reinterpret_cast<const std::uint8_t*>(page.data()),
                                         page.size());
    }

    fs::path dir_;
};

TEST_F(TarnwickOutputBlocks, ASignalDuringOneOutputsWriteStillWritesTheOther) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const std::string evenName = (dir_ / "even").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        platform::InstallExitChain();
        platform::AddExitHandler(tarnwick::CloseOutputsAtExit);
        tarnwick::files.outputs[0].fd = pipeFds[1];
        platform::Result<platform::DosFile> even = platform::CreateFile(evenName, 1);
        if (!even) ::_exit(2);
        tarnwick::files.outputs[1] = std::move(even.Value());
        for (int page = 0; page < 3; ++page)
            if (!Page(2, std::string(999, 'e') + "\f")) ::_exit(3);
        // Larger than the block and than the pipe: written on its own, and it waits.
        (void)Page(1, std::string(200000, 'o'));
        ::_exit(4);
    }
    ::close(pipeFds[1]);
    char first = 0;
    ASSERT_EQ(::read(pipeFds[0], &first, 1), 1); // the odd write is under way
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    std::string wanted;
    for (int page = 0; page < 3; ++page)
        wanted += std::string(999, 'e') + "\f";
    const std::string even = Read("even");
    EXPECT_EQ(even.size(), wanted.size());
    EXPECT_TRUE(even == wanted);
}

TEST_F(TarnwickOutputBlocks, AFlushWritesEachPageOnceAndTheExitStepThenNothing) {
    for (int output = 1; output <= 2; ++output) {
        platform::Result<platform::DosFile> made =
            platform::CreateFile((dir_ / std::to_string(output)).string(), 1);
        ASSERT_TRUE(made);
        tarnwick::files.outputs[output - 1] = std::move(made.Value());
    }
    // 40 pages of 4000 bytes: more than two blocks' worth on output 1.
    std::string odd;
    for (int page = 0; page < 40; ++page) {
        const std::string text = std::string(3999, static_cast<char>('a' + page % 26)) + "\f";
        ASSERT_TRUE(Page(1, text));
        odd += text;
    }
    ASSERT_TRUE(Page(2, "even\f"));
    EXPECT_TRUE(tarnwick::FlushOutputBlocks());
    tarnwick::CloseOutputsAtExit(); // nothing left to write; closes both
    EXPECT_FALSE(tarnwick::files.outputs[0].IsOpen());
    EXPECT_FALSE(tarnwick::files.outputs[1].IsOpen());
    EXPECT_EQ(Read("1"), odd);
    EXPECT_EQ(Read("2"), "even\f");
}

} // namespace
