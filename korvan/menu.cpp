/*
 * Runs the menu as a loop that draws the bar, reads one key and hands it to the handler for
 * extended keys, Enter or typed letters. The bar's place, a half-typed key and the row 2 warning
 * live in one shared state that the handlers change. The loop ends by returning, and RunMenu then
 * turns SetupRequested into the choice between reconfiguring and quitting that the main loop acts
 * on.
 */
#include "korvan/menu.h"

#include <string>

#include "korvan/dos_shell.h"
#include "korvan/korvan_state.h"
#include "korvan/menu_commands.h"
#include "korvan/menu_draw.h"
#include "korvan/menu_entry.h"
#include "korvan/menu_moves.h"
#include "korvan/menu_prompts.h"
#include "korvan/prompts.h"
#include "korvan/send_all.h"
#include "korvan/switch_output.h"
#include "printerdata/printer_data.h"
#include "toolkit/keys.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

using printerdata::printerData;

constexpr std::uint8_t Enter = 13, Esc = 27, Space = ' ';
constexpr int MenuBlankWidth = 78;
constexpr std::uint8_t QuestionAttr = 0x87;

// The bar and the letters typed so far for choosing an entry by its key.
struct MenuState {
    MenuPlace bar;
    // Holds at most one letter between key presses; the second one triggers the search and empties
    // it.
    std::string typedKey;
    bool rowTwoWarning = false; // row 2 shows a warning instead of the function-key bar
};
MenuState menu;

MenuPlace FirstEntry() {
    return {printerData.FirstCategory, 1};
}

void ShowMenuAgain() {
    DrawMenuScreen();
    toolkit::ShowScreenBuffer(korvanState.Screen);
}

void AskReadability() {
    toolkit::WriteCentred("If you can't read the menu above, press the spacebar", 24, QuestionAttr,
                          MenuBlankWidth);
    const toolkit::KeyRead key = ReadOneKey();
    // An extended key carries a scan code, which can have the same number as a space, so it must
    // not count as the answer.
    if (key.character == Space && !key.extended) korvanState.MonoRequested = true;
    korvanState.ReadQuestionArmed = false;
    toolkit::ShowScreenBuffer(korvanState.Screen);
    // Showing the saved screen overwrites the bar along with the question, so the bar is drawn
    // again.
    DrawItemSelected(menu.bar);
}

void ShowHelp() {
    DrawHelpScreen();
    toolkit::ShowScreenBuffer(korvanState.Screen);
    (void)ReadOneKey();
    ShowMenuAgain();
}

// An extended key's action. False when the menu ends (F3, or Esc after F10).
bool HandleExtended(std::uint8_t code) {
    if (IsMoveKey(code)) {
        const MoveOutcome moved = MoveBar(printerData, menu.bar, code);
        menu.bar = moved.place;
        if (moved.beep) MenuBeep();
        return true;
    }
    switch (code) {
    case toolkit::KeyDel:
        ClearMenu(true);
        break;
    case toolkit::KeyF1:
        ShowHelp();
        break;
    case toolkit::KeyF1 + 1: // F2
        DosShellCommand();
        break;
    case toolkit::KeyF1 + 2: // F3
        // Returning with this set makes RunMenu leave QuitRequested false, so the main loop goes
        // to the reconfiguration.
        korvanState.SetupRequested = true;
        return false;
    case toolkit::KeyF1 + 4: // F5
        TestLine();
        break;
    case toolkit::KeyF1 + 6: // F7
        SendFiles();
        break;
    case toolkit::KeyF1 + 8: // F9
        SwitchOutput();
        break;
    case toolkit::KeyF1 + 9: // F10
        switch (SendInstructionsCommand(menu.bar.row, menu.bar.cat)) {
        // SetupRequested is still false here, so leaving the loop ends the program.
        case SendAnswer::Quit:
            return false;
        case SendAnswer::Afresh:
            menu.bar = FirstEntry();
            break;
        case SendAnswer::WriteFailed:
            // Only noted here; the next key read in RunKeys puts the function-key bar back.
            menu.rowTwoWarning = true;
            break;
        case SendAnswer::StayInMenu:
            break;
        }
        break;
    default:
        MenuBeep();
    }
    return true;
}

void HandleEnter() {
    if (printerdata::IsSubhead(printerData.Item(menu.bar.row, menu.bar.cat)))
        MenuBeep();
    else
        ToggleInstruction(menu.bar.row, menu.bar.cat);
}

// A typed character: two of them choose the first entry with that key and step it.
void HandleTyped(std::uint8_t c) {
    menu.typedKey += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (menu.typedKey.size() < 2) return;
    // Refused before the search, so this pair selects nothing even if an entry has it as its key.
    if (menu.typedKey == "--") {
        MenuBeep();
    } else {
        // Takes the highlight off the old entry before the bar jumps; RunKeys highlights the new
        // one on its next pass.
        DrawItem(menu.bar);
        if (const std::optional<MenuPlace> found = FindByKey(printerData, menu.typedKey)) {
            menu.bar = *found;
            ToggleInstruction(menu.bar.row, menu.bar.cat);
        } else {
            MenuBeep();
        }
    }
    // Emptied after a hit and a miss alike: b then o looks for BO, and the next letter starts a
    // new pair.
    menu.typedKey.clear();
}

// The function-key bar back on row 2 once a warning there has been seen.
void ClearRowTwoWarning() {
    if (!menu.rowTwoWarning) return;
    menu.rowTwoWarning = false;
    toolkit::WriteAt(FunctionKeyBar(), 2, 2, toolkit::FrameAttr());
}

void RunKeys() {
    for (;;) {
        // Cleared on every pass so that it is true after the loop only if the last key asked for
        // the reconfiguration.
        korvanState.SetupRequested = false;
        DrawItemSelected(menu.bar);
        const toolkit::KeyRead key = ReadOneKey();
        // Comes before the key is handled, so a warning raised by this key stays until the next
        // one.
        ClearRowTwoWarning();
        if (key.extended) {
            // The highlight goes first, while menu.bar still names the old entry; the action may
            // move the bar.
            DrawItem(menu.bar);
            if (!HandleExtended(toolkit::KeyCode(key.character))) return;
        } else if (key.character == Enter) {
            HandleEnter();
        } else if (key.character == Esc) {
            // With SetupRequested false, Esc makes RunMenu request the end of the program.
            return;
        } else {
            HandleTyped(key.character);
        }
    }
}

} // namespace

void StartMenuModule() {
    menu = MenuState{};
    // The editor's beeps in the menu's prompts go quiet with /Q like the menu's own.
    toolkit::SetEditorBeep(MenuBeep);
}

void RunMenu() {
    menu.bar = FirstEntry();
    menu.typedKey.clear();
    ShowMenuAgain();
    DrawItemSelected(menu.bar);
    ClearMenu(false);
    toolkit::SetBlankWidth(MenuBlankWidth);
    if (korvanState.ReadQuestionArmed) AskReadability();
    // The user has said the screen is unreadable, so no menu keys are read and the reconfiguration
    // comes next.
    if (korvanState.MonoRequested)
        korvanState.SetupRequested = true;
    else
        RunKeys();
    // The main loop tests QuitRequested first, so it must be false whenever a reconfiguration is
    // wanted.
    korvanState.QuitRequested = !korvanState.SetupRequested;
}

} // namespace korvan
