/*
 * Turns one header or footer text into text ready for page numbering by replacing keywords in a
 * fixed order. Substitute first settles ".Us", whose answer comes through hooks.EnterString, then
 * fills in title, dates, times and identity, and marks page numbers last, so text brought in by
 * one step is open to the later ones. EnterString keeps its answers in subst between calls, and
 * options.FirstFile decides whether a question is put or an earlier answer replayed.
 */
#include "vedrel/substitute.h"

#include "toolkit/strings.h"
#include "toolkit/text_ops.h"
#include "vedrel/header_file.h"

namespace vedrel {

namespace {

constexpr std::size_t ShortStringMax = 255;
constexpr std::size_t UserStringMax = 80;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The title ".Fn" stands for: the current contents entry when the run has a contents list.
std::string_view CurrentTitle() {
    // An index that is negative or past the list falls back to the file's own title.
    if (!lists.Contents.empty() && lists.ContentsCurrent >= 0 &&
        static_cast<std::size_t>(lists.ContentsCurrent) < lists.Contents.size())
        return lists.Contents[static_cast<std::size_t>(lists.ContentsCurrent)].Title;
    return subst.FileTitle;
}

// Step 1: the user string, asked at most once per run, with its prompt and default taken out.
void SubstituteUserString(std::string& s, Block block) {
    if (!Contains(s, ".Us")) return;
    // The question needs s with its prompt and default still inside, so they are removed only
    // afterwards. With the answer Ann, [Name?]"Bob"For .Us becomes For .Us and then For Ann;
    // without a hook the answer is empty.
    std::string answer = hooks.EnterString ? hooks.EnterString(s, block) : std::string();
    subst.UserString = std::string(toolkit::CutTo(answer, UserStringMax));
    // An answer that holds the keyword itself would stand for nothing sensible.
    if (Contains(subst.UserString, ".Us")) subst.UserString.clear();
    s = RemovePromptAndDefault(s);
    // A user string holding a directive tag would turn header text into directives.
    const bool holdsTag = Contains(subst.UserString, "{.H") || Contains(subst.UserString, "{.F");
    s = ReplaceAll(s, ".Us", holdsTag ? std::string_view() : std::string_view(subst.UserString));
}

// Step 8: a backslash escapes the next backslash or "#"; a plain "#" marks the page number.
std::string MarkPageNumbers(std::string_view s) {
    // "\#" gives "#", while "\\#" gives one backslash and then PageMarker, because the second
    // backslash clears the flag.
    std::string out;
    out.reserve(s.size());
    bool escaped = false;
    for (const char c : s) {
        if (c == '\\') {
            escaped = !escaped;
            if (escaped) continue; // the escaping backslash itself goes
        } else if (c == '#') {
            if (!escaped) {
                out += PageMarker;
                continue;
            }
            escaped = false;
        }
        out += c;
    }
    return out;
}

} // namespace

std::string Substitute(std::string_view text, Block block) {
    std::string s(toolkit::CutTo(text, ShortStringMax));
    SubstituteUserString(s, block);
    s = ReplaceAll(s, ".Fn", CurrentTitle());
    s = ReplaceAll(s, ".Fd", subst.FileDate);
    s = ReplaceAll(s, ".Pd", subst.RunDate);
    s = ReplaceAll(s, ".Ft", subst.FileTime);
    s = ReplaceAll(s, ".Pt", subst.RunTime);
    if (Contains(s, ".Id")) {
        // An empty IdString calls for LoadIdentity; a single space does not, and makes the keyword
        // vanish.
        if (subst.IdString.empty()) LoadIdentity();
        s = ReplaceAll(s, ".Id", subst.IdString == " " ? std::string_view() : subst.IdString);
    }
    // Replaced text is scanned too: a user string of "Page #" gets a page number.
    s = MarkPageNumbers(s);
    if (s.empty()) s = std::string(1, DefinedEmpty);
    return s;
}

std::string BracketedText(std::string_view text, char open, char close) {
    const std::size_t from = text.find(open);
    if (from == std::string_view::npos) return {};
    // Starting one past the opening character lets open and close be the same: for "Bob" in its
    // quotes, from is 0, to is 4 and three characters are returned.
    const std::size_t to = text.find(close, from + 1);
    if (to == std::string_view::npos) return {};
    return std::string(text.substr(from + 1, to - from - 1));
}

std::string RemoveBracketed(std::string_view text, char open, char close) {
    std::string s(text);
    const std::size_t from = s.find(open);
    if (from == std::string::npos) return s;
    const std::size_t to = s.find(close, from + 1);
    // Without a closing character everything from the opening one goes; otherwise a[bc]d has from
    // 1 and to 4, so four characters are erased and ad remains.
    s.erase(from, to == std::string::npos ? std::string::npos : to - from + 1);
    return s;
}

std::string RemovePromptAndDefault(std::string_view text) {
    return RemoveBracketed(RemoveBracketed(text, '[', ']'), '"', '"');
}

std::string ReplaceAll(std::string_view text, std::string_view key, std::string_view replacement) {
    std::string s(text);
    toolkit::ReplaceAll(key, replacement, s);
    return s;
}

UserStringQuestion QuestionFor(std::string_view text, Block block) {
    UserStringQuestion question;
    if (block == NoBlock)
        question.Label = "Enter string: ";
    else
        question.Label = block == HeaderBlock ? "Enter Hdr string: " : "Enter Ftr string: ";
    question.Prompt = PromptText(text);
    if (question.Prompt.empty())
        question.Prompt = block == NoBlock
                              ? "This string will be the equivalent of a line in the HDR file."
                              : "This string will replace \".Us\" in the headers and footers.";
    question.Default = DefaultAnswer(text);
    return question;
}

std::string EnterString(std::string_view text, Block block,
                        std::string (*ask)(const UserStringQuestion& question)) {
    // Only a non-empty UserString counts as answered, and "{.U" passes NoBlock, so it never reuses
    // it.
    if (block != NoBlock && !subst.UserString.empty()) return subst.UserString;
    if (options.FirstFile) {
        const UserStringQuestion question = QuestionFor(text, block);
        std::string answer = options.BatchMode || !ask ? question.Default : ask(question);
        answer.resize(std::min(answer.size(), ShortStringMax));
        if (block != NoBlock)
            subst.UserString = std::string(toolkit::CutTo(answer, UserStringMax));
        else if (options.ListPending)
            subst.CollectedAnswers.push_back(answer);
        return answer;
    }
    if (block == NoBlock && options.ListPending && !subst.CollectedAnswers.empty()) {
        // The index wraps: with two answers it runs 0, 1, 0, 1, so later files get them in the
        // order of the first as long as they ask equally often.
        if (subst.NextAnswer >= subst.CollectedAnswers.size()) subst.NextAnswer = 0;
        return subst.CollectedAnswers[subst.NextAnswer++];
    }
    return {};
}

} // namespace vedrel
