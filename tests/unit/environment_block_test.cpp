// Environment blocks in DOS layout: allocation with its header, room checks, removal, full
// blocks, name matching, and blocks whose list is not ended inside them.
#include "korvan/environment_block.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/memory.h"

namespace korvan {
namespace {

using namespace std::string_literals;

// A heap copy of size bytes holding the given strings ("A=1\0B=2\0"), freed at the end.
class Block {
  public:
    explicit Block(std::size_t size, const std::string& strings = {}) {
        AllocEnv(info_, size);
        if (info_.Seg != nullptr)
            std::memcpy(info_.Seg, strings.data(), std::min(size, strings.size()));
    }
    ~Block() { FreeEnv(info_); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    const EnvInfo& Info() const { return info_; }
    // The whole block, Size bytes.
    std::string Bytes() const { return {reinterpret_cast<const char*>(info_.Seg), info_.Size}; }

  private:
    EnvInfo info_;
};

std::string Zeros(std::size_t n) {
    return std::string(n, '\0');
}

class EnvironmentBlock : public testing::Test {
  protected:
    void TearDown() override {
        UseProcessEnvironment();
        ::unsetenv("PLATEN_HEAP");
    }
};

TEST_F(EnvironmentBlock, AllocEnvGivesAZeroedBlockWithItsHeaderBelow) {
    Block block(100);
    const EnvInfo& info = block.Info();
    ASSERT_NE(info.Seg, nullptr);
    EXPECT_EQ(info.Size, 100u);
    EXPECT_EQ(block.Bytes(), Zeros(100));
    const std::uint8_t* header = info.Seg - 16;
    EXPECT_EQ(header[0], 'M');
    EXPECT_EQ(header[1] | (header[2] << 8), ProgramSegmentPrefix);
    EXPECT_EQ(header[3] | (header[4] << 8), 7); // (100 + 15) div 16
    for (int i = 5; i < 16; ++i)
        EXPECT_EQ(header[i], 0) << i;
    // Header and strings lie inside the size + 31 bytes of the heap block.
    const auto* base = static_cast<const std::uint8_t*>(info.Block);
    EXPECT_GE(header, base);
    EXPECT_LE(info.Seg + info.Size, base + 100 + 31);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.Seg) % 16, 0u);
}

TEST_F(EnvironmentBlock, TheStringsStartAtTheFirstBoundaryWithAWholeParagraphBelow) {
    struct Case {
        std::uintptr_t address;
        std::size_t offset;
    };
    for (const Case c : {Case{0x1000, 16}, Case{0x1001, 31}, Case{0x1008, 24}, Case{0x100F, 17}}) {
        const std::size_t offset = EnvStartOffset(c.address);
        EXPECT_EQ(offset, c.offset) << c.address;
        EXPECT_EQ((c.address + offset) % 16, 0u);
        EXPECT_GE(offset, 16u); // the header paragraph fits below
        EXPECT_LE(offset, 31u); // size bytes fit above within size + 31
    }
}

TEST_F(EnvironmentBlock, AllocEnvNeedsSizePlus31BytesOfHeap) {
    ::setenv("PLATEN_HEAP", "131", 1);
    {
        Block fits(100);
        EXPECT_NE(fits.Info().Seg, nullptr);
        EXPECT_EQ(platform::LargestFreeBlock(), 0u);
    }
    EXPECT_EQ(platform::LargestFreeBlock(), 131u); // FreeEnv gave all of it back
    ::setenv("PLATEN_HEAP", "130", 1);
    Block tooBig(100);
    EXPECT_EQ(tooBig.Info().Seg, nullptr);
    EXPECT_EQ(tooBig.Info().Block, nullptr);
    EXPECT_EQ(tooBig.Info().Size, 0u);
}

TEST_F(EnvironmentBlock, TheProgramsOwnBlockIsReadThroughItsHeader) {
    InstallProgramEnvironment({"A=1", "BB=22"});
    EnvInfo info;
    ReadEnvInfo(info);
    ASSERT_NE(info.Seg, nullptr);
    EXPECT_EQ(info.Block, nullptr);
    EXPECT_EQ(info.Size, 16u); // 11 bytes in use, in whole paragraphs
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.Seg), 16), "A=1\0BB=22\0"s + Zeros(6));
    EXPECT_EQ(EnvUsed(info), 10u);
    EXPECT_EQ(EnvFree(info), 5u);

    InstallProgramEnvironment({"A=1"}, false);
    ReadEnvInfo(info);
    EXPECT_EQ(info.Seg, nullptr);
    EXPECT_EQ(info.Size, 0u);
    EXPECT_EQ(EnvFree(info), 0u);
}

TEST_F(EnvironmentBlock, ByDefaultTheBlockHoldsTheProcessEnvironment) {
    ::setenv("KORVAN_TEST_VAR", "here", 1);
    UseProcessEnvironment();
    EnvInfo info;
    ReadEnvInfo(info);
    EXPECT_EQ(GetEnvVar(info, "korvan_test_var"), "here");
    EXPECT_EQ(info.Size % 16, 0u);
    EXPECT_LT(EnvFree(info), 16u);
    ::unsetenv("KORVAN_TEST_VAR");
}

TEST_F(EnvironmentBlock, SetEnvSegMovesThePointerOnlyToABlock) {
    InstallProgramEnvironment({"A=1"});
    const EnvInfo own = EnvPointer();
    Block copy(64, "B=2\0"s);
    SetEnvSeg(copy.Info());
    EnvInfo info;
    ReadEnvInfo(info);
    EXPECT_EQ(info.Seg, copy.Info().Seg);
    EXPECT_EQ(info.Size, 64u);
    EXPECT_EQ(GetEnvVar(info, "B"), "2");
    SetEnvSeg(EnvInfo{}); // no Seg: nothing changes
    EXPECT_EQ(EnvPointer().Seg, copy.Info().Seg);
    SetEnvSeg(own);
    EXPECT_EQ(EnvPointer().Seg, own.Seg);
}

TEST_F(EnvironmentBlock, FindEnvVarMatchesTheUpperCasedNameAndItsEquals) {
    Block block(64, "PATHEXT=.X\0PATH=/bin\0lower=1\0LOWER=2\0=C:=x\0"s);
    const EnvInfo& info = block.Info();
    struct Case {
        std::string name, nameAfter;
        std::ptrdiff_t offset;
    };
    const Case cases[] = {
        {"path", "PATH=", 11},  // not PATHEXT, which only begins with the letters
        {"PATH=", "PATH=", 11}, // an "=" already there is not doubled
        {"pathext", "PATHEXT=", 0},
        {"lower", "LOWER=", 29}, // strings are compared as they are: "lower=" is not LOWER
        {"nothing", "NOTHING=", NoEnvVar},
        {"", "=", 37},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(FindEnvVar(info, name), c.offset) << c.name;
        EXPECT_EQ(name, c.nameAfter);
    }
    std::string name = "a";
    EXPECT_EQ(FindEnvVar(EnvInfo{}, name), NoEnvVar);
    EXPECT_EQ(name, "A=");
}

TEST_F(EnvironmentBlock, GetEnvVarGivesTheValueUpTo255Characters) {
    const std::string longValue(300, 'v');
    Block block(400, "EMPTY=\0LONG="s + longValue + "\0P=$p$g\0"s);
    const EnvInfo& info = block.Info();
    EXPECT_EQ(GetEnvVar(info, "p"), "$p$g");
    EXPECT_EQ(GetEnvVar(info, "EMPTY"), "");
    EXPECT_EQ(GetEnvVar(info, "LONG"), std::string(255, 'v'));
    EXPECT_EQ(GetEnvVar(info, "MISSING"), "");
    EXPECT_EQ(GetEnvVar(info, ""), "");
    EXPECT_EQ(GetEnvVar(EnvInfo{}, "P"), "");
}

TEST_F(EnvironmentBlock, SetEnvVarAddsReplacesAndRemoves) {
    Block block(32, "A=1\0BB=22\0C=3\0"s);
    const EnvInfo& info = block.Info();
    EXPECT_TRUE(SetEnvVar(info, "d", "4")); // a new name goes at the end, upper-cased
    EXPECT_EQ(block.Bytes(), "A=1\0BB=22\0C=3\0D=4\0"s + Zeros(14));
    EXPECT_TRUE(SetEnvVar(info, "BB", "x")); // a new value: the old string goes, the new at the end
    EXPECT_EQ(block.Bytes(), "A=1\0C=3\0D=4\0BB=x\0"s + Zeros(15));
    EXPECT_TRUE(SetEnvVar(info, "A", "")); // an empty value removes the variable
    EXPECT_EQ(block.Bytes(), "C=3\0D=4\0BB=x\0"s + Zeros(19));
    EXPECT_TRUE(SetEnvVar(info, "NONE", "")); // removing what is not there changes nothing
    EXPECT_EQ(block.Bytes(), "C=3\0D=4\0BB=x\0"s + Zeros(19));
    EXPECT_TRUE(SetEnvVar(info, "BB=", "yy")); // a name with its "=" is the same name
    EXPECT_EQ(block.Bytes(), "C=3\0D=4\0BB=yy\0"s + Zeros(18));

    EXPECT_TRUE(SetEnvVar(info, "E\0F"s, "5\0x"s)); // a 0 would end the string in the block
    EXPECT_EQ(block.Bytes(), "C=3\0D=4\0BB=yy\0E=5\0"s + Zeros(14));
    EXPECT_FALSE(SetEnvVar(info, "", "1"));
    EXPECT_FALSE(SetEnvVar(info, "\0A"s, "1"));
    EXPECT_FALSE(SetEnvVar(EnvInfo{}, "A", "1"));
}

TEST_F(EnvironmentBlock, SetEnvVarKeeps255CharactersOfAValue) {
    Block block(600);
    EXPECT_TRUE(SetEnvVar(block.Info(), "L", std::string(300, 'v')));
    EXPECT_EQ(EnvUsed(block.Info()), 2u + 255u + 1u);
    EXPECT_EQ(GetEnvVar(block.Info(), "L"), std::string(255, 'v'));
}

TEST_F(EnvironmentBlock, ANewNameNeedsRoomForItsStringAndTheFinalZero) {
    // 16 bytes: "A=1\0" uses 4; "B=" + value + 0 + the final 0 must fit in the other 12.
    {
        Block block(16, "A=1\0"s);
        EXPECT_TRUE(SetEnvVar(block.Info(), "B", std::string(8, 'x')));
        EXPECT_EQ(block.Bytes(), "A=1\0B=xxxxxxxx\0\0"s);
        EXPECT_EQ(EnvFree(block.Info()), 0u); // completely full
    }
    {
        Block block(16, "A=1\0"s);
        EXPECT_FALSE(SetEnvVar(block.Info(), "B", std::string(9, 'x')));
        EXPECT_EQ(block.Bytes(), "A=1\0"s + Zeros(12)); // nothing changed
    }
}

TEST_F(EnvironmentBlock, ANewValueMayUseTheRoomOfTheOldOne) {
    // "A=1\0B=xxxxxxxx\0\0" fills 16 bytes: B may grow by nothing, A may not grow at all.
    const std::string full = "A=1\0B=xxxxxxxx\0\0"s;
    {
        Block block(16, full);
        EXPECT_TRUE(SetEnvVar(block.Info(), "B", "yyyyyyyy"));
        EXPECT_EQ(block.Bytes(), "A=1\0B=yyyyyyyy\0\0"s);
        EXPECT_TRUE(SetEnvVar(block.Info(), "A", "2"));
        EXPECT_EQ(block.Bytes(), "B=yyyyyyyy\0A=2\0\0"s);
    }
    {
        Block block(16, full);
        EXPECT_FALSE(SetEnvVar(block.Info(), "B", "yyyyyyyyy"));
        EXPECT_FALSE(SetEnvVar(block.Info(), "A", "22"));
        EXPECT_FALSE(SetEnvVar(block.Info(), "C", "3"));
        EXPECT_EQ(block.Bytes(), full);                // nothing changed
        EXPECT_TRUE(SetEnvVar(block.Info(), "A", "")); // removing always fits
        EXPECT_EQ(block.Bytes(), "B=xxxxxxxx\0"s + Zeros(5));
    }
}

TEST_F(EnvironmentBlock, CopyEnvCopiesWhatFitsAndZeroesTheRest) {
    Block src(16, "A=1\0BB=22\0"s);
    {
        Block bigger(32, std::string(32, 'z'));
        CopyEnv(src.Info(), bigger.Info());
        EXPECT_EQ(bigger.Bytes(), "A=1\0BB=22\0"s + Zeros(22));
        EXPECT_EQ(GetEnvVar(bigger.Info(), "BB"), "22");
    }
    {
        Block smaller(8, std::string(8, 'z'));
        CopyEnv(src.Info(), smaller.Info()); // Size - 1 bytes, the last one 0
        EXPECT_EQ(smaller.Bytes(), "A=1\0BB=\0"s);
        EXPECT_EQ(EnvUsed(smaller.Info()), 4u); // the cut string has no final 0 after it
        EXPECT_EQ(GetEnvVar(smaller.Info(), "BB"), "");
    }
    {
        Block untouched(8, "Q=1\0"s);
        CopyEnv(EnvInfo{}, untouched.Info());
        EXPECT_EQ(untouched.Bytes(), "Q=1\0"s + Zeros(4));
    }
}

TEST_F(EnvironmentBlock, AListNotEndedInsideTheBlockEndsAtItsLastWholeString) {
    // No final 0: the last string, which runs to the end, is not part of the list; SetEnvVar
    // then leaves a well-formed list.
    Block block(12, "A=1\0BB=2222"s);
    const EnvInfo& info = block.Info();
    EXPECT_EQ(EnvUsed(info), 4u);
    EXPECT_EQ(EnvFree(info), 7u);
    EXPECT_EQ(GetEnvVar(info, "BB"), "");
    EXPECT_TRUE(SetEnvVar(info, "C", "3"));
    EXPECT_EQ(block.Bytes(), "A=1\0C=3\0"s + Zeros(4));
}

} // namespace
} // namespace korvan
