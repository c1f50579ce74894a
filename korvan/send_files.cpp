#include <string>

#include "korvan/korvan_state.h"
#include "korvan/menu_commands.h"
#include "korvan/menu_prompts.h"
#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "korvan/send_file.h"
#include "platform/find_file.h"
#include "platform/host_file.h"
#include "toolkit/lineedit.h"

namespace korvan {

namespace {

constexpr int ShownMs = 2000;
constexpr std::uint8_t NormalFiles = platform::AttrReadOnly | platform::AttrArchive; // 33
constexpr char Esc = 27;

// The name the messages give the output: none for a printer port (SendFile then says
// "Printer"), whatever name an earlier F9 left behind.
std::string OutputName() {
    return channel.OutMode == BiosPrinter ? std::string() : channel.OutName;
}

// The output file itself, under its own name or any other (a link, another folder's path).
bool IsTheOutput(const std::string& name) {
    return name == OutputName() ||
           (channel.OutMode == OutFile && platform::IsOpenFile(channel.Output.file, name));
}

// Copies one file and shows how it went; the outcome for the series.
SendOutcome SendAndReport(const std::string& source) {
    SendOutcome outcome = SendFile(source, OutputName());
    if (outcome.Succeeded())
        PressAnyKey("Success: " + outcome.message, 24, ShownMs);
    else
        PressAnyKey("Error: " + outcome.message, 24, 0);
    return outcome;
}

void SendSeries(const std::string& pattern, const std::string& verb) {
    const std::size_t cut = pattern.find_last_of("\\/:");
    const std::string dir = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
    platform::FileSearch search;
    platform::Result<platform::FoundFile> found = platform::FindFirst(pattern, NormalFiles, search);
    if (!found) {
        PressAnyKey("Nothing matches " + pattern, 24, 0);
        return;
    }
    for (;;) {
        const std::string full = dir + found.Value().name;
        bool again = false;
        if (!IsTheOutput(full)) {
            const char answer =
                AskOneKey("Want to " + verb + " " + full + "?    (<Esc> to quit " + verb + "ing)",
                          std::string("YN") + Esc, 24);
            if (answer == Esc) return;
            if (answer == 'Y') {
                const SendOutcome outcome = SendAndReport(full);
                if (outcome.message.find("scrambled") != std::string::npos) return;
                again = !outcome.message.empty() && outcome.message.back() == '\0';
            } else {
                PressAnyKey("Okay.  NOT " + verb + "ing " + full, 24, ShownMs);
            }
        }
        if (again) continue;
        found = platform::FindNext(search);
        if (!found) {
            PressAnyKey("That's all there is.", 24, ShownMs);
            return;
        }
    }
}

} // namespace

void SendFiles() {
    const bool toFile = channel.OutMode == OutFile;
    const std::string verb = toFile ? "send" : "print";
    const std::string before = korvanState.SendFileName;
    AskFileName(toFile ? "File to copy: " : "File to print: ", korvanState.SendFileName);
    // Esc sends nothing and leaves the name to offer next time as it was.
    const bool cancelled = toolkit::EditCancelled(korvanState.SendFileName);
    if (cancelled) korvanState.SendFileName = before;
    const std::string& name = korvanState.SendFileName;
    if (cancelled) {
        // nothing to send
    } else if (name.find_first_of("*?") != std::string::npos) {
        SendSeries(name, verb);
    } else if (!name.empty()) {
        if (IsTheOutput(name))
            PressAnyKey("Can't copy " + channel.OutName + " to itself.", 24, ShownMs);
        else
            (void)SendAndReport(name);
    }
    ShowStatusLine();
}

} // namespace korvan
