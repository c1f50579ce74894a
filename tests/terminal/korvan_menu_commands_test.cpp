// Korvan's menu commands on a real emulated terminal: F10 sending to a file and to the printer,
// F9 switching the output (a new or existing file, a printer port, a device) with its title
// line, F7 sending one file or a wildcard series, F5 test lines, and printers not ready.
#include <filesystem>

#include "tests/terminal/korvan_menu_support.h"

namespace terminal_test {
namespace {

using Place = std::pair<int, int>; // category, row

// 29 characters, both outer spaces included. It is plain ASCII, so size() is also its width in
// columns, and the column sums below rest on that.
constexpr std::string_view Banner = " Korvan 2.96 for Epson ESC/P ";
constexpr std::string_view TestLineText =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890 abcdefghijklmnopqrstuvwxyz\r\n";
// The whole of row 24 while the menu waits for a key: tests compare the full row to show that a
// prompt or message has gone. It holds multi-byte characters, so size() would not give its width.
constexpr std::string_view StatusLine = "│ Use ←↑↓→ to move;   ◄─┘ turns on/off;   F10 sets "
                                        "printer;   Del clears menu  │";

// The title line as it shows in row 1: the banner, a run of double lines to 76 characters, and
// what the output goes to, from column 3.
std::string RedirectedTitle(std::string_view output) {
    // For OUT.PRN this part is 20 characters; with the 29 of the banner that makes 49, so 27
    // double lines fill up to 76.
    const std::string sending = " Sending to " + std::string(output) + " ";
    std::string title(Banner);
    // n counts screen columns, not bytes: "═" takes one column but three bytes in UTF-8, so
    // testing title.size() would end the run too early.
    for (std::size_t n = Banner.size() + sending.size(); n < 76; ++n)
        title += "═";
    return title + sending;
}

// Tells the LPT1 title from a redirected one: here the banner is centred, at column 41 - 29 / 2 =
// 27, with double lines from column 2 on. RedirectedTitle has the banner at column 3 instead.
bool TitleIsBanner(const TestTerminal& term) {
    return term.TextAt(1, 41 - static_cast<int>(Banner.size()) / 2,
                       static_cast<int>(Banner.size())) == Banner &&
           term.TextAt(1, 2, 4) == "════";
}

// F9 and a name typed (or none) at its prompt, then Enter.
testing::AssertionResult SwitchTo(MenuRun& run, std::string_view name) {
    // Works only while the output is LPT1. When it is redirected, F9 goes straight back without a
    // question and the wait for the prompt fails. An empty name takes what the prompt offers. The
    // first step that fails is returned, so the caller's ASSERT_TRUE reports it.
    if (auto pressed = run.term.Press(Key::F(9)); !pressed) return pressed;
    if (auto asked = run.term.WaitForText("Switch output to what? "); !asked) return asked;
    if (auto typed = run.term.Type(name); !typed) return typed;
    return run.term.Press(Key::Enter);
}

// An answer to a question that is followed by a half-second pause, and the screen after it.
testing::AssertionResult Answer(MenuRun& run, std::string_view key) {
    // 800 ms is longer than the half-second pause, so that the quiet of the pause is not taken for
    // the finished screen.
    return run.term.Press(key, Scaled(Milliseconds(800)));
}

// What a message on row 24 (or 2) with " ---Press any key" says, and that only the key part
// stands out.
void ExpectPressAnyKey(const MenuRun& run, int row, const std::string& message) {
    // The text is centred with its key part included. "Test line sent to printer" has 25
    // characters and 42 with the 17 added here, so it starts at column 41 - 21 = 20. The message
    // must be ASCII for this to hold.
    const std::string text = message + " ---Press any key";
    const std::optional<Position> at = run.term.FindText(text);
    // A failure here leaves this helper only; the calling test goes on to its next key.
    ASSERT_TRUE(at) << run.term.ScreenDump();
    EXPECT_EQ(at->row, row);
    EXPECT_EQ(at->column, 41 - static_cast<int>(text.size()) / 2);
    EXPECT_EQ(run.AttrAt(row, at->column), FrameAttr);
    // Skips the message and the four characters " ---" to the P of "Press": 20 + 25 + 4 = column
    // 49 for the example above. The attribute checked at the start of the text, 0x60, has no blink
    // bit, so the two checks together show that the highlight does not cover the message.
    const int keyColumn = at->column + static_cast<int>(message.size()) + 4;
    EXPECT_TRUE(run.term.CellAt(row, keyColumn).blink); // Highlight of the Frame colour
}

// One session from start to end: each block relies on the bar, the entry states and the output
// that the block before it left behind.
TEST(KorvanMenuCommands, ToANewFileF10SendsInMenuOrderThenF9ComesBack) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.sound = true}));
    ASSERT_TRUE(run.term.Press(Key::F(9)));
    EXPECT_EQ(run.term.TextAt(24, 3, 23), "Switch output to what? ");
    EXPECT_EQ(run.AttrAt(24, 3), PlainAttr);
    ASSERT_TRUE(run.term.Type("out.prn"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    EXPECT_EQ(run.dir.ReadFile("out.prn"), ""); // created
    // The name was typed in small letters; the title shows it in capitals.
    EXPECT_EQ(run.term.TextAt(1, 3, 76), RedirectedTitle("OUT.PRN"));
    // The labels follow the output: F9 names where the next press would switch to, and F7 says
    // Send for a file but Print for the printer.
    EXPECT_TRUE(run.term.FindText("F7 Send File  F9 ≈≈>Prntr"));
    EXPECT_EQ(run.term.RowText(24), StatusLine);

    // Bold off, Nation 7, Condensed, Initialize (nothing for a file) and Reset, typed by key.
    ASSERT_TRUE(
        run.Keys({"b", "o", "b", "o", "n", "a", "7", K(Key::Enter), "c", "o", "i", "n", "r", "e"}));
    ASSERT_TRUE(run.term.Press(Key::F(10)));
    // Bold was chosen twice, so it stepped from Silent over On to Off: 1B 46. Nation 7 gives 1B 52
    // 07, Condensed 0F and Reset 1B 40. The letters are written as hex escapes because C++ would
    // read "\x1BF" as one escape with three digits.
    EXPECT_EQ(run.dir.ReadFile("out.prn"), "\x1B\x46\x1B\x52\x07\x0F\x1B\x40");
    EXPECT_EQ(run.term.TextAt(24, 2, 28), "Instructions sent to OUT.PRN");
    EXPECT_EQ(run.term.TextAt(24, 38, 42), "<Esc> quits.  Any other key starts afresh.");
    // With the text starting at column 38, column 39 is the E of "Esc", 56 the o of "other" and 64
    // the y of "key". The bracket at 38 and the space at 65 lie just outside the blinking parts.
    EXPECT_TRUE(run.term.CellAt(24, 39).blink);
    EXPECT_FALSE(run.term.CellAt(24, 38).blink);
    EXPECT_TRUE(run.term.CellAt(24, 56).blink);
    EXPECT_TRUE(run.term.CellAt(24, 64).blink);
    EXPECT_FALSE(run.term.CellAt(24, 65).blink);
    EXPECT_EQ(run.EntryAttr(7, 4), EmphasizedAttr); // the bar's entry drawn without it

    ASSERT_TRUE(run.term.Press("x")); // afresh
    EXPECT_EQ(run.Entry(1, 1), "Bold              ");
    EXPECT_EQ(run.Entry(6, 1), "Nation            ");
    EXPECT_EQ(run.Bar(), (Place{1, 1}));
    EXPECT_EQ(run.term.RowText(24), StatusLine);

    // Starting afresh cleared the entries but not the output: the help screen still names the
    // file.
    ASSERT_TRUE(run.term.Press(Key::F(1)));
    EXPECT_TRUE(run.term.FindText("(Currently: OUT.PRN)"));
    ASSERT_TRUE(run.term.Press("x"));

    ASSERT_TRUE(run.term.Press(Key::F(9))); // back to LPT1, with no question
    EXPECT_TRUE(TitleIsBanner(run.term));
    EXPECT_TRUE(run.term.FindText("F7 Print File  F9 ≈≈>File"));
    // The bar is on Bold since the fresh start, so Enter turns it On and F10 sends 1B 45. Finding
    // nothing else in lpt1.out also shows that the earlier F10 sent nothing to the printer.
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "\x1B\x45");
    EXPECT_TRUE(run.term.FindText("Instructions sent to printer."));
    ASSERT_TRUE(run.term.Press(Key::Esc)); // Esc after F10 leaves Korvan
    EXPECT_EQ(run.term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(run.term.TerminalRestored());
}

// Takes the three answers in turn on one file: skip leaves LPT1, add keeps the old text, overwrite
// drops it.
TEST(KorvanMenuCommands, AnExistingFileIsAddedToOverwrittenOrSkipped) {
    MenuRun run;
    run.dir.WriteFile("OUT.TXT", "old\r\n");
    ASSERT_TRUE(run.Start({.sound = true}));
    ASSERT_TRUE(SwitchTo(run, "out.txt"));
    const std::string question = "OUT.TXT exists.  [A]dd to it, [O]verwrite it, or [S]kip? ";
    const std::optional<Position> at = run.term.FindText(question);
    ASSERT_TRUE(at);
    // The question has 57 characters with its closing space, so it starts at column 41 - 28 = 13.
    EXPECT_EQ(*at, (Position{24, 41 - static_cast<int>(question.size()) / 2}));
    EXPECT_EQ(run.AttrAt(24, at->column), PlainAttr);
    // The bell is counted before the key and must have risen after it, which needs the sound left
    // on at the start. x is none of the three answers, and the question stays open for the s that
    // follows.
    const int bells = run.term.BellCount();
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_GT(run.term.BellCount(), bells);
    ASSERT_TRUE(run.term.Type("s"));
    // This notice goes away without a key, so the test waits for it first and then for the status
    // line that takes its place.
    ASSERT_TRUE(run.term.WaitForText("OK, skipping OUT.TXT"));
    ASSERT_TRUE(run.term.WaitForText("Del clears menu"));
    EXPECT_TRUE(TitleIsBanner(run.term)); // still LPT1

    // The name typed last is offered again.
    ASSERT_TRUE(SwitchTo(run, ""));
    ASSERT_TRUE(run.term.FindText(question));
    ASSERT_TRUE(Answer(run, "a"));
    EXPECT_EQ(run.term.TextAt(1, 3, 76), RedirectedTitle("OUT.TXT"));
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    ExpectPressAnyKey(run, 24, "Test line sent to OUT.TXT");
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_EQ(run.dir.ReadFile("OUT.TXT"), "old\r\n" + std::string(TestLineText));

    ASSERT_TRUE(run.term.Press(Key::F(9))); // back to LPT1, which forgets the name
    ASSERT_TRUE(SwitchTo(run, "out.txt"));
    // A capital letter is accepted as well as the small ones used above.
    ASSERT_TRUE(Answer(run, "O"));
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_EQ(run.dir.ReadFile("out.txt"), TestLineText); // erased first, created afresh
    run.Quit();
}

TEST(KorvanMenuCommands, APrinterPortAndADevice) {
    MenuRun run;
    // The relative names are resolved in korvan's working folder, the scratch folder, which is
    // where ReadFile looks for them.
    ASSERT_TRUE(run.Start(
        {.sound = true, .env = {{"PLATEN_LPT2", "lpt2.out"}, {"PLATEN_PRN", "prn.out"}}}));
    ASSERT_TRUE(SwitchTo(run, "lpt2"));
    EXPECT_EQ(run.term.TextAt(1, 3, 76), RedirectedTitle("LPT2"));
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
    // Just the instruction: unlike the device PRN further down, a printer port gets no CR written
    // by the readiness test.
    EXPECT_EQ(run.dir.ReadFile("lpt2.out"), "\x1B\x45");
    // For a printer port the message says "printer" even when it is not LPT1, while the title
    // names the port.
    EXPECT_TRUE(run.term.FindText("Instructions sent to printer."));
    ASSERT_TRUE(run.term.Press("x"));
    ASSERT_TRUE(run.term.Press(Key::F(9)));
    EXPECT_TRUE(TitleIsBanner(run.term));

    // LPT1 is already the output, so naming it leaves the title as it was and F9 still offers a
    // file.
    ASSERT_TRUE(SwitchTo(run, "lpt1")); // nothing is redirected
    EXPECT_TRUE(TitleIsBanner(run.term));
    EXPECT_TRUE(run.term.FindText("F9 ≈≈>File"));

    ASSERT_TRUE(SwitchTo(run, "prn"));
    EXPECT_EQ(run.term.TextAt(1, 3, 76), RedirectedTitle("PRN"));
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    ExpectPressAnyKey(run, 24, "Test line sent to PRN");
    ASSERT_TRUE(run.term.Press("x"));
    // Each readiness test of a device writes one CR (at F9 and at F5), then the line.
    EXPECT_EQ(run.dir.ReadFile("prn.out"), "\r\r" + std::string(TestLineText));
    run.Quit();
}

TEST(KorvanMenuCommands, APortThatIsNotReadyLeavesTheOutputOnLpt1) {
    MenuRun run;
    ASSERT_TRUE(run.Start(
        {.sound = true, .env = {{"PLATEN_LPT2", "lpt2.out"}, {"PLATEN_LPT2_STATUS", "0x28"}}}));
    ASSERT_TRUE(SwitchTo(run, "lpt2"));
    // Printer trouble is reported on row 2, over the function keys, not on row 24 where the other
    // messages with a key prompt appear.
    ExpectPressAnyKey(run, 2, "Printer says I/O err, not selected, out of paper, busy");
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_TRUE(TitleIsBanner(run.term));
    // The proof that the switch was refused: the next instructions land in lpt1.out and lpt2.out
    // stays empty.
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "\x1B\x45");
    EXPECT_EQ(run.dir.ReadFile("lpt2.out"), "");
    ASSERT_TRUE(run.term.Press("x"));
    run.Quit();
}

TEST(KorvanMenuCommands, APrinterNotReadyAtF10OrF5IsReportedAndNothingIsSent) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.sound = true, .env = {{"PLATEN_LPT1_STATUS", "0x28"}}}));
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
    ExpectPressAnyKey(run, 2, "Printer says I/O err, not selected, out of paper, busy");
    // This key only dismisses the message. After a successful F10 it would start afresh and clear
    // the entries; here Bold has to stay On so that the user can try again.
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_TRUE(run.term.FindText("F1 Help"));        // row 2 comes back
    EXPECT_EQ(run.Entry(1, 1), "Bold           On "); // the states stay
    EXPECT_EQ(run.term.RowText(24), StatusLine);
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    ExpectPressAnyKey(run, 2, "Printer says I/O err, not selected, out of paper, busy");
    ASSERT_TRUE(run.term.Press("x"));
    // Both F10 and F5 find out about the printer before a byte goes out.
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "");
    run.Quit();
}

// PLATEN_NOSOUND silences sounds only: a timed message still stays for its time.
TEST(KorvanMenuCommands, TimedMessagesStayWithoutSound) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.messagePauses = true}));
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    // By the time the screen has been still for 400 ms, a message that came and went at once would
    // have given way to the status line.
    ASSERT_TRUE(run.term.WaitQuiet(Milliseconds(400)));
    EXPECT_EQ(run.term.RowText(24).find("Test line sent to printer ---Press any key") !=
                  std::string::npos,
              true)
        << run.term.ScreenDump();
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_EQ(run.term.RowText(24), StatusLine);
    run.Quit();
}

TEST(KorvanMenuCommands, F5ToThePrinter) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.sound = true}));
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    ExpectPressAnyKey(run, 24, "Test line sent to printer");
    ASSERT_TRUE(run.term.Press("x"));
    // Exactly one test line, with no CR before it: LPT1 is tested without writing to it, unlike a
    // device.
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), TestLineText);
    EXPECT_EQ(run.term.RowText(24), StatusLine);
    run.Quit();
}

// A.TXT, B.TXT and the output file OUT.TXT all match *.txt. The series asks about each of the
// first two, and each result has to be dismissed with a key before the next question comes.
TEST(KorvanMenuCommands, F7SendsAWildcardSeriesPassingOverTheOutputFile) {
    MenuRun run;
    run.dir.WriteFile("A.TXT", "alpha");
    run.dir.WriteFile("B.TXT", "beta");
    ASSERT_TRUE(run.Start({.sound = true}));
    ASSERT_TRUE(SwitchTo(run, "out.txt"));
    ASSERT_TRUE(run.term.Press(Key::F(7)));
    EXPECT_EQ(run.term.TextAt(24, 3, 14), "File to copy: ");
    ASSERT_TRUE(run.term.Type("*.txt"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    EXPECT_TRUE(run.term.FindText("Want to send A.TXT?    (<Esc> to quit sending)"));
    ASSERT_TRUE(run.term.Press("y"));
    ExpectPressAnyKey(run, 24, "Success: A.TXT copied to OUT.TXT");
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_TRUE(run.term.FindText("Want to send B.TXT?    (<Esc> to quit sending)"));
    ASSERT_TRUE(run.term.Press("n"));
    ExpectPressAnyKey(run, 24, "Okay.  NOT sending B.TXT");
    ASSERT_TRUE(run.term.Press("x"));
    ExpectPressAnyKey(run, 24, "That's all there is."); // OUT.TXT itself was passed over
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_EQ(run.term.RowText(24), StatusLine);
    // The bytes of A.TXT alone: the copy adds no line end, and the refused B.TXT left nothing.
    EXPECT_EQ(run.dir.ReadFile("out.txt"), "alpha");

    // Esc at the first question: nothing more, and no closing message.
    ASSERT_TRUE(run.term.Press(Key::F(7)));
    ASSERT_TRUE(run.term.Press(Key::Enter)); // the pattern is offered again
    EXPECT_TRUE(run.term.FindText("Want to send A.TXT?"));
    ASSERT_TRUE(run.term.Press(Key::Esc));
    EXPECT_EQ(run.term.RowText(24), StatusLine);
    EXPECT_EQ(run.dir.ReadFile("out.txt"), "alpha");

    ASSERT_TRUE(run.term.Press(Key::F(7)));
    // Typing replaces the pattern offered from last time, as the message with NONE*.XYZ shows.
    ASSERT_TRUE(run.term.Type("none*.xyz"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    ExpectPressAnyKey(run, 24, "Nothing matches NONE*.XYZ");
    ASSERT_TRUE(run.term.Press("x"));

    ASSERT_TRUE(run.term.Press(Key::F(7)));
    // Named outright, the output file is reported as an error; in a series it is passed over
    // without a word.
    ASSERT_TRUE(run.term.Type("out.txt"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    ExpectPressAnyKey(run, 24, "Can't copy OUT.TXT to itself.");
    ASSERT_TRUE(run.term.Press("x"));

    // To the printer: "print", and the copy names it.
    ASSERT_TRUE(run.term.Press(Key::F(9)));
    ASSERT_TRUE(run.term.Press(Key::F(7)));
    EXPECT_EQ(run.term.TextAt(24, 3, 15), "File to print: ");
    ASSERT_TRUE(run.term.Type("b.txt"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    // A name without wildcards is sent at once, with no "Want to print" question.
    ExpectPressAnyKey(run, 24, "Success: B.TXT copied to Printer");
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_EQ(run.dir.ReadFile("lpt1.out"), "beta");
    run.Quit();
}

// The output file under another name is still the output file; the data file is never output.
TEST(KorvanMenuCommands, F7AndF9CompareFilesNotNames) {
    MenuRun run;
    run.dir.WriteFile("A.TXT", "alpha");
    ASSERT_TRUE(run.Start({.sound = true}));
    // The link points nowhere yet; out.txt comes into being with the F9 below. Its target is
    // relative and so is found in the scratch folder.
    std::filesystem::create_symlink("out.txt", run.dir.Path() + "/link.txt");

    ASSERT_TRUE(SwitchTo(run, "korvan.dat"));
    // The refusal comes before the add, overwrite or skip question, although the file exists.
    ExpectPressAnyKey(run, 24, "Can't open KORVAN.DAT: it is the data file");
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_TRUE(TitleIsBanner(run.term));

    ASSERT_TRUE(SwitchTo(run, "out.txt"));
    ASSERT_TRUE(run.term.Press(Key::F(7)));
    ASSERT_TRUE(run.term.Type("link.txt"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    // The message names the output file, not the link that was typed.
    ExpectPressAnyKey(run, 24, "Can't copy OUT.TXT to itself.");
    ASSERT_TRUE(run.term.Press("x"));

    ASSERT_TRUE(run.term.Press(Key::F(7)));
    ASSERT_TRUE(run.term.Type("*.txt"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    ASSERT_TRUE(run.term.Press("y"));
    ExpectPressAnyKey(run, 24, "Success: A.TXT copied to OUT.TXT");
    ASSERT_TRUE(run.term.Press("x"));
    ExpectPressAnyKey(run, 24, "That's all there is."); // LINK.TXT passed over with OUT.TXT
    ASSERT_TRUE(run.term.Press("x"));
    EXPECT_EQ(run.dir.ReadFile("out.txt"), "alpha");
    EXPECT_EQ(run.dir.ReadFile("KORVAN.DAT"), SampleData("korvan.dat"));
    run.Quit();
}

TEST(KorvanMenuCommands, AFailedCopyIsOfferedAgain) {
    MenuRun run;
    run.dir.WriteFile("A.TXT", "alpha");
    ASSERT_TRUE(run.Start({.sound = true, .env = {{"PLATEN_LPT1_STATUS", "0x28"}}}));
    ASSERT_TRUE(run.term.Press(Key::F(7)));
    ASSERT_TRUE(run.term.Type("*.txt"));
    ASSERT_TRUE(run.term.Press(Key::Enter));
    ASSERT_TRUE(run.term.Press("y"));
    // The message ends in a space of its own, so two spaces stand before the dashes. Without it
    // here, the text searched for would not match the screen.
    ExpectPressAnyKey(run, 24, "Error: Printer seems to be asleep ");
    ASSERT_TRUE(run.term.Press("x"));
    // A.TXT is the one match, so a series that moved on after the error would show "That's all
    // there is." instead of this question.
    EXPECT_TRUE(run.term.FindText("Want to print A.TXT?    (<Esc> to quit printing)"));
    ASSERT_TRUE(run.term.Press(Key::Esc));
    run.Quit();
}

// On Linux /dev/full can be opened but each write to it fails for lack of space. So F9 accepts it
// as an existing file, and the error does not show until F10 writes.
TEST(KorvanMenuCommands, AWriteErrorOnTheOutputIsShownAndTheMenuGoesOn) {
    MenuRun run;
    ASSERT_TRUE(run.Start({.sound = true}));
    ASSERT_TRUE(SwitchTo(run, "/dev/full"));
    ASSERT_TRUE(run.term.FindText("/DEV/FULL exists."));
    ASSERT_TRUE(Answer(run, "a"));
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10)}));
    const std::optional<Position> at = run.term.FindText("Error: Can't write to /DEV/FULL");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->row, 2);
    EXPECT_EQ(run.Entry(1, 1), "Bold           On "); // nothing claims it was sent
    EXPECT_EQ(run.term.RowText(24), StatusLine);
    // This error has no key prompt, so the next key does its normal work too: the bar moves to row
    // 2 while the function keys return.
    ASSERT_TRUE(run.term.Press(Key::Down)); // the next key puts the function keys back
    EXPECT_TRUE(run.term.FindText("F1 Help"));
    EXPECT_EQ(run.Bar(), (Place{1, 2}));
    ASSERT_TRUE(run.term.Press(Key::F(5)));
    ExpectPressAnyKey(run, 24, "Can't get to /DEV/FULL");
    ASSERT_TRUE(run.term.Press("x"));
    run.Quit();
}

// Drive D: is a folder here, so deleting and recreating it stands for a disk taken out and put
// back.
TEST(KorvanMenuCommands, LeavingWithFileOutputWaitsWhileTheDriveIsGone) {
    MenuRun run;
    const std::string drive = run.dir.Path() + "/d";
    std::filesystem::create_directory(drive);
    ASSERT_TRUE(run.Start({.sound = true, .env = {{"PLATEN_DRIVE_D", drive}}}));
    ASSERT_TRUE(SwitchTo(run, "d:out.txt"));
    EXPECT_EQ(run.term.TextAt(1, 3, 76), RedirectedTitle("D:OUT.TXT"));
    // The x answers the screen after F10, so that the Esc further down is pressed in the menu
    // itself.
    ASSERT_TRUE(run.Keys({K(Key::Enter), Key::F(10), "x"}));
    EXPECT_EQ(run.dir.ReadFile("d/out.txt"), "\x1B\x45");

    std::filesystem::remove_all(drive);
    ASSERT_TRUE(run.term.Press(Key::Esc));
    const std::string warning =
        "Warning: Trouble with disk drive.  Fix it & press a key or <Esc> to Quit";
    ASSERT_TRUE(run.term.WaitForText(warning));
    EXPECT_EQ(run.term.FindText(warning)->row, 2);
    // A key other than Esc makes korvan look at the drive again, and with the folder still missing
    // the warning stays.
    ASSERT_TRUE(run.term.Press("x")); // still gone: asked again
    EXPECT_TRUE(run.term.FindText(warning));
    EXPECT_TRUE(run.term.Running());
    std::filesystem::create_directory(drive);
    ASSERT_TRUE(run.term.Type("x")); // back: the program ends
    EXPECT_EQ(run.term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(run.term.TerminalRestored());
    // Leaving needs the drive to be there but does not write the output again.
    EXPECT_EQ(run.dir.ReadFile("d/out.txt"), ""); // the file is gone with its folder
}

// Nothing is sent here: having the output on the missing drive is enough to bring up the warning.
// The first Esc leaves the menu and the second answers the warning, which is why Quit, with its
// single Esc, does not fit.
TEST(KorvanMenuCommands, EscGivesUpWaitingForTheDrive) {
    MenuRun run;
    const std::string drive = run.dir.Path() + "/d";
    std::filesystem::create_directory(drive);
    ASSERT_TRUE(run.Start({.env = {{"PLATEN_DRIVE_D", drive}}}));
    ASSERT_TRUE(SwitchTo(run, "d:out.txt"));
    std::filesystem::remove_all(drive);
    ASSERT_TRUE(run.term.Press(Key::Esc));
    ASSERT_TRUE(run.term.WaitForText("Trouble with disk drive."));
    ASSERT_TRUE(run.term.Press(Key::Esc));
    EXPECT_EQ(run.term.WaitExit(), ExitStatus::Code(0));
    EXPECT_TRUE(run.term.TerminalRestored());
}

} // namespace
} // namespace terminal_test
