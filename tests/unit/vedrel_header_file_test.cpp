// Header definition files: segment and line directives, page settings, the "{.U" lines, block
// headers, the identity file, the header model's line counts and default footer, and files of
// any content.
#include "vedrel/header_file.h"
#include "vedrel/header_model.h"

#include <gtest/gtest.h>

#include <string>

#include "vedrel_text_support.h"

using namespace vedrel;
using namespace vedrel_test;

namespace {

using HeaderFile = VedrelText;

// Variant 0 is the first page and variant 1 the pages after it; the first definition of a segment
// fills both. The "#" in the text is stored as the page number marker, and words outside the
// braces are ignored.
TEST_F(HeaderFile, SegmentsOfTheFirstDefinitionHoldForEveryPage) {
    ReadHeader("Chapter heading {.H1L:Chapter}{.H1R:#}\r\n");
    for (int variant : {0, 1}) {
        EXPECT_EQ(Segment(HeaderBlock, variant, 1, LeftSegment), "Chapter");
        EXPECT_EQ(Segment(HeaderBlock, variant, 1, CentreSegment), "");
        EXPECT_EQ(Segment(HeaderBlock, variant, 1, RightSegment), Marker);
    }
    EXPECT_EQ(CountLines(HeaderBlock, 0), 1);
    EXPECT_EQ(CountLines(FooterBlock, 0), 0);
}

// Once a segment is defined, a further definition writes variant 1 only, and the last one wins:
// "Last" replaces "Notes, continued" there while the first page keeps "Notes".
TEST_F(HeaderFile, ARepeatedDefinitionChangesThePagesAfterTheFirst) {
    ReadHeader("{.H1C:Notes}\r\nfree text\r\n{.H1C:Notes, continued}{.H1C:Last}\r\n");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, CentreSegment), "Notes");
    EXPECT_EQ(Segment(HeaderBlock, 1, 1, CentreSegment), "Last");
}

// An N directive on a line still blank on the first page marks its segments Empty there and leaves
// variant 1 undefined. If the first page already has text on that line, the text stays and variant
// 1 is emptied instead.
TEST_F(HeaderFile, LineBlankingHitsTheFirstPageOnlyWhileItIsBlankThere) {
    ReadHeader("{.H2N:}");
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Segment(HeaderBlock, 0, 2, s), Empty);
        EXPECT_EQ(Segment(HeaderBlock, 1, 2, s), "");
    }
    ResetVedrelState();
    ReadHeader("{.F2L:Left}{.F2N:}");
    EXPECT_EQ(Segment(FooterBlock, 0, 2, LeftSegment), "Left");
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(Segment(FooterBlock, 1, 2, s), Empty);
    EXPECT_EQ(CountLines(FooterBlock, 0), 2);
    EXPECT_EQ(CountLines(FooterBlock, 1), 0);
}

// Without a line number, N covers every line of its own block in both variants at once, unlike the
// numbered form. The other block is left alone.
TEST_F(HeaderFile, NMakesTheWholeBlockDefinedEmpty) {
    ReadHeader("{.H3L:x}{.FN}");
    for (int variant : {0, 1})
        for (int n = 1; n <= LinesPerVariant; ++n)
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(Segment(FooterBlock, variant, n, s), Empty);
    EXPECT_EQ(Segment(HeaderBlock, 0, 3, LeftSegment), "x");
}

TEST_F(HeaderFile, LineNumbersAboveFiveCountAsFiveAndOtherLettersAreIgnored) {
    ReadHeader("{.H9R:nine}{.H0L:zero}{.H1X:bad}{.H1l:lower}{.Hx1L:}{.H1}");
    EXPECT_EQ(Segment(HeaderBlock, 0, 5, RightSegment), "nine");
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(LineIsBlank(Line(HeaderBlock, 0, n))) << n;
    // One separator character is skipped whatever it is; an empty text is defined empty.
    ResetVedrelState();
    ReadHeader("{.H1L Spaced}{.H1C}{.H1R=}");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, LeftSegment), "Spaced");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, CentreSegment), Empty);
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, RightSegment), Empty);
}

TEST_F(HeaderFile, DirectivesAreTakenLeftToRightUpToTheBraceOrTheLineEnd) {
    // An unclosed brace runs to the end of the line; a directive is cut to 80 characters.
    const std::string longText(120, 'x');
    ReadHeader("{.H1L:a} and {.F1R:b} {.H1C:c\r\n{.H2L:" + longText + "}\r\n");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, LeftSegment), "a");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, CentreSegment), "c");
    EXPECT_EQ(Segment(FooterBlock, 0, 1, RightSegment), "b");
    // The 80 characters are counted after the block letter: "2L:" takes 3 of them, which leaves 77
    // for the text.
    EXPECT_EQ(Segment(HeaderBlock, 0, 2, LeftSegment), std::string(77, 'x'));
}

// Expected page settings after reading the text. The numeric fields share one type, so values
// given in the wrong order in the table would still compile.
struct SettingCase {
    const char* text;
    std::int16_t pageLength, textWidth, paperWidth, leftMargin, tabWidth;
    bool marginsSet;
};

// A refused number leaves the setting as it was: 32768 does not fit 16 signed bits, so the length
// stays 63, while 32767 is taken. Letters after the digits do no harm, as in "60lines". W sets
// text and paper width together, but not once M has set margins: after "M10,60" a "W70" leaves the
// text at 60.
TEST_F(HeaderFile, PageSettingsChangeOnlyForCleanNumbersAboveZero) {
    const SettingCase cases[] = {
        {"{.HPL70}", 70, 79, 79, 0, 8, false},
        {"{.FP 55 }", 55, 79, 79, 0, 8, false},
        {"{.HP0}{.HP-3}{.HPabc}{.HP}", 63, 79, 79, 0, 8, false},
        {"{.HP32768}{.HP1234567890123456789012345}", 63, 79, 79, 0, 8, false},
        {"{.HP32767}", 32767, 79, 79, 0, 8, false},
        {"{.HP60lines}", 60, 79, 79, 0, 8, false},
        {"{.HT4}", 63, 79, 79, 0, 4, false},
        {"{.HW70}", 63, 70, 70, 0, 8, false},
        {"{.FM10,60}{.FW70}", 63, 60, 80, 10, 8, true},
        {"{.FM 5; 70 / 90}", 63, 70, 90, 5, 8, true},
        {"{.FM12}", 63, 79, 79, 12, 8, true},
        {"{.FM}{.FW66}", 63, 66, 66, 0, 8, false},
        {"{.Hpl70}{.Ht4}{.Hw50}", 63, 79, 79, 0, 8, false},
    };
    for (const SettingCase& c : cases) {
        // The settings are global: without the reset, the 70 of the first case would still stand
        // in those that expect the default 63.
        ResetVedrelState();
        ReadHeader(c.text);
        EXPECT_EQ(page.PageLength, c.pageLength) << c.text;
        EXPECT_EQ(page.TextWidth, c.textWidth) << c.text;
        EXPECT_EQ(page.PaperWidth, c.paperWidth) << c.text;
        EXPECT_EQ(page.LeftMargin, c.leftMargin) << c.text;
        EXPECT_EQ(page.TabWidth, c.tabWidth) << c.text;
        EXPECT_EQ(page.MarginsSet, c.marginsSet) << c.text;
    }
}

// The offset is what gets added to the physical page, so "Pg5" stores 5 - 1 = 4 and page 1 prints
// as 5. A bare "Pg" sets it back to 0. A blank before the digits is accepted by UP but not by Pg.
// For 65537 the result, 65536, wraps to 0.
TEST_F(HeaderFile, PageNumberingDirectives) {
    struct Case {
        const char* text;
        std::uint16_t offset, unnumbered;
        bool alternate;
    } const cases[] = {
        {"{.HPg5}", 4, 0, false},
        {"{.HPg0}", 0, 0, false},
        {"{.HPg5}{.HPg}", 0, 0, false},
        {"{.HPg 5}", 0, 0, false},
        {"{.HUP2}", 0, 2, false},
        {"{.HUP 3}", 0, 3, false},
        {"{.HUP}{.HUPx}", 0, 0, false},
        {"{.FA}", 0, 0, true},
        {"{.HPg65537}", 0, 0, false},
        {"{.HPg99999999999999}", 58366, 0, false}, // ten digits taken: 9999999999 - 1, as 16 bits
    };
    for (const Case& c : cases) {
        ResetVedrelState();
        ReadHeader(c.text);
        EXPECT_EQ(page.PageOffset, c.offset) << c.text;
        EXPECT_EQ(page.UnnumberedPages, c.unnumbered) << c.text;
        EXPECT_EQ(page.Alternate, c.alternate) << c.text;
    }
}

TEST_F(HeaderFile, BlankAfterListsReplaceTheTable) {
    ReadHeader("{.HBPA3,4}");
    EXPECT_EQ(page.BlankAfter, (std::vector<std::uint16_t>{3, 4}));
    EXPECT_EQ(page.BlankAfterLargest, 4);

    // The list ends at the first other character; a number beyond 16 bits is skipped.
    ReadHeader("{.HBPA12;;5,99999,7 8}");
    // No reset comes between the two reads, so the missing 3 and 4 show that a new list replaces
    // the old one. Commas and semicolons both separate, and empty entries are passed over.
    EXPECT_EQ(page.BlankAfter, (std::vector<std::uint16_t>{12, 5, 7}));
    EXPECT_EQ(page.BlankAfterLargest, 12);

    // A directive holds 80 characters: "1," 60 times keeps 39 numbers.
    std::string list;
    for (int n = 0; n < 60; ++n)
        list += "1,";
    // Passed without the block letter, which goes in as the second argument. Of the 80 characters
    // "BPA" takes 3; the other 77 hold 38 pairs of "1," and a last "1", which makes 39 numbers.
    ApplyDirective("BPA" + list, FooterBlock);
    EXPECT_EQ(page.BlankAfter.size(), 39u);

    ReadHeader("{.HBPA}");
    EXPECT_TRUE(page.BlankAfter.empty());
    EXPECT_EQ(page.BlankAfterLargest, 0);
}

TEST_F(HeaderFile, UserStringLinesAreReadAsTheNextLine) {
    options.FirstFile = true;
    answers = {"{.H1L:typed}", "{.F1C:second}"};
    // The bracketed text becomes the prompt and the quoted text the default; a bare "{.U}" gets
    // the stock prompt. An answer is read as a header line before the next line of the file.
    ReadHeader("{.U [Your heading] \"Draft\"}\r\n{.U}\r\n{.H1R:r}");
    // Has to stop the test on a mismatch, because asked[0] and asked[1] are read below.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Label, "Enter string: ");
    EXPECT_EQ(asked[0].Prompt, "Your heading");
    EXPECT_EQ(asked[0].Default, "Draft");
    EXPECT_EQ(asked[1].Prompt, "This string will be the equivalent of a line in the HDR file.");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, LeftSegment), "typed");
    EXPECT_EQ(Segment(FooterBlock, 0, 1, CentreSegment), "second");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, RightSegment), "r");
    EXPECT_EQ(subst.PendingLine, "");
}

TEST_F(HeaderFile, UserStringLinesTakeTheirDefaultsInBatchModeAndFeedTheLaterFilesOfAList) {
    options.BatchMode = true;
    options.ListPending = true;
    // The default is itself a directive, and the brace inside the quotes does not end it. The
    // second "{.U}" on the same line adds no collected answer.
    ReadHeader("{.U \"{.H1L:first}\"}{.U}\r\n");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, LeftSegment), "first");
    EXPECT_EQ(subst.CollectedAnswers, (std::vector<std::string>{"{.H1L:first}"}));

    // A later file of the list: the collected answer comes back without a question.
    options.FirstFile = false;
    // With batch mode off, a missing collected answer would show up as a question. Clearing the
    // model makes sure that "first" comes from the replayed answer and not from the earlier read.
    options.BatchMode = false;
    ClearHeaderModel();
    ReadHeader("{.U [no default]}\r\n");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, LeftSegment), "first");
}

TEST_F(HeaderFile, ABlockHeaderIsLoadedAndStopsEveryLaterDirective) {
    Write("block.txt", "Name:\r\nDate:\r\n");
    ReadHeader("{.H1L:a}{.H@ block . txt}{.H1L:b}{.HPL20}\r\n{.F1C:c}");
    EXPECT_EQ(page.BlockHeader, (std::vector<std::string>{"Name:", "Date:"}));
    EXPECT_TRUE(page.BlockHeaderLoaded);
    EXPECT_TRUE(page.BlockHeaderEveryPage);
    // Variant 1 is the one to look at: had "{.H1L:b}" been applied after the block header, it
    // would have changed the later pages to "b" and left the first page alone.
    EXPECT_EQ(Segment(HeaderBlock, 1, 1, LeftSegment), "a");
    EXPECT_EQ(page.PageLength, 63);
    EXPECT_TRUE(LineIsBlank(Line(FooterBlock, 0, 1)));

    // Read again for a later file: nothing at all is applied.
    ClearHeaderModel();
    // BlockHeaderLoaded survives ClearHeaderModel, so even the directive standing before the "@"
    // is skipped now, and the block's lines are not added a second time.
    ReadHeader("{.H1L:a}{.H@block.txt}");
    EXPECT_TRUE(LineIsBlank(Line(HeaderBlock, 0, 1)));
    EXPECT_EQ(page.BlockHeader.size(), 2u);
}

TEST_F(HeaderFile, ADoubleAtShowsTheBlockHeaderAfterTheFirstPageOnly) {
    Write("empty.txt", "");
    ReadHeader("{.H@@empty.txt}");
    EXPECT_FALSE(page.BlockHeaderEveryPage);
    // The first line is read even from an empty file.
    EXPECT_EQ(page.BlockHeader, (std::vector<std::string>{""}));
}

// Blanks are dropped from the name before the search, so the message shows the squeezed form, with
// the backslash kept as typed. A name of blanks alone counts as no name.
TEST_F(HeaderFile, BlockHeaderFailuresAreFatal) {
    struct Case {
        const char* text;
        const char* message;
    } const cases[] = {
        {"{.H@missing.txt}", "Can't find missing.txt."},
        {"{.H@ sub\\missing .txt}", "Can't find sub\\missing.txt."},
        {"{.H@}", "Need name for Block Header file."},
        {"{.F@@   }", "Need name for Block Header file."},
        {"{.H@/dev/null}", "Can't open /dev/null,"}, // found, but no file to read lines from
    };
    for (const Case& c : cases) {
        ResetVedrelState();
        try {
            ReadHeader(c.text);
            // Reached only if nothing was thrown; without it a directive that is quietly accepted
            // would pass.
            ADD_FAILURE() << c.text << ": no fatal message";
        } catch (const FatalStop& stop) {
            EXPECT_EQ(stop.message, c.message) << c.text;
        }
    }
}

TEST_F(HeaderFile, BlockHeaderNamesAreReadWithoutApplyingAnything) {
    // Every "@" and "@@" name of the file, in header or footer directives, spaces dropped; a
    // directive without a name, or of another kind, names nothing.
    Write("block.hdr", "{.H1L:Title}{.H@ form head.txt}\r\n"
                       "text {.F@@sub/foot.txt} and {.H@}{.HPL20}\r\n"
                       "{.U[asked only when applied]}{.F@last.txt\r\n");
    // Unlike applying the file, collecting names goes on past the first block header, and "{.H@}"
    // is skipped instead of being fatal. The names come in file order, and an unclosed brace still
    // gives its name.
    EXPECT_EQ(BlockHeaderNames("BLOCK.HDR"),
              (std::vector<std::string>{"formhead.txt", "sub/foot.txt", "last.txt"}));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(page.BlockHeaderLoaded);
    EXPECT_EQ(page.PageLength, 63);
    EXPECT_TRUE(BlockHeaderNames("NOSUCH.HDR").empty());
    EXPECT_TRUE(BlockHeaderNames("/dev/zero").empty());
}

// A header file that cannot be read is passed over silently, whereas a block header named inside
// one is fatal when missing.
TEST_F(HeaderFile, AFileThatCannotBeOpenedOrIsEmptyChangesNothing) {
    ReadHeaderFile("NOSUCH.HDR");
    Write("empty.hdr", "");
    ReadHeaderFile("EMPTY.HDR");
    ReadHeaderFile(".");         // a directory
    ReadHeaderFile("/dev/zero"); // a device would never end: it is no header file
    for (int block : {0, 1})
        EXPECT_EQ(CountLines(static_cast<Block>(block), 0), 0);
    EXPECT_EQ(page.PageLength, 63);
}

TEST_F(HeaderFile, ReadsAFileLikeADosTextRead) {
    // CR, LF and CR LF end lines; a line keeps its first 255 characters; SUB ends the file.
    const std::string longLine = std::string(248, ' ') + "{.H2L:cut}";
    // The long line is 248 blanks and 10 characters, 258 in all; the 255 kept leave 7 of the
    // directive. "{.H1R:c}" has no line end before the SUB and still counts.
    Write("page.hdr", "{.H1L:a}\r{.H1C:b}\n" + longLine + "\r\n{.H1R:c}\x1A{.H3L:after}\r\n");
    ReadHeaderFile("PAGE.HDR");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, LeftSegment), "a");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, CentreSegment), "b");
    EXPECT_EQ(Segment(HeaderBlock, 0, 1, RightSegment), "c");
    EXPECT_EQ(Segment(HeaderBlock, 0, 2, LeftSegment), "c"); // "{.H2L:c" of the cut line
    EXPECT_TRUE(LineIsBlank(Line(HeaderBlock, 0, 3)));
}

TEST_F(HeaderFile, IdentityFileGivesItsFirstLineOrASpace) {
    // No identity file has been written yet, so this takes the fallback of one space. The second
    // call finds the file and cuts its first line from 100 to 80 characters.
    LoadIdentity();
    EXPECT_EQ(subst.IdString, " ");
    Write("ZEM.ID", std::string(100, 'i') + "\r\nsecond\r\n");
    LoadIdentity();
    EXPECT_EQ(subst.IdString, std::string(80, 'i'));
}

TEST_F(HeaderFile, DefaultFooterIsThreeLinesWithThePageNumberCentred) {
    InstallDefaultFooter();
    EXPECT_EQ(subst.HeaderCaption, "Header:      Default       ");
    for (int variant : {0, 1}) {
        EXPECT_EQ(CountLines(FooterBlock, variant), 3);
        EXPECT_EQ(Segment(FooterBlock, variant, 3, CentreSegment), "-- " + Marker + " --");
        EXPECT_EQ(Segment(FooterBlock, variant, 1, CentreSegment), "");
    }
    EXPECT_EQ(CountLines(HeaderBlock, 0), 0);
    ClearHeaderModel();
    EXPECT_EQ(CountLines(FooterBlock, 0), 0);
}

TEST_F(HeaderFile, ManyDirectivesHugeNumbersAndBinaryBytesAreHandled) {
    std::string text;
    for (int n = 0; n < 10000; ++n)
        text += "{.H" + std::to_string(n % 6) + "L:" + std::to_string(n) + "}{.FP" +
                std::string(30, '9') + "}\r\n";
    for (int b = 0; b < 256; ++b)
        text += static_cast<char>(b == 26 ? 'z' : b);
    // The first open brace runs to the end of the line and swallows the rest. Read as a directive
    // of its own, "{.H@@" would stop with the fatal message about a missing name.
    text += "{.H{.F{.H@@";
    ReadHeader(text);
    EXPECT_EQ(page.PageLength, 63);
    EXPECT_EQ(Segment(HeaderBlock, 0, 5, LeftSegment), "5");
    EXPECT_EQ(Segment(HeaderBlock, 1, 5, LeftSegment), "9995");
}

} // namespace
