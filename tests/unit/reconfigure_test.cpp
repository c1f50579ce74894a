// One visit of Korvan's reconfiguration: Esc asks nothing, a filed listing alone asks nothing,
// a change asks whether to record it (Y or N only), and the answer records it or says it did not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "korvan/reconfigure.h"
#include "tests/unit/colour_block_scan.h"
#include "tests/unit/reconfig_test_support.h"

namespace {

using namespace korvan;
using namespace reconfig_test;
namespace fs = std::filesystem;

class ReconfigureTest : public ReconfigTest {
  protected:
    void SetUp() override {
        ReconfigTest::SetUp();
        fs::copy_file(colour_block_test::SelfImage(), Path("korvan"));
        image = Read("korvan");
        marker = image.find(colour_block_test::MarkerFromPieces());
        ASSERT_NE(marker, std::string::npos);
    }
    // One visit; keys must all be read.
    void Visit(bool monoRequested = false) {
        setup = true;
        mono = monoRequested;
        Reconfigure(buffer, setup, mono);
        EXPECT_FALSE(setup);
        EXPECT_FALSE(mono);
        EXPECT_TRUE(keys.empty()) << keys.size() << " keys left unread";
    }
    std::string RecordedColours() { return Read("korvan").substr(marker + 7, 4); }

    bool setup = false, mono = false;
    std::string image;
    std::size_t marker = 0;
};

TEST_F(ReconfigureTest, EscLeavesTheColoursAndAsksNothing) {
    Type({FKey(4), CtrlFKey(1), EscKey});
    Visit();
    EXPECT_EQ(ColourText(), "02 0E 60 70");
    EXPECT_EQ(Read("korvan"), image);
    EXPECT_EQ(toolkit::display.BlankLine.size(), 57u);
}

TEST_F(ReconfigureTest, FilingTheListingAloneAsksNothing) {
    Type({FKey(10), Letter('c'), EnterKey, EnterKey});
    Visit();
    EXPECT_TRUE(printerdata::printerData.CharMode);
    EXPECT_TRUE(fs::exists(Path("korvan.lst")));
    EXPECT_EQ(Read("korvan"), image);
}

TEST_F(ReconfigureTest, OnlyYOrNAnswersAndNRecordsNothing) {
    std::vector<std::string> question;
    onRead = [&] { question.push_back(TextAt(20, 23, 38)); };
    Type({FKey(4), EnterKey, Letter('x'), {0, 0x31}, Letter('\r'), Letter('N'), Letter(' ')});
    Visit();
    EXPECT_EQ(beeps, 3); // x, an extended key whose scan code reads as 1, Enter
    ASSERT_EQ(question.size(), 7u);
    EXPECT_EQ(question[2], "Record this setting permanently? (Y/N)");
    EXPECT_EQ(AttrAt(20, 23), 0x03);
    EXPECT_EQ(TextAt(10, 20, 39), "Reconfiguration NOT written to the file");
    EXPECT_EQ(TextAt(20, 28, 26), "To continue, press any key");
    EXPECT_EQ(Read("korvan"), image);
    EXPECT_EQ(ColourText(), "03 0E 60 70"); // kept in the running program
}

TEST_F(ReconfigureTest, TheQuestionShowsInPlainWithTheAnswersHighlighted) {
    SetColours(0x1E, 0x2F, 0x34, 0x4B);
    std::vector<std::uint8_t> attrs;
    onRead = [&] {
        attrs.push_back(AttrAt(20, 23));
        attrs.push_back(AttrAt(20, 56));
    };
    Type({CtrlFKey(2), EnterKey, Letter('n'), Letter(' ')});
    Visit();
    ASSERT_EQ(attrs.size(), 8u);
    // The third key is the answer (Emphasized became 0x3F); blinking is on.
    EXPECT_EQ(attrs[4], 0x1E);
    EXPECT_EQ(attrs[5], 0x9E);
}

TEST_F(ReconfigureTest, YRecordsTheColoursInTheExecutable) {
    Type({FKey(4), CtrlFKey(6), EnterKey, Letter('y'), Letter(' ')});
    Visit();
    EXPECT_EQ(RecordedColours(), "\x03\x0E\x70\x70");
    EXPECT_EQ(TextAt(8, 15, 34), "KORVAN.EXE successfully rewritten.");
}

TEST_F(ReconfigureTest, TheMonochromeRequestGoesStraightToTheQuestion) {
    Type({Letter('Y'), Letter(' ')});
    Visit(true);
    EXPECT_EQ(RecordedColours(), "\x07\x0F\x07\x70");
    EXPECT_EQ(ColourText(), "07 0F 07 70 mono");
}

} // namespace
