/*
 * Asks the user for a string on the status box and connects that dialog to the hooks. InstallHooks
 * has to run before the hooks are used; a question then goes through EnterString, which is handed
 * AskUserString to do the asking.
 */
#include "vedrel/enter_string.h"

#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "vedrel/final_message.h"
#include "vedrel/questions.h"
#include "vedrel/status_box.h"

namespace vedrel {

namespace {

constexpr int QuestionWidth = 77;

std::string AnswerFor(std::string_view text, Block block) {
    return EnterString(text, block, AskUserString);
}

[[noreturn]] void FatalHook(std::string_view message) {
    FatalError(message);
}

} // namespace

std::string AskUserString(const UserStringQuestion& question) {
    const std::uint8_t plain = toolkit::PlainAttr();
    toolkit::SaveScreen(SavedScreen());
    toolkit::WriteCentred(question.Prompt, BoxRow(5), plain, QuestionWidth);
    toolkit::SetBlankWidth(QuestionWidth);
    toolkit::ClearCentred(BoxRow(4), plain);
    toolkit::WriteAt(question.Label, BoxRow(4), 2, plain);
    const int column = static_cast<int>(question.Label.size()) + 2;
    // Label and field together end at column 78: a label of 10 puts the field at 12 with 67
    // characters.
    const int maxLen = QuestionWidth - static_cast<int>(question.Label.size());
    std::string answer;
    for (;;) {
        // Set on each round, so after an Esc that did not quit the default is back.
        answer = question.Default;
        EditAnswer(answer, BoxRow(4), column, maxLen);
        if (!toolkit::EditCancelled(answer)) break;
        QuitNow(BoxRow(4), column, plain);
    }
    toolkit::ShowScreenBuffer(SavedScreen());
    return answer;
}

void InstallHooks() {
    hooks.EnterString = AnswerFor;
    hooks.Fatal = FatalHook;
}

} // namespace vedrel
