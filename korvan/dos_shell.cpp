#include "korvan/dos_shell.h"

#include <algorithm>
#include <span>

#include "korvan/environment_block.h"
#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "platform/command_processor.h"
#include "platform/crt.h"
#include "printerdata/program_state.h"
#include "toolkit/colour_block.h"
#include "toolkit/screen.h"
#include "toolkit/sounds.h"

namespace korvan {

namespace {

constexpr std::string_view DosCommandProcessor = "\\COMMAND.COM";
constexpr std::size_t ConsoleWidth = 80;
constexpr std::size_t ShellExtra = 128; // bytes of the child's environment for its own use

// What becomes of one prompt variable in the child's copy, and how many bytes it adds.
struct PromptChange {
    bool change = false;
    std::string value;
    std::size_t growth = 0;
};

// countName: the growth includes the new string's name, "=" and 0 when the variable is new
// (PS1); PROMPT's growth is only the value's, the extra bytes covering a new name.
PromptChange PlanPrompt(const EnvInfo& current, std::string_view name, std::string_view def,
                        bool countName) {
    PromptChange plan;
    const std::string old = GetEnvVar(current, name);
    // A value this long may be cut already; starring it would lose its end.
    if (old.size() >= ShortStringMax) return plan;
    plan.change = true;
    plan.value = StarredPrompt(old, def);
    plan.growth = plan.value.size() - old.size();
    std::string key(name);
    if (countName && FindEnvVar(current, key) == NoEnvVar) plan.growth += key.size() + 1;
    return plan;
}

// The output file goes back to where the channel had it, positioned at its end.
void ReopenOutput(const toolkit::ScreenBuffer& buffer) {
    const platform::Status opened = channel.OutMode == DosDevice ? OpenOutputDevice(channel.OutName)
                                                                 : OpenOutputAtEnd(channel.OutName);
    if (opened) return;
    PressAnyKey("Can't open " + channel.OutName, 2, 0);
    toolkit::ShowScreenBuffer(buffer);
}

} // namespace

std::string StarredPrompt(std::string_view old, std::string_view def) {
    std::string starred = old.empty() ? std::string(def) : "*" + std::string(old);
    return starred.substr(0, ShortStringMax);
}

bool ShellOut(std::string_view programName, std::size_t extra) {
    const EnvInfo pointerBefore = EnvPointer();
    EnvInfo current;
    ReadEnvInfo(current);
    const PromptChange prompt = PlanPrompt(current, "PROMPT", DefaultStarredPrompt, false);
    const PromptChange ps1 = PlanPrompt(current, "PS1", DefaultStarredPs1, true);
    const std::size_t size = extra + (current.Size - EnvFree(current)) + prompt.growth + ps1.growth;

    EnvInfo copy;
    AllocEnv(copy, size);
    if (copy.Seg == nullptr) return false;
    CopyEnv(current, copy);
    // No room for a prompt: the shell still runs, with the copy as it was copied.
    if (prompt.change) (void)SetEnvVar(copy, "PROMPT", prompt.value);
    if (ps1.change) (void)SetEnvVar(copy, "PS1", ps1.value);
    SetEnvSeg(copy);

    const bool result = RunShell(programName, size);

    SetEnvSeg(current);
    // Without a valid block of its own the pointer still names the copy, which goes now.
    if (current.Seg == nullptr) PutEnvPointer(pointerBefore);
    FreeEnv(copy);
    return result;
}

bool RunShell(std::string_view programName, std::size_t envSize) {
    const EnvInfo env = EnvPointer();
    std::string shell = GetEnvVar(env, "COMSPEC");
    if (shell.empty()) shell = DosCommandProcessor;

    std::string line =
        "To return to " + std::string(programName) + ", type EXIT and press <Enter>\r\n";
    line.resize(std::min(line.size(), ConsoleWidth));
    const std::size_t field = line.size() / 2 + 40;
    platform::CrtWrite(std::string(field - line.size(), ' ') + line);

    const std::span<const std::uint8_t> block(env.Seg, env.Seg != nullptr ? env.Size : 0);
    return platform::RunCommandProcessor(shell, "/e:" + std::to_string(envSize), block).Ok();
}

void DosShellCommand() {
    toolkit::ScreenBuffer standIn;
    toolkit::ScreenBuffer* buffer = &ProgramScreenOr(standIn);
    toolkit::SaveScreen(*buffer);
    const bool fileOutput = channel.OutMode != BiosPrinter;
    if (fileOutput) (void)CloseOutputFile();
    platform::SetCrtTextAttr(toolkit::display.DosAttr);
    platform::CrtClrScr();

    if (ShellOut("Korvan", ShellExtra)) {
        toolkit::ShowScreenBuffer(*buffer);
        toolkit::HideCursor();
    } else {
        toolkit::PutCentred(*buffer, " ", 2, toolkit::PlainAttr(), 78);
        toolkit::ShowScreenBuffer(*buffer);
        if (!printerdata::program.Quiet) {
            toolkit::AlarmOn();
            toolkit::AlarmOff();
        }
        PressAnyKey("No room for new layer of DOS", 2, 3000);
        if (printerdata::program.RedrawMenu != nullptr) printerdata::program.RedrawMenu();
        toolkit::ShowScreenBuffer(*buffer);
    }

    if (fileOutput) ReopenOutput(*buffer);
    toolkit::FreeScreenBuffer(standIn);
}

} // namespace korvan
