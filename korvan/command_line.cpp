/*
 * Splits the program's arguments into a data file name, a list of instruction entries and the
 * quiet flag. ParseCommandLine first gathers the non-empty words, then takes the first as the file
 * name unless it starts like an option, and hands signed words to ParseInstructionArgument.
 * Dropping empty words up front is what lets the later steps read a word's first character without
 * a check.
 */
#include "korvan/command_line.h"

#include <algorithm>

#include "platform/host_file.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

constexpr std::size_t BareNameMax = 8;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text after the first occurrence of c; all of s when c does not occur.
std::string_view AfterFirst(std::string_view s, char c) {
    const std::size_t at = s.find(c);
    return at == std::string_view::npos ? s : s.substr(at + 1);
}

std::string ParameterOf(std::string_view s) {
    if (s.find_first_of("\\/") == std::string_view::npos) return {};
    // With both separators present the second cut wins: "LM\12/3" leaves "3". With one of them,
    // the other call returns its text unchanged.
    s = AfterFirst(AfterFirst(s, '\\'), '/');
    const auto first = std::find_if(s.begin(), s.end(), IsDigit);
    const auto last = std::find_if(s.rbegin(), s.rend(), IsDigit);
    if (first == s.end()) return {};
    // Trims the ends only: last.base() points just past the last digit, so "a1b2c" gives "1b2".
    const std::string_view digits(first, last.base());
    return std::string(toolkit::CutTo(digits, ParamMax));
}

} // namespace

CommandEntry ParseInstructionArgument(std::string_view s) {
    CommandEntry entry;
    entry.TurnOff = !s.starts_with('+');
    // Bounded because remove_prefix must not take more than the view holds; an empty s ends up
    // with a key of two spaces.
    s.remove_prefix(std::min<std::size_t>(1, s.size()));
    // A missing character reads as a space, so a one-letter key still has two characters.
    entry.Key.assign(2, ' ');
    if (!s.empty()) entry.Key[0] = s[0];
    if (s.size() >= 2 && s[1] != '+' && s[1] != '-') entry.Key[1] = s[1];
    entry.Param = ParameterOf(s);
    return entry;
}

std::string DataFileNameOf(std::string_view argument) {
    if (argument.find('.') != std::string_view::npos) return std::string(argument);
    return std::string(toolkit::CutTo(argument, BareNameMax)) + ".DAT";
}

std::string HostDataFileNameOf(std::string_view path) {
    std::string name = toolkit::UpperCase(path);
    // Searches just the part after the last slash, so "/a.d/x" becomes "/A.D/X.DAT". Without a
    // slash, npos + 1 wraps to 0 and the whole name is searched.
    if (name.find('.', name.find_last_of('/') + 1) == std::string::npos) name += ".DAT";
    return name;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line) {
    std::vector<std::string> words;
    bool firstIsHostPath = false;
    for (const std::string& arg : args) {
        if (arg.empty()) continue;
        if (words.empty() && platform::IsHostPathWord(arg)) {
            // A host path is a data file, however it starts, and is never cut.
            firstIsHostPath = true;
            words.push_back(arg);
            continue;
        }
        words.push_back(toolkit::UpperCase(toolkit::CutTo(arg, ArgumentMax)));
    }
    if (words.empty()) return false;

    std::size_t next = 0;
    const char lead = words[0][0];
    // Tested before the lead character, because a host path may begin with "/" and would otherwise
    // be taken for an option.
    if (firstIsHostPath) {
        line.DataFileName = HostDataFileNameOf(words[0]);
        next = 1;
    } else if (lead != '+' && lead != '-' && lead != '/') {
        line.DataFileName = DataFileNameOf(words[0]);
        next = 1;
    }
    bool found = false;
    for (; next < words.size(); ++next) {
        const std::string& s = words[next];
        if (s[0] == '+' || s[0] == '-') {
            line.CommandList.push_back(ParseInstructionArgument(s));
            found = true;
        } else if (s.starts_with("/Q")) {
            // A prefix test, so "/QUIET" counts too, and "/q" was upper-cased above.
            line.Quiet = true;
        }
    }
    // False for a file name or "/Q" alone, although line has been filled in by then.
    return found;
}

} // namespace korvan
