/*
 * Shows messages, asks for a file name and builds the function-key bar, with keys taken from one
 * replaceable source. PressAnyKey tests and reads keys through KeyWaiting and ReadOneKey, so an
 * installed source drives its waits too. FunctionKeyBar sets its labels from the channel's mode at
 * the time of the call and has to be called again after OutMode changes.
 */
#include "korvan/prompts.h"

#include <utility>

#include "korvan/output_channel.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "toolkit/script_input.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

KeySource keys;

constexpr std::size_t MessageMax = 80;
constexpr int FileNameMax = 40;
constexpr std::size_t ExtensionMax = 3;
constexpr int WaitStepMs = 100;
constexpr int BottomRow = 24;
// The function-key labels this module changes (F7 and F9), counted from 0.
constexpr std::size_t FileLabel = 4, SwitchLabel = 5;

} // namespace

void SetKeySource(KeySource source) {
    keys = std::move(source);
}

bool KeyWaiting() {
    // The two functions of the source are tested separately: a source with only one of them leaves
    // the other job to the keyboard.
    return keys.keyWaiting ? keys.keyWaiting() : platform::KeyPressed();
}

toolkit::KeyRead ReadOneKey() {
    return keys.readKey ? keys.readKey() : toolkit::ReadKeyboardEx();
}

void PressAnyKey(std::string_view msg, int row, int waitMs) {
    msg = toolkit::CutTo(msg, MessageMax);
    const std::string text = std::string(msg) + " ---Press any key";
    // A message of 10 characters makes a text of 27, which starts in column 41 - 13 = 28 and ends
    // in 54.
    const int col = 41 - static_cast<int>(text.size()) / 2;
    const std::uint8_t frame = toolkit::FrameAttr();
    toolkit::ClearCentred(row, frame);
    toolkit::WriteAt(text, row, col, toolkit::Highlight(frame));
    // Written over the start of the highlighted text, so only "Press any key" keeps the highlight;
    // the order of the two writes matters.
    toolkit::WriteAt(std::string(msg) + " ---", row, col, frame);
    if (waitMs == 0) {
        (void)ReadOneKey();
        return;
    }
    bool pressed = KeyWaiting();
    // A waitMs of 250 allows three pauses, 300 ms in all, with a key test after each.
    for (int waited = 0; !pressed && waited < waitMs; waited += WaitStepMs) {
        platform::PauseForMessage(WaitStepMs);
        pressed = KeyWaiting();
    }
    toolkit::ClearCentred(BottomRow, frame);
    // The key is taken out of the queue, or it would answer the next prompt.
    if (pressed) (void)ReadOneKey();
}

void AskFileName(std::string_view prompt, std::string& name) {
    prompt = toolkit::CutTo(prompt, MessageMax);
    const std::uint8_t plain = toolkit::PlainAttr();
    toolkit::ClearCentred(BottomRow, plain);
    toolkit::WriteAt(prompt, BottomRow, 3, plain);
    // The field begins right behind the prompt: 20 characters fill columns 3 to 22 and editing
    // starts in 23.
    toolkit::EditLine(name, BottomRow, static_cast<int>(prompt.size()) + 3, plain, BottomRow, 73,
                      plain, FileNameMax, false);
    name = toolkit::UpperCase(toolkit::TrimSet(name));
    // The first dot counts: REPORT.TEXT has its dot at index 6 and is cut to 10 characters,
    // REPORT.TEX.
    if (const std::size_t dot = name.find('.');
        dot != std::string::npos && name.size() - dot - 1 > ExtensionMax)
        name.resize(dot + 1 + ExtensionMax);
}

std::string FunctionKeyBar() {
    const bool redirected = channel.OutMode != BiosPrinter;
    toolkit::SetFunctionKeyLabel(FileLabel, redirected ? "F7 Send File  " : "F7 Print File  ");
    toolkit::SetFunctionKeyLabel(SwitchLabel,
                                 redirected ? "F9 \xF7\xF7>Prntr  " : "F9 \xF7\xF7>File  ");
    std::string bar;
    for (std::size_t i = 0; i < toolkit::KeyLabelCount; ++i)
        bar += toolkit::FunctionKeyLabel(i);
    return bar;
}

} // namespace korvan
