/*
 * Checks the script buffer that stands in for typed keys: how the command tail and waiting input
 * are joined, how escapes and quoted runs become keys, and how reading passes to the keyboard once
 * the text is used up. The buffer and its read position are shared state, so tests that read them
 * first load their own text, through LoadScript or through InitScript. The InitScript tests
 * prepare descriptor 0 or the environment beforehand, since that path depends on them. Keyboard
 * keys come from the typed queue, by way of the reader the fixture installs.
 */
#include "toolkit/script_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <unistd.h>
#include <vector>

using namespace toolkit;

namespace {

using Variant = ScriptVariant;

// Keys the fake keyboard hands out once the buffer is dry.
std::deque<platform::BiosKey> typed;

// The keyboard reader outlives a single test, so TearDown replaces it with an empty one, and SetUp
// clears typed so that leftover keys cannot reach the next test.
class ScriptInput : public ::testing::Test {
  protected:
    void SetUp() override {
        typed.clear();
        SetKeyboardReader([] {
            // An unexpected read is recorded as a failure but still answers with Escape, because
            // front() on an empty deque is undefined.
            if (typed.empty()) ADD_FAILURE() << "keyboard read with no key left";
            platform::BiosKey key = typed.empty() ? platform::BiosKey{27, 1} : typed.front();
            if (!typed.empty()) typed.pop_front();
            return key;
        });
    }
    void TearDown() override { SetKeyboardReader({}); }
};

// Every key the buffer delivers, read until it runs dry.
std::string DrainScript() {
    std::string keys;
    // The guard ends the loop if the buffer never goes inactive, so such a fault shows up as a
    // wrong result rather than a hang.
    for (int guard = 0; ScriptActive() && guard < 10000; ++guard)
        keys += static_cast<char>(NextScriptKey());
    return keys;
}

TEST_F(ScriptInput, StartUpTrimsAndCountsWords) {
    struct Case {
        const char* tail;
        std::string waiting;
        const char* contents;
        int words;
    };
    // The two parts are joined with nothing between them: "x" and " y\r\n" give "x y", where the
    // space comes from the waiting text. Trimming touches just the ends, so the double space
    // inside "a  b" stays.
    const Case cases[] = {
        {"  a  b  ", "", "a  b", 2},
        {"x", " y\r\n", "x y", 2},
        {"", "\t one\r\ntwo \r\n\r\n", "one\r\ntwo", 2}, // CR is no word separator
        {"   ", "", "", 0},
        {"", "", "", 0},
        {"abc", "", "abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        ASSERT_TRUE(LoadScript(c.tail, c.waiting, Variant::KorvanDobbrin));
        EXPECT_EQ(ScriptContents(), c.contents);
        EXPECT_EQ(ScriptWordCount(), c.words);
        EXPECT_EQ(ScriptActive(), c.words > 0);
    }
}

TEST_F(ScriptInput, WordCountStaysAByteAtItsLargest) {
    std::string many;
    // These 600 characters fit the buffer, so the load succeeds and the count stops at 255; a
    // wrapped byte would show 300 - 256 = 44.
    for (int i = 0; i < 300; ++i)
        many += "w ";
    ASSERT_TRUE(LoadScript("", many, Variant::VedrelTarnwick));
    EXPECT_EQ(ScriptWordCount(), 255);
}

TEST_F(ScriptInput, OverflowBeyondCapacity) {
    EXPECT_TRUE(LoadScript("", std::string(ScriptCapacity, 'x'), Variant::KorvanDobbrin));
    EXPECT_EQ(ScriptContents().size(), ScriptCapacity);
    // The limit applies to the joined length: 2 + 4094 fills the 4096 exactly, and one more
    // character makes the load fail and leaves the script inactive.
    EXPECT_TRUE(LoadScript("ab", std::string(ScriptCapacity - 2, 'x'), Variant::KorvanDobbrin));
    EXPECT_FALSE(LoadScript("ab", std::string(ScriptCapacity - 1, 'x'), Variant::KorvanDobbrin));
    EXPECT_FALSE(ScriptActive());
    EXPECT_FALSE(LoadScript(std::string(ScriptCapacity + 1, 'x'), "", Variant::KorvanDobbrin));
}

TEST(ScriptInputDeathTest, OverflowStopsWithMessageAndFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        std::FILE* in = std::tmpfile();
        const std::string text(ScriptCapacity + 1, 'k');
        std::fwrite(text.data(), 1, text.size(), in);
        // Descriptor 0 will share this file's offset, so the text must be flushed and the offset
        // put back to 0 first; otherwise the read would start at the end and find nothing.
        std::fflush(in);
        std::rewind(in);
        dup2(fileno(in), 0);
        InitScript("", ScriptVariant::VedrelTarnwick);
        (void)ScriptActive(); // the first read of the buffer takes standard input
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "^Input Buffer Overflow \\(> 4096 chars\\)\n$");
}

TEST(ScriptInputDeathTest, ASmallHeapIsNamedAsTheLackOfMemory) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        // A setting of 102 leaves room for 100 characters, so the 101 passed below are one too
        // many. The variable is set in the death test's child process and does not reach other
        // tests.
        setenv("PLATEN_HEAP", "102", 1);
        InitScript(std::string(101, 'k'), ScriptVariant::KorvanDobbrin);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1),
                "^Not enough memory for the input \\(room for 100 chars\\)\n$");
}

// Standard input stays where it was until the buffer is first read, and then joins it.
TEST(ScriptInputLazy, StandardInputIsReadOnlyWhenTheBufferIsRead) {
    std::FILE* in = std::tmpfile();
    std::fputs("typed ahead", in);
    std::fflush(in);
    std::rewind(in);
    const int saved = dup(0);
    dup2(fileno(in), 0);
    InitScript("tail", ScriptVariant::KorvanDobbrin);
    // Seeking by 0 from the current position just reports the offset, so 0 here proves that
    // InitScript consumed nothing.
    EXPECT_EQ(lseek(0, 0, SEEK_CUR), 0);
    EXPECT_EQ(ScriptContents(), "tailtyped ahead");
    EXPECT_EQ(ScriptWordCount(), 2);
    EXPECT_GT(lseek(0, 0, SEEK_CUR), 0);
    // Later tests share this process, so the real standard input has to come back before the copy
    // is closed.
    dup2(saved, 0);
    close(saved);
    std::fclose(in);
    (void)LoadScript("", "", ScriptVariant::KorvanDobbrin);
}

TEST_F(ScriptInput, EscapeDecoding) {
    struct Case {
        std::string script;
        Variant variant;
        std::vector<int> keys;
    };
    const auto KD = Variant::KorvanDobbrin;
    const auto VT = Variant::VedrelTarnwick;
    // KorvanDobbrin takes a # code from three digits and keeps the low byte, so 999 gives 999 -
    // 768 = 231; #1000 gives 100, which is 'd', and its fourth digit yields no key. VedrelTarnwick
    // takes two digits, so #1000 gives 10 and leaves two plain zeros. A marker with nothing to
    // decode after it stands for itself, as in "#x" or "a^".
    const Case cases[] = {
        {"^[", KD, {27}},
        {"^M^@^_", KD, {13, 0, 31}},
        {"^a", KD, {'^', 'a'}},
        {"#65", KD, {'A'}},
        {"#65", VT, {'A'}},
        {"#1000", KD, {'d'}},
        {"#1000", VT, {10, '0', '0'}},
        {"#999x", KD, {231, 'x'}},
        {"#999", VT, {99, '9'}},
        {"#0#72", KD, {0, 72}},
        {"#x", KD, {'#', 'x'}},
        {"a#", KD, {'a', '#'}},
        {"a^", KD, {'a', '^'}},
        {"a\\", KD, {'a', '\\'}},
        {"x\"", KD, {'x', '"'}},
        {"\\^M", KD, {'^', 'M'}},
        {"\\\\", KD, {'\\'}},
        {"\"ab\" c", KD, {'a', 'b', ' ', 'c'}},
        {"\"a\"\"b", KD, {'a', '"', 'b'}},
        {"\"^M\"", VT, {13, '"'}},
        {"\"#66", KD, {'B'}},
        {"\"\"", KD, {'"'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(LoadScript(c.script, "", c.variant));
        std::vector<int> keys;
        // Going through unsigned char keeps codes above 127, such as 231, positive where char is
        // signed.
        for (char k : DrainScript())
            keys.push_back(static_cast<unsigned char>(k));
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(ScriptInput, QuotesOpenAndCloseRuns) {
    ASSERT_TRUE(LoadScript("\"a\"\"b\" c", "", Variant::KorvanDobbrin));
    EXPECT_EQ(NextScriptKey(), 'a');
    EXPECT_TRUE(ScriptQuoteMode());
    EXPECT_EQ(NextScriptKey(), '"'); // a doubled quote keeps the run open
    EXPECT_TRUE(ScriptQuoteMode());
    EXPECT_EQ(NextScriptKey(), 'b');
    // The closing quote gives no key of its own: after 'b' comes the space, and by then the run is
    // closed.
    EXPECT_EQ(NextScriptKey(), ' ');
    EXPECT_FALSE(ScriptQuoteMode());
    EXPECT_EQ(NextScriptKey(), 'c');
    EXPECT_FALSE(ScriptActive());
    // The reset also works on a buffer that has run dry, and reading starts again at the opening
    // quote.
    ResetScript();
    EXPECT_FALSE(ScriptQuoteMode());
    EXPECT_EQ(NextScriptKey(), 'a');
}

TEST_F(ScriptInput, KeyboardAfterTheBufferRunsDry) {
    ASSERT_TRUE(LoadScript("#0#72z", "", Variant::KorvanDobbrin));
    // A 0 in the script announces an extended key, so #0#72 is read as one key with scan code 72.
    EXPECT_EQ(ReadScriptKeyEx(), (KeyRead{72, true}));
    EXPECT_EQ(ReadScriptKeyEx(), (KeyRead{'z', false}));
    typed = {{0, 80}, {'q', 16}};
    EXPECT_EQ(ReadScriptKeyEx(), (KeyRead{80, true}));
    EXPECT_EQ(NextScriptKey(), 'q');
    typed = {{0, 75}};
    // NextScriptKey hands out one byte at a time, so an extended key first appears as 0 while its
    // scan code 75 waits for the next read.
    EXPECT_EQ(NextScriptKey(), 0);
    EXPECT_EQ(ReadKeyboardEx(), (KeyRead{75, true})); // the half-read key is not lost
}

TEST_F(ScriptInput, EmptyBufferReadsTheKeyboard) {
    ASSERT_TRUE(LoadScript("  ", "\r\n", Variant::KorvanDobbrin));
    EXPECT_FALSE(ScriptActive());
    typed = {{'k', 37}};
    EXPECT_EQ(NextScriptKey(), 'k');
    std::string s = "old";
    TakeScriptWord(s, 1, false);
    EXPECT_EQ(s, "");
    EXPECT_FALSE(ScriptActive());
}

TEST_F(ScriptInput, TakeScriptWordMovesTheReader) {
    ASSERT_TRUE(LoadScript("one  two\tth^Mree", "", Variant::VedrelTarnwick));
    EXPECT_EQ(ScriptWordCount(), 3);
    std::string s;
    TakeScriptWord(s, 2, false);
    EXPECT_EQ(s, "two");
    EXPECT_TRUE(ScriptActive());
    EXPECT_EQ(NextScriptKey(), 't'); // later keys come from after the word
    EXPECT_EQ(NextScriptKey(), 'h');

    // Words are numbered from the start of the buffer, not from the reader, so asking for word 1
    // moves the reader back.
    TakeScriptWord(s, 1, false);
    EXPECT_EQ(s, "one");
    EXPECT_EQ(NextScriptKey(), 't');

    // With true the escapes in the word are decoded, so ^M becomes a carriage return; with false
    // they stay as written.
    TakeScriptWord(s, 3, true);
    EXPECT_EQ(s, "th\rree");
    EXPECT_FALSE(ScriptActive()); // the word reached the end
    TakeScriptWord(s, 3, false);
    EXPECT_EQ(s, "th^Mree");

    // Word 0 leaves the string alone but rewinds the reader, while a number past the last word
    // empties the string and moves the reader to the end.
    s = "kept";
    TakeScriptWord(s, 0, false);
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(ScriptActive());
    EXPECT_EQ(NextScriptKey(), 'o');

    TakeScriptWord(s, 9, false);
    EXPECT_EQ(s, "");
    EXPECT_FALSE(ScriptActive());
}

TEST_F(ScriptInput, TakeScriptWordKeepsAShortString) {
    ASSERT_TRUE(LoadScript(std::string(300, 'w') + " next", "", Variant::VedrelTarnwick));
    std::string s;
    TakeScriptWord(s, 1, false);
    EXPECT_EQ(s, std::string(255, 'w'));
    // The string keeps 255 characters, yet the reader passes all 300, so the next key belongs to
    // the following word.
    EXPECT_EQ(NextScriptKey(), 'n');
}

TEST(DecodeEscapes, Table) {
    struct Case {
        std::string in, out;
    };
    // Here a # code takes up to three digits, so #0657 is 'A' followed by a plain 7, and a value
    // above 255 is dropped. ^~ adds 128 to the control code: ^~_ is 31 + 128 = 0x9f. The NUL case
    // uses the count constructor because a "\0" literal would make an empty string.
    const Case cases[] = {
        {"plain", "plain"},
        {"\"a b\"c", "a bc"},
        {"\"a\"\"b\"", "a\"b"},
        {"a\"", "a"},
        {"\"", ""},
        {"#65#066#0657", std::string("AB") + "A" + "7"},
        {"#256x", "x"},
        {"#x#", "x"},
        {std::string("#0"), std::string(1, '\0')},
        {"^M^[", "\r\x1b"},
        {"^~@^~_", "\x80\x9f"},
        {"^a^~a^", "a"},
        {"\\#\\\\\\", "#\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DecodeEscapes(c.in), c.out);
    }
}

TEST(CommandTail, JoinsArgumentsWithSingleSpaces) {
    const char* argv[] = {"tarnwick", "a.txt", "/L66", ""};
    // The program name is left out, and the count of 3 keeps the empty fourth entry from being
    // looked at.
    EXPECT_EQ(CommandTail(3, argv), "a.txt /L66");
    EXPECT_EQ(CommandTail(1, argv), "");
}

} // namespace
