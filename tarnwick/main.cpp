// Tarnwick: splits a paged text into a file of odd pages and a file of even pages for printing
// on both sides of the paper, with mirrored margins and reversed headers and footers.
#include <string>
#include <vector>

#include "platform/exit_chain.h"
#include "tarnwick/output_blocks.h"
#include "tarnwick/parameters.h"
#include "tarnwick/split_file.h"
#include "tarnwick/usage.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/script_input.h"

namespace {

// The script buffer takes the command tail and what waits on standard input, as the limit of
// what may wait counts both; the words come from the argument vector itself (a name may hold
// blanks), so the dialogs' answers are what stood after the tail.
void StartScript(int argc, char** argv) {
    const std::string tail = toolkit::CommandTail(argc, argv);
    toolkit::InitScript(tail, toolkit::ScriptVariant::VedrelTarnwick);
    const std::string held(toolkit::ScriptContents());
    std::string words = tail;
    while (!words.empty() && (words.back() == ' ' || words.back() == '\t'))
        words.pop_back();
    const std::size_t lead = words.find_first_not_of(" \t");
    words = lead == std::string::npos ? std::string() : words.substr(lead);
    if (words.empty() || held.compare(0, words.size(), words) != 0) return;
    (void)toolkit::LoadScript("", held.substr(words.size()),
                              toolkit::ScriptVariant::VedrelTarnwick);
}

} // namespace

int main(int argc, char** argv) {
    platform::InstallExitChain();
    platform::AddExitHandler(tarnwick::CloseOutputsAtExit);
    toolkit::UseShortColourBlock();
    toolkit::InitDisplay();
    StartScript(argc, argv);
    toolkit::StartBlinkMode(toolkit::BlinkLife::VedrelTarnwick);

    const std::vector<std::string> params(argv + 1, argv + argc);
    if (tarnwick::WantsUsage(params)) tarnwick::ShowUsage();

    tarnwick::PrepareBand();
    tarnwick::GetParameters(params);
    tarnwick::RunSplit();
}
