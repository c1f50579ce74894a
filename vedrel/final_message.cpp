/*
 * Ends the program: the output is closed, the closing words are shown and the process exits.
 * FinalMessage takes its exit code from the caller, while FatalError sounds the alarm and uses 1.
 * Both share the ending flag, and neither returns.
 */
#include "vedrel/final_message.h"

#include <string>

#include "platform/crt.h"
#include "platform/exit_chain.h"
#include "platform/terminal.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"
#include "toolkit/std_handles.h"
#include "toolkit/strings.h"
#include "vedrel/output_file.h"
#include "vedrel/status_box.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr std::size_t MessageMax = 80;
constexpr std::size_t ShortMessage = 22, ShortWidth = 23;
constexpr int ClearWidth = 77, MessageEnd = 78;

// Set before CloseOutput is called, so a failure raised inside it can come back here without
// closing a second time.
bool ending = false;

void ShowClosing(const std::string& text) {
    if (!StatusBoxOpen()) return;
    toolkit::SetBlankWidth(ClearWidth);
    toolkit::ClearCentred(BoxRow(5), toolkit::PlainAttr());
    // A text of 23 starts at column 55; one of 80 would start at -2 and is put at 1.
    const int column = MessageEnd - static_cast<int>(text.size());
    toolkit::WriteAt(text, BoxRow(5), column < 1 ? 1 : column, toolkit::PlainAttr());
    platform::CrtGotoXY(1, BoxRow(6));
}

} // namespace

std::string ClosingText(std::string_view m) {
    std::string text(toolkit::CutTo(m, MessageMax));
    // "Done." gets 18 spaces and a text of 22 gets one; from 23 on nothing is added.
    if (text.size() <= ShortMessage) text.insert(0, ShortWidth - text.size(), ' ');
    return text;
}

void FinalMessage(std::string_view m, int exitCode) {
    std::string message(m);
    // A fatal error met while closing (the output's last block) must not start the ending again.
    if (!ending) {
        ending = true;
        // A run that is already failing keeps its own message and code, even when the output
        // cannot be closed.
        if (!CloseOutput() && exitCode == 0) {
            message = "Can't write to " + options.OutputName;
            exitCode = 1;
        }
    }
    subst.CollectedAnswers.clear();
    ShowClosing(ClosingText(message));
    if (exitCode != 0 && !platform::TerminalAvailable())
        toolkit::WriteStdErr(std::string(toolkit::CutTo(message, MessageMax)) + "\n");
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut(ProgramName, exitCode));
}

void FatalError(std::string_view m) {
    toolkit::AlarmOn();
    // Copied first, in case m views text that closing or clearing changes.
    std::string message(m);
    if (!ending) {
        ending = true;
        (void)CloseOutput();
    }
    subst.CollectedAnswers.clear();
    ShowClosing(ClosingText(message));
    toolkit::AlarmOff();
    if (!platform::TerminalAvailable())
        toolkit::WriteStdErr(std::string(toolkit::CutTo(message, MessageMax)) + "\n");
    platform::ExitProgram(toolkit::ExitCodeAfterStdOut(ProgramName, 1));
}

void Decline() {
    FinalMessage(DeclineMessage, 1);
}

} // namespace vedrel
