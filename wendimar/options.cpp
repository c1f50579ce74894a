/*
 * Splits parameters and typed lines into tokens, then either applies a token to run as an option
 * or appends it to the specs. ParseEntry and ParseWord differ in whether blanks split the text and
 * in when the length limit applies; both end in ParseTokens. Host paths are recognized before any
 * splitting, because their slashes would otherwise start options. Options act in the order met, so
 * a later number or report name replaces an earlier one.
 */
#include "wendimar/options.h"

#include <algorithm>

#include "platform/host_file.h"
#include "toolkit/strings.h"

namespace wendimar {

std::uint64_t OptionNumber(std::string_view token) {
    std::uint64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Capping after every digit keeps the next multiplication far below the 64-bit limit, and
        // further digits leave the value at the cap.
        if (value > MaxOptionNumber) value = MaxOptionNumber;
    }
    return value;
}

namespace {

// "/F" or "/F:name"; a name that is a host path is taken whole.
void ReportFileOption(const std::string& token, RunState& run, bool hostPath) {
    run.ToReportFile = true;
    // Without a colon in third place the current name stays, and whatever follows the "F" is
    // ignored.
    if (token.size() <= 2 || token[2] != ':') return;
    std::string rest = token.substr(3);
    const char last = rest.empty() ? '\0' : rest.back();
    // A name that ends at a drive or directory gets the current file name added: with X.LST
    // current, "/F:B:\" gives "B:\X.LST". This comes before the length cut, so the limit covers
    // the joined name.
    if (last == ':' || last == '\\' || (hostPath && last == '/')) rest += run.ReportFileName;
    if (!hostPath && rest.size() > MaxReportNameLength) rest.resize(MaxReportNameLength);
    run.ReportFileName = rest;
}

void Option(const std::string& token, RunState& run) {
    // The caller passes tokens of at least two characters, already upper-cased, so capital letters
    // suffice here.
    switch (token[1]) {
    case 'C':
        run.Compact = true;
        run.Verbose = true;
        break;
    case 'F': ReportFileOption(token, run, false); break;
    case 'L':
        // "/L" without digits and "/L0" both give 0 and leave the earlier setting alone.
        if (const std::uint64_t n = OptionNumber(token); n > 0) run.LinesPerPage = n;
        break;
    case 'P': run.ToPrinter = true; break;
    case 'T':
        if (const std::uint64_t n = OptionNumber(token); n > 0) run.TabWidth = n;
        break;
    case 'V': run.Verbose = true; break;
    default: break;
    }
}

void AddSpec(std::string token, std::vector<std::string>& specs) {
    // The front is dropped because the file name is at the end: a spec of 40 characters loses its
    // first 4.
    if (token.size() > MaxSpecLength) token.erase(0, token.size() - MaxSpecLength);
    specs.push_back(std::move(token));
}

bool IsReportFileWithPath(std::string_view piece) {
    return piece.size() > 3 && toolkit::UpperCase(piece.substr(0, 3)) == "/F:" &&
           platform::IsHostPathWord(piece.substr(3));
}

// Options and specs from text: tokens end before each "/" and, when atBlanks, at blanks.
// A piece (the text between blanks, or all of it) that is a host path is one spec, or with
// "/F:" in front the report file's name.
void ParseTokens(std::string_view text, bool atBlanks, RunState& run,
                 std::vector<std::string>& specs) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (atBlanks) {
            at = text.find_first_not_of(' ', at);
            if (at == std::string_view::npos) return;
        }
        const std::size_t pieceEnd = atBlanks ? std::min(text.find(' ', at), text.size()) : text.size();
        const std::string_view piece = text.substr(at, pieceEnd - at);
        if (platform::IsHostPathWord(piece)) {
            specs.push_back(toolkit::UpperCase(piece));
            at = pieceEnd;
            continue;
        }
        if (IsReportFileWithPath(piece)) {
            ReportFileOption(toolkit::UpperCase(piece), run, true);
            at = pieceEnd;
            continue;
        }
        // The search starts one past the token's first character, so a leading "/" does not end
        // its own token and each pass moves forward. "A.TXT/V/L50" becomes "A.TXT", "/V" and
        // "/L50".
        std::size_t to = at + 1;
        while (to < pieceEnd && text[to] != '/') ++to;
        const std::string token = toolkit::UpperCase(text.substr(at, to - at));
        if (token.size() > 1 && token[0] == '/')
            Option(token, run);
        else
            AddSpec(token, specs);
        at = to;
    }
}

} // namespace

void ParseEntry(std::string_view text, RunState& run, std::vector<std::string>& specs) {
    ParseTokens(text.substr(0, MaxEntryLength), true, run, specs);
}

void ParseWord(std::string_view word, RunState& run, std::vector<std::string>& specs) {
    // Words are not split at blanks, so one made only of blanks would otherwise become a file
    // spec.
    if (word.find_first_not_of(' ') == std::string_view::npos) return;
    if (platform::IsHostPathWord(word) || IsReportFileWithPath(word)) {
        ParseTokens(word, false, run, specs);
        return;
    }
    ParseTokens(word.substr(0, MaxEntryLength), false, run, specs);
}

} // namespace wendimar
