/*
 * Takes the program from its argument list to loaded printer data. StartUp resets the state shared
 * through program, korvanState, printerData and the output channel, then reads the command line
 * into it. The MenuMode that results decides whether PrepareMenuDisplay runs and whether
 * FindDataFile puts the title line on the console before an error. Failures in the later steps go
 * to FatalError, not back to the caller.
 */
#include "korvan/start_up.h"

#include <optional>
#include <string_view>

#include "korvan/command_line.h"
#include "korvan/korvan_state.h"
#include "korvan/menu.h"
#include "korvan/output_channel.h"
#include "platform/crt.h"
#include "platform/screen_output.h"
#include "printerdata/exit_routines.h"
#include "printerdata/loader.h"
#include "printerdata/printer_data.h"
#include "printerdata/program_state.h"
#include "toolkit/path_search.h"
#include "toolkit/screen.h"
#include "toolkit/std_handles.h"

namespace korvan {

namespace {

using printerdata::program;

constexpr int MenuBlankWidth = 78;
constexpr std::uint8_t DosDefaultAttr = 7;
constexpr int MenuRowsNeeded = 24;

} // namespace

std::string MenuStatusLine() {
    // A hex escape takes in every hex digit after it, so each one here must be followed by a
    // backslash or a space. A letter from A to F right after \xD9 would become part of the code.
    return " Use \x1B\x18\x19\x1A to move;   \x11\xC4\xD9 turns on/off;   F10 sets printer;   "
           "Del clears menu  ";
}

void PrepareMenuDisplay() {
    toolkit::SetupDisplay();
    // Below this the prompts and messages of row 24 would be off the window.
    platform::SetScreenNeeds(MenuRowsNeeded, 80);
    if (!toolkit::AllocScreenBuffer(korvanState.Screen))
        printerdata::FatalError("Insufficient RAM to make screen buffer.");
    // program keeps the address of the buffer, not a copy, so korvanState.Screen has to stay in
    // place while the menu is in use.
    program.Screen = &korvanState.Screen;
    program.RedrawMenu = DrawMenuScreen;

    toolkit::ChooseBlinkMode();
    toolkit::SetBlankWidth(MenuBlankWidth);
    // The text colour takes this value without bit 7, so 0x9F goes in as 0x1F; the comparisons
    // with 7 below use all eight bits.
    const std::uint8_t plain = toolkit::PlainAttr();
    // Text colour (bits 0-3) and background (bits 4-6), as the console's colour routines take them.
    platform::SetCrtTextAttr(static_cast<std::uint8_t>(plain & 0x7F));
    toolkit::HideCursor();
    korvanState.ReadQuestionArmed =
        toolkit::display.Adapter == toolkit::AdapterCga && plain != DosDefaultAttr;
    if (toolkit::display.Adapter == toolkit::AdapterMonochrome && plain != DosDefaultAttr)
        toolkit::TakeMonochromeSet();

    korvanState.StatusLine = MenuStatusLine();
    DrawMenuScreen();
    toolkit::ShowScreenBuffer(korvanState.Screen);
}

void FindDataFile() {
    // The place where the file was found is not kept: LoadData hands the loader DataFileName just
    // as it was given.
    const toolkit::PathSearchResult found = toolkit::FindReadableOnPath(korvanState.DataFileName);
    if (found.outcome == toolkit::PathSearchResult::Found) return;
    if (found.outcome == toolkit::PathSearchResult::Unreadable) {
        // Found, so the search stops: the reason goes to handle 2, the message is the loader's.
        toolkit::WriteStdErr("korvan: " + korvanState.DataFileName + ": " +
                             platform::FailureText(found.failure) + "\n");
        if (!program.MenuMode) toolkit::WriteStdOut(program.TitleLine + "\r\n");
        printerdata::FatalError("Can't read " + korvanState.DataFileName);
    }
    // Even with /Q: a batch file's log then shows which program could not start.
    if (!program.MenuMode) toolkit::WriteStdOut(program.TitleLine + "\r\n");
    printerdata::FatalError("Can't find " + korvanState.DataFileName);
}

void LoadData() {
    // An empty optional means the data was loaded; a value carries the message to end with.
    const std::optional<printerdata::DataError> error =
        printerdata::LoadPrinterData(printerdata::printerData, korvanState.DataFileName);
    if (error) printerdata::FatalError(error->message);
}

void StartUp(const std::vector<std::string>& args) {
    program.Banner = std::string(printerdata::KorvanBanner);
    program.TitleLine = program.Banner;

    korvanState.QuitRequested = korvanState.SetupRequested = false;
    program.ListingFiled = program.Quiet = false;
    printerdata::printerData.HexMode = printerdata::printerData.CharMode = false;

    CommandLine line;
    // ParseCommandLine gives true when there is an instruction to carry out, hence the negation.
    program.MenuMode = !ParseCommandLine(args, line);
    korvanState.DataFileName = line.DataFileName;
    // The list is moved out, so line.CommandList must not be read after this.
    korvanState.CommandList = std::move(line.CommandList);
    program.Quiet = line.Quiet;

    korvanState.SendFileName.clear();
    korvanState.OutShortName.clear();
    korvanState.MonoRequested = false;
    ResetOutputChannel();

    printerdata::ClearPrinterData(printerdata::printerData);
    // Command-line mode gets its blink mode here. PrepareMenuDisplay chooses again, because
    // SetupDisplay has run by then.
    toolkit::ChooseBlinkMode();

    // The display comes before the data file, so in menu mode the frame is already up when a
    // search or load error is reported.
    if (program.MenuMode) PrepareMenuDisplay();
    FindDataFile();
    LoadData();
}

} // namespace korvan
