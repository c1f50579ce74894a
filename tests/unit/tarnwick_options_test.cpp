// Tarnwick's option words and file names: every option form, the numbers taken off a word, the
// limits that refuse a value, and the names made from a long or POSIX input name.
#include <gtest/gtest.h>

#include "tarnwick/options.h"
#include "tarnwick/split_settings.h"
#include "tarnwick/usage.h"

namespace {

using namespace tarnwick;

// Each call removes one number and its comma from the front of the word, skipping the option
// letter. An empty word gives -1. Four digits are accepted, as in "0009", but five are refused,
// and the rest of the word from that number on is handed back for the message.
TEST(TarnwickNextNumber, TakesNumbersOffTheFront) {
    std::string word = "M10,60,80", peculiar;
    EXPECT_EQ(NextNumber(word, peculiar), 10);
    EXPECT_EQ(NextNumber(word, peculiar), 60);
    EXPECT_EQ(NextNumber(word, peculiar), 80);
    EXPECT_EQ(NextNumber(word, peculiar), -1);
    EXPECT_EQ(word, "");
    word = "L0009x";
    EXPECT_EQ(NextNumber(word, peculiar), 9);
    EXPECT_EQ(word, "x");
    word = "M12345,6";
    EXPECT_EQ(NextNumber(word, peculiar), std::nullopt);
    EXPECT_EQ(peculiar, "12345,6");
}

// Applies the words in order to fresh settings and expects each to be accepted, which ParseOption
// reports with an empty optional.
SplitSettings Parsed(std::initializer_list<const char*> words) {
    SplitSettings s;
    for (const char* w : words)
        EXPECT_EQ(ParseOption(w, s), std::nullopt) << w;
    return s;
}

TEST(TarnwickParseOption, PageLength) {
    struct Case {
        const char* word;
        int length;
        bool selfPaged;
    };
    // A missing or zero length falls back to 66. The # sign turns on self-paging whether or not a
    // number follows, and it also works without the L.
    const Case cases[] = {
        {"/L60", 60, false}, {"/L#60", 60, true}, {"/L#", 66, true}, {"/L0", 66, false},
        {"-L63", 63, false}, {"/#50", 50, true},  {"/L", 66, false},
    };
    for (const Case& c : cases) {
        const SplitSettings s = Parsed({c.word});
        EXPECT_EQ(s.PageLength, c.length) << c.word;
        EXPECT_EQ(s.SelfPaged, c.selfPaged) << c.word;
    }
}

TEST(TarnwickParseOption, Margins) {
    // 10 + 60 = 70, so the paper is just wide enough. The 69 below is one too few.
    SplitSettings s = Parsed({"/M10,60,70"});
    EXPECT_TRUE(s.MarginsSet);
    EXPECT_EQ(s.LeftMargin, 10);
    EXPECT_EQ(s.TextWidth, 60);
    EXPECT_EQ(s.PaperWidth, 70);
    // Too narrow a paper, no paper width, margins beyond a byte: all three fall back to 0.
    for (const char* word : {"/M10,60,69", "/M10,60", "/M300,10,400", "/M0,10,400", "/M"}) {
        s = Parsed({word});
        EXPECT_FALSE(s.MarginsSet) << word;
        EXPECT_EQ(s.LeftMargin + s.TextWidth + s.PaperWidth, 0) << word;
    }
    s = Parsed({"/M10,60,85"});
    ApplyMargins(s);
    // The even margin is what remains of the paper: 85 - 10 - 60 = 15.
    EXPECT_EQ(s.EvenMargin, 15);
    EXPECT_TRUE(s.MarginsActive);
    EXPECT_EQ(s.MarginText[0], std::string(10, ' '));
    EXPECT_EQ(s.MarginText[1], std::string(15, ' '));
    // Here both margins come to 0, so there is nothing to insert and margins stay inactive.
    s = Parsed({"/M0,80,80"});
    ApplyMargins(s);
    EXPECT_FALSE(s.MarginsActive);
}

TEST(TarnwickParseOption, Reversal) {
    struct Case {
        const char* word;
        int h, f, d, width;
    };
    // A missing or zero divider gives 4, and missing headers, footers or width give 0. Six footers
    // are refused and become 0, while seven headers are accepted.
    const Case cases[] = {
        {"/R2,1,3", 2, 1, 3, 0}, {"/R7", 7, 0, 4, 0},         {"/R2,6", 2, 0, 4, 0},
        {"/R2,1,0", 2, 1, 4, 0}, {"/R2,1,3,64", 2, 1, 3, 64}, {"/R", 0, 0, 4, 0},
        {"-R0,2", 0, 2, 4, 0},
    };
    for (const Case& c : cases) {
        const SplitSettings s = Parsed({c.word});
        EXPECT_TRUE(s.ReversalSet) << c.word;
        EXPECT_EQ(s.HeadersToReverse, c.h) << c.word;
        EXPECT_EQ(s.FootersToReverse, c.f) << c.word;
        EXPECT_EQ(s.DividerWidth, c.d) << c.word;
        EXPECT_EQ(s.HeaderWidth, c.width) << c.word;
    }
}

TEST(TarnwickParseOption, FlagsAndOthers) {
    // "/X", "#" and "/" are accepted without a message and leave the page length at its starting
    // value of -1.
    const SplitSettings s = Parsed({"/N", "-A", "/X", "#", "/"});
    EXPECT_TRUE(s.NoSplit);
    EXPECT_TRUE(s.ReverseAll);
    EXPECT_EQ(s.PageLength, -1);
    SplitSettings t;
    const std::optional<ClosingLines> failure = ParseOption("/R2,12345", t);
    // The returned lines are the failure itself. The quoted text is the part of the word that
    // could not be read as a number, after the valid 2 was taken off.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->upper, "\"12345\" is a peculiar parameter");
    EXPECT_EQ(failure->lower, "");
    const ClosingLines bad = NotAParameter("L60");
    EXPECT_EQ(bad.lower, "L60 isn't a proper parameter");
    EXPECT_EQ(bad.upper, "Must start with \"/\" or \"-\"");
}

TEST(TarnwickBuildNames, EightThreeCutOnlyForTheOutputs) {
    struct Case {
        const char* name;
        bool noSplit;
        const char* input;
        const char* base;
        const char* odd;
    };
    // The input name keeps its path and full length in upper case. The base drops the path, ends
    // at the first dot and is cut to 8 characters, so "/tmp/a.b.c" gives "A". Blanks around the
    // name go, but one inside it stays. NoSplit only changes the first output's ending from ODD to
    // OUT.
    const Case cases[] = {
        {"C:\\DOCS\\LONGFILENAME.TEXT", false, "C:\\DOCS\\LONGFILENAME.TEXT", "LONGFILE",
         "LONGFILE.ODD"},
        {"docs/chapter1.txt", false, "DOCS/CHAPTER1.TXT", "CHAPTER1", "CHAPTER1.ODD"},
        {"  readme  ", true, "README", "README", "README.OUT"},
        {"/tmp/a.b.c", false, "/TMP/A.B.C", "A", "A.ODD"},
        {"My File.txt", false, "MY FILE.TXT", "MY FILE", "MY FILE.ODD"},
    };
    for (const Case& c : cases) {
        SplitSettings s;
        s.NoSplit = c.noSplit;
        BuildNames(c.name, s);
        EXPECT_EQ(s.InputName, c.input) << c.name;
        EXPECT_EQ(s.BaseName, c.base) << c.name;
        EXPECT_EQ(s.OddName, c.odd) << c.name;
        EXPECT_EQ(s.EvenName, std::string(c.base) + ".EVN") << c.name;
        EXPECT_EQ(s.OddName.find_first_of("/\\:"), std::string::npos) << "outputs stay here";
    }
    SplitSettings s;
    BuildNames("Notes.txt", s);
    // The upper-case form would miss the file where the file system distinguishes case.
    EXPECT_EQ(s.OpenName, "Notes.txt"); // opened under its real name
}

TEST(TarnwickUsage, AskedForAnywhereAndWordForWord) {
    // The "/?" is found even in the middle of a word, behind another option.
    EXPECT_TRUE(WantsUsage({"doc.txt", "/L60/?"}));
    EXPECT_FALSE(WantsUsage({"doc.txt", "/L60"}));
    const std::string text = UsageText();
    // The 17 characters are the 13 of the title line and two CR LF pairs.
    EXPECT_EQ(text.substr(0, 17), "Tarnwick 2.23\r\n\r\n");
    EXPECT_NE(text.find("\r\n     ignored & Tarnwick goes by form-feeds.  Default is 63.\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("  /N means \"No split.\"  It puts all the output into one file, "
                        "filespec.OUT.\r\n"),
              std::string::npos);
    // The last 68 characters are compared, so nothing may follow the closing line and its CR LF.
    EXPECT_EQ(text.substr(text.size() - 68),
              "     of evens), as might happen if you add or remove a blank page.\r\n");
}

} // namespace
