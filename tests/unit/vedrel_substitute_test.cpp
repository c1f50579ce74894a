// Keyword substitution in segments, the page marker and its escapes, the user-string question
// and its answers, brackets and ReplaceAll.
#include "vedrel/substitute.h"

#include <gtest/gtest.h>

#include <string>

#include "vedrel_text_support.h"

using namespace vedrel;
using namespace vedrel_test;

namespace {

using Substitution = VedrelText;

TEST_F(Substitution, KeywordsEscapesAndThePageMarker) {
    subst.FileTitle = "REPORT.TXT";
    subst.FileDate = "Sept. 30, 1994";
    subst.FileTime = "9:05 am";
    subst.RunDate = "12/24/26";
    subst.RunTime = "17:45";
    // Keywords match in their exact case only. An unescaped "#" becomes the one-character Marker
    // instead of a number, and a backslash makes the next "#" or backslash plain. A result with no
    // text comes back as Empty, which is one character long, so it differs from an empty string.
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {".Fn of .Fd, .Ft", "REPORT.TXT of Sept. 30, 1994, 9:05 am"},
        {"Printed .Pd .Pt", "Printed 12/24/26 17:45"},
        {".Fn.Fn", "REPORT.TXTREPORT.TXT"},
        {".fn .FN", ".fn .FN"},
        {"Page #", "Page " + Marker},
        {"#/#", Marker + "/" + Marker},
        {"No. \\#1", "No. #1"},
        {"a\\\\b", "a\\b"},
        {"\\\\#", "\\" + Marker},
        {"\\\\\\#", "\\#"},
        {"\\x#", "x#"}, // the escape waits for its "#" or backslash
        {"", Empty},
        {"\\", Empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Substitute(c.text, HeaderBlock), c.expected) << c.text;
}

TEST_F(Substitution, FileNameIsTheContentsTitleOfTheCurrentFileInAListWithTitles) {
    subst.FileTitle = "CH2.TXT";
    lists.Contents = {{"Introduction", 1}, {"Methods", 4}};
    // The index counts from 0, so 1 picks "Methods".
    lists.ContentsCurrent = 1;
    EXPECT_EQ(Substitute(".Fn", FooterBlock), "Methods");
    lists.ContentsCurrent = -1;
    EXPECT_EQ(Substitute(".Fn", FooterBlock), "CH2.TXT");
    // An index of 0 into an empty list must fall back to the file title instead of reading an
    // entry.
    lists.Contents.clear();
    lists.ContentsCurrent = 0;
    EXPECT_EQ(Substitute(".Fn", FooterBlock), "CH2.TXT");
}

// Inserted text is not searched again; if it were, a title holding ".Fn" would be replaced without
// end.
TEST_F(Substitution, AReplacementHoldingItsKeywordIsInsertedOnce) {
    lists.Contents = {{"About .Fn and .Fn", 1}};
    lists.ContentsCurrent = 0;
    EXPECT_EQ(Substitute(".Fn!", HeaderBlock), "About .Fn and .Fn!");
    Write("ZEM.ID", "Id .Id\r\n");
    EXPECT_EQ(Substitute("[.Id]", HeaderBlock), "[Id .Id]");
}

TEST_F(Substitution, IdentityTextComesFromZemIdAndASpaceStandsForNone) {
    // No ZEM.ID exists in the test directory yet. IdString then holds a single space as the sign
    // for "none", but nothing is inserted: "by " and "." simply meet.
    EXPECT_EQ(Substitute("by .Id.", HeaderBlock), "by .");
    EXPECT_EQ(subst.IdString, " ");
    // An empty IdString makes the next call look for the file, which exists by then.
    subst.IdString.clear();
    Write("ZEM.ID", "Platen Press\r\n");
    EXPECT_EQ(Substitute("by .Id.", HeaderBlock), "by Platen Press.");
}

TEST_F(Substitution, UserStringIsAskedOnceWithItsPromptAndDefaultRemoved) {
    answers = {"Quarterly"};
    EXPECT_EQ(Substitute("Report: .Us[Which report?]\"Annual\" .Us", HeaderBlock),
              "Report: Quarterly Quarterly");
    // The stored answer serves the other block too. The prompt is cut out although nothing is
    // asked, and the space before it stays.
    EXPECT_EQ(Substitute(".Us [other prompt]", FooterBlock), "Quarterly ");
    // This has to stop the test on failure, because asked[0] is read next.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Label, "Enter Hdr string: ");
    EXPECT_EQ(asked[0].Prompt, "Which report?");
    EXPECT_EQ(asked[0].Default, "Annual");
    EXPECT_EQ(subst.UserString, "Quarterly");
}

// An answer holding ".Us" is cleared altogether. One holding the start of a header command is kept
// in UserString but not inserted into the segment, so both give "()".
TEST_F(Substitution, UserStringAnswersThatWouldFeedThemselvesAreDropped) {
    const struct {
        const char* answer;
        std::string expected, userString;
    } cases[] = {
        {"more .Us", "()", ""},
        {"{.H1L:x}", "()", "{.H1L:x}"},
        {"then {.F", "()", "then {.F"},
    };
    for (const auto& c : cases) {
        // Without the reset, the answer kept from the previous row would be used and no new
        // question asked.
        ResetVedrelState();
        answers = {c.answer};
        EXPECT_EQ(Substitute("(.Us)", FooterBlock), c.expected) << c.answer;
        EXPECT_EQ(subst.UserString, c.userString) << c.answer;
    }
}

TEST_F(Substitution, UserStringQuestions) {
    // The block picks the label, brackets give the prompt and quotes the default. An unclosed
    // bracket or quote gives neither, so the standard prompt and an empty default are used.
    const struct {
        const char* text;
        Block block;
        const char *label, *prompt, *answer;
    } cases[] = {
        {".Us", HeaderBlock,
         "Enter Hdr string: ", "This string will replace \".Us\" in the headers and footers.", ""},
        {".Us\"Draft\"", FooterBlock, "Enter Ftr string: ",
         "This string will replace \".Us\" in the headers and footers.", "Draft"},
        {"{.U [Line] \"{.H1L:x}\"}", NoBlock, "Enter string: ", "Line", "{.H1L:x}"},
        {"{.U [unclosed \"also", NoBlock,
         "Enter string: ", "This string will be the equivalent of a line in the HDR file.", ""},
    };
    for (const auto& c : cases) {
        const UserStringQuestion q = QuestionFor(c.text, c.block);
        EXPECT_EQ(q.Label, c.label) << c.text;
        EXPECT_EQ(q.Prompt, c.prompt) << c.text;
        EXPECT_EQ(q.Default, c.answer) << c.text;
    }
}

TEST_F(Substitution, EnterStringAsksOnlyForTheFirstFileAndReplaysLineAnswersForAList) {
    options.ListPending = true;
    answers = {"one", "two"};
    // Line questions are asked each time, even with the same text, and their answers are collected
    // in order.
    EXPECT_EQ(EnterString("{.U}", NoBlock, &AskFromList), "one");
    EXPECT_EQ(EnterString("{.U}", NoBlock, &AskFromList), "two");
    options.FirstFile = false;
    EXPECT_EQ(EnterString("{.U}", NoBlock, &AskFromList), "one");
    EXPECT_EQ(EnterString("{.U}", NoBlock, &AskFromList), "two");
    // The two collected answers are used up, so the replay starts again at the first.
    EXPECT_EQ(EnterString("{.U}", NoBlock, &AskFromList), "one");
    EXPECT_EQ(EnterString(".Us", HeaderBlock, &AskFromList), ""); // not asked after the first
    EXPECT_EQ(asked.size(), 2u);
    // Once the start is confirmed (the list no longer pending), nothing is replayed.
    options.ListPending = false;
    EXPECT_EQ(EnterString("{.U}", NoBlock, &AskFromList), "");

    // Batch mode takes the default without asking; a single file collects nothing.
    ResetVedrelState();
    options.BatchMode = true;
    EXPECT_EQ(EnterString("{.U \"dflt\"}", NoBlock, &AskFromList), "dflt");
    // The default taken here becomes the user string, so the next call returns "Hdr" and ignores
    // its own default "Other".
    EXPECT_EQ(EnterString(".Us\"Hdr\"", HeaderBlock, &AskFromList), "Hdr");
    EXPECT_EQ(EnterString(".Us\"Other\"", FooterBlock, &AskFromList), "Hdr");
    EXPECT_TRUE(subst.CollectedAnswers.empty());
    // The list of questions belongs to the test support and outlives the state reset; still 2
    // means batch mode asked nothing.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(Substitution, BracketedPartsAndTheirRemoval) {
    // Only the first bracketed part counts, both as prompt and for removal: "[a]b[c]" leaves
    // "b[c]". An unclosed bracket or quote gives no text, yet removal cuts from it to the end of
    // the line.
    const struct {
        const char *text, *prompt, *answer, *without;
    } cases[] = {
        {"a[b]c\"d\"e", "b", "d", "ace"}, {"[open", "", "", ""},
        {"x\"open", "", "", "x"},         {"]x[", "", "", "]x"},
        {"[a]b[c]", "a", "", "b[c]"},     {"\"[q]\"", "q", "[q]", ""},
        {"plain", "", "", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PromptText(c.text), c.prompt) << c.text;
        EXPECT_EQ(DefaultAnswer(c.text), c.answer) << c.text;
        EXPECT_EQ(RemovePromptAndDefault(c.text), c.without) << c.text;
    }
}

TEST_F(Substitution, ReplaceAllCutsReplacementAndResult) {
    EXPECT_EQ(ReplaceAll("a.Xb.X", ".X", "[.X]"), "a[.X]b[.X]");
    EXPECT_EQ(ReplaceAll("k", "k", std::string(100, 'r')), std::string(80, 'r'));
    // Each replacement is cut to 80 first, and the four together, 320 characters, are then cut to
    // 255.
    EXPECT_EQ(ReplaceAll("kkkk", "k", std::string(100, 'r')), std::string(255, 'r'));
    // An empty key does not search; the replacement takes the place of the whole text.
    EXPECT_EQ(ReplaceAll("abc", "", "new"), "new");
    EXPECT_EQ(Substitute(".Fd.Fd.Fd.Fd", HeaderBlock), Empty);
    subst.FileDate = std::string(14, 'd');
    // 20 markers, 40 dots and the 14-character date make 74; the keyword starts at the last dot of
    // the run.
    EXPECT_EQ(Substitute(std::string(20, '#') + std::string(40, '.') + ".Fd", HeaderBlock).size(),
              74u);
}

} // namespace
