/*
 * Fills the global settings from the command line first and from dialogs for whatever is still
 * missing, then leaves them ready for the split. PrepareBand has to run before GetParameters: it
 * resets the settings, finds the place of the band and reserves the page buffer. Each later step
 * looks at the settings the earlier ones left and asks only when a value is absent. A cancelled
 * file name or page length, or a bad word, ends the run through the closing routines.
 */
#include "tarnwick/parameters.h"

#include "platform/console.h"
#include "platform/crt.h"
#include "platform/host_file.h"
#include "platform/memory.h"
#include "platform/terminal.h"
#include "platform/video_bios.h"
#include "tarnwick/band.h"
#include "tarnwick/buffer_messages.h"
#include "tarnwick/closing.h"
#include "tarnwick/dialogs.h"
#include "tarnwick/input_file.h"
#include "tarnwick/options.h"
#include "tarnwick/split_engine.h"
#include "tarnwick/split_settings.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/script_input.h"
#include "toolkit/sounds.h"
#include "toolkit/strings.h"

namespace tarnwick {

namespace {

// Only the pointer is kept, so AskingFor needs text that outlives the question, such as a literal.
const char* question = "file name";
constexpr std::string_view NothingVenture = "Nothing venture, nothing win.";

// Stands in for the key reader, hence the BiosKey result, but it ends the run instead of giving a
// key.
[[noreturn]] platform::BiosKey NoKeyboard() {
    FailWithMessages("Give it on the command line (TARNWICK /? shows how).",
                     std::string("No terminal to ask for the ") + question + ".");
}

// Makes room for the band below the command that started the program.
void PlaceBand() {
    const int y = platform::CrtWhereY() - 1;
    if (y < 3) {
        band.Top = 1;
    } else {
        platform::CrtGotoXY(1, y);
        platform::CrtWrite("\r\n\r\n\r\n\r\n\r\n");
        // Top is read back after the line feeds because the screen may have scrolled. From y = 10
        // the cursor reaches 15 and Top is 10; from row 24 of 25 it stops at 25 and Top is 20.
        band.Top = platform::CrtWhereY() - 5;
    }
    // Saved after the scrolling, so that the copy matches the rows the band will cover.
    toolkit::SaveScreen(band.Saved);
}

void TakeCommandLine(const std::vector<std::string>& arguments) {
    // An empty argument is no word, as it would vanish from a DOS command line.
    std::vector<std::string> params;
    for (const std::string& argument : arguments)
        if (!toolkit::TrimSet(argument).empty()) params.push_back(toolkit::TrimSet(argument));
    if (params.empty()) return;
    // The first word is always the file name, whatever it looks like.
    settings.OpenName = params[0];
    for (std::size_t i = 1; i < params.size(); ++i) {
        // Options are matched in upper case; the host path test below needs the word as it was
        // typed.
        const std::string word = toolkit::UpperCase(params[i]);
        if (word[0] != '#' && word[0] != '-' && word[0] != '/') {
            const ClosingLines lines = NotAParameter(word);
            FailWithMessages(lines.lower, lines.upper);
        }
        // A second path (/tmp/b.txt) is never read as options (/T..., or /R... setting reversal).
        if (platform::IsHostPathWord(params[i])) {
            const ClosingLines lines = PathIsNoOption(word);
            FailWithMessages(lines.lower, lines.upper);
        }
        if (std::optional<ClosingLines> failure = ParseOption(word, settings))
            FailWithMessages(failure->lower, failure->upper);
    }
    // When the words settle both margins and reversal, the page length and header width are filled
    // in here too, so that GetParameters need not ask for them.
    if (settings.ReversalSet && settings.MarginsSet) {
        if (settings.PageLength < 1) settings.PageLength = DefaultPageLength;
        if (settings.HeaderWidth == 0 && settings.TextWidth != 0)
            settings.HeaderWidth = settings.TextWidth;
    }
}

void AskFileName() {
    const int t = band.Top;
    std::string name = settings.OpenName;
    for (;;) {
        // The first round takes the name from the command line, if there is one; later rounds come
        // here with name cleared and ask.
        if (name.empty()) {
            AskingFor("file name");
            BandText("Split what file: ", t + 1, 3, toolkit::PlainAttr());
            std::string answer;
            toolkit::EditLine(answer, t + 1, 20, toolkit::ReversedAttr(), t + 1, 77,
                              toolkit::ReversedAttr(), 50, true);
            if (toolkit::EditCancelled(answer)) EndWithMessages("", std::string(NothingVenture));
            name = toolkit::TrimSet(answer);
            if (name.empty() || name == "\n") EndWithMessages("", std::string(NothingVenture));
        }
        // Has to come before the file test, which uses the OpenName that is set here.
        BuildNames(name, settings);
        BandCentred(" " + settings.InputName, t + 2, toolkit::PlainAttr());
        if (SplittableFile(settings.OpenName)) return;
        const std::string missing = "Can't find " + settings.InputName;
        // Without a terminal nobody can be asked again unless the script has another answer.
        if (!HasTerminal() && !toolkit::ScriptActive()) FailWithMessages("", missing);
        if (HasTerminal()) toolkit::AlarmOn();
        BandCentred(missing, t + 2, WarnAttr(toolkit::PlainAttr()));
        if (HasTerminal()) toolkit::AlarmOff();
        name.clear();
    }
}

void AskPageLength() {
    const int t = band.Top;
    ShowBand();
    AskingFor("page length");
    BandText("Lines per page (default is " + toolkit::NumText(DefaultPageLength) + "): ", t + 1, 3,
             toolkit::PlainAttr());
    BandText("(If FF's found in 1st page, we'll ignore this.)", t + 2, 3, toolkit::PlainAttr());
    std::string answer;
    toolkit::EditLine(answer, t + 1, 35, toolkit::ReversedAttr(), t + 1, 77,
                      toolkit::ReversedAttr(), 4, true, toolkit::CharsOf("#0123456789"));
    if (toolkit::EditCancelled(answer)) EndWithMessages("", std::string(NothingVenture));
    if (answer == "\n") answer.clear();
    // The answer goes through the same parser as a command-line word: 60 becomes /L60. An empty
    // answer becomes a bare /L, and GetParameters puts in the default if PageLength is still below
    // 1.
    const std::string word = "/L" + toolkit::UpperCase(toolkit::TrimSet(answer));
    if (std::optional<ClosingLines> failure = ParseOption(word, settings))
        FailWithMessages(failure->lower, failure->upper);
}

} // namespace

void AskingFor(const char* what) {
    question = what;
}

void UseNoTerminalKeyboard() {
    toolkit::SetKeyboardReader(NoKeyboard);
}

void PrepareBand() {
    // Input from a pipe alone does not count as having no terminal; there must be no other
    // terminal to ask on either.
    band.NoTerminal = !platform::StdinIsTerminal() && !platform::TerminalAvailable();
    if (band.NoTerminal) UseNoTerminalKeyboard();
    if (!toolkit::AllocScreenBuffer(band.Saved))
        FailWithMessages("Insufficient RAM for screen buffer", "Disgraceful!");
    if (HasTerminal()) {
        toolkit::SetupDisplay();
        toolkit::ChooseBlinkMode();
    }
    // Wipes every setting, so no option may be read before this point.
    settings = SplitSettings{};
    if (HasTerminal()) PlaceBand();
    const std::size_t free = platform::LargestFreeBlock();
    // The engine's Splitter collects its pages in this same buffer.
    if (free < PageBufferSize || !PageBuffer().Reserve(PageBufferSize)) {
        FailWithMessages("Can't make buffers", NoBufferText(free, PageBufferSize));
    }
}

void GetParameters(const std::vector<std::string>& params) {
    DrawBand();
    TakeCommandLine(params);
    AskFileName();
    if (settings.PageLength < 1) AskPageLength();
    if (HasTerminal() && toolkit::display.CursorShape != toolkit::NoCursorShape)
        platform::SetCursorShape(toolkit::display.CursorShape);
    if (settings.PageLength < 1) settings.PageLength = DefaultPageLength;
    // The loop ends only when MarginsSet is true, so a dialog that returns without setting it is
    // shown again.
    while (!settings.MarginsSet)
        MarginDialog();
    ApplyMargins(settings);
    while (!settings.ReversalSet)
        ReversalDialog();
    // ReverseLine leaves a line unchanged at width 0, so a run that reverses anything needs a
    // width by now.
    if ((settings.HeadersToReverse > 0 || settings.FootersToReverse > 0) &&
        settings.HeaderWidth == 0)
        settings.HeaderWidth = AskHeaderWidth();
}

} // namespace tarnwick
