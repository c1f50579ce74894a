/*
 * Derives short names, output names and list entries from text. The proposed output name uses
 * NextExtension to count a numbered extension up, and a list line is split into its file and its
 * title.
 */
#include "vedrel/file_names.h"

#include "toolkit/path_search.h"
#include "toolkit/strings.h"

namespace vedrel {

namespace {

constexpr std::size_t ShortNameMax = 20;
constexpr std::size_t ExtensionMax = 3;
constexpr std::size_t TitleMax = 80;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string ShortName(std::string_view name) {
    std::string s(toolkit::BareName(name));
    if (const std::size_t dot = s.find('.'); dot != std::string::npos)
        s.resize(std::min(s.size(), dot + 1 + ExtensionMax));
    return std::string(toolkit::CutTo(toolkit::UpperCase(toolkit::TrimSet(s)), ShortNameMax));
}

std::string DefaultOutputName(std::string_view inputName) {
    std::string_view name = inputName;
    while (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    // The extension is that of the file's own name: a dot in a directory name (".\", "..\",
    // "MY.DIR\") is not one.
    const std::size_t bareStart = name.size() - toolkit::BareName(name).size();
    const std::size_t dot = name.find('.', bareStart);
    if (dot == std::string_view::npos) return std::string(name) + ".001";
    const std::string_view extension = name.substr(dot + 1, ExtensionMax);
    // Tested here because NextExtension skips leading letters: it would turn "A12" into 013,
    // whereas REPORT.A12 gives REPORT.001.
    const bool numbered = !extension.empty() && IsDigit(extension[0]);
    return std::string(name.substr(0, dot)) + "." +
           (numbered ? NextExtension(extension) : std::string("001"));
}

std::string NextExtension(std::string_view extension) {
    const std::size_t first = extension.find_first_of("0123456789");
    const std::string_view digits =
        first == std::string_view::npos ? std::string_view() : extension.substr(first);
    long value = 0;
    // Nine digits keep the value and its successor within a 32-bit long.
    bool converts = !digits.empty() && digits.size() <= 9;
    for (const char c : digits) {
        if (!IsDigit(c)) converts = false;
        if (converts) value = value * 10 + (c - '0');
    }
    // Covers no digits, another character after them, too many digits and zero itself, so "000"
    // goes on to 001.
    if (!converts || value == 0) return "001";
    std::string text = std::to_string(value + 1);
    if (text.size() < ExtensionMax) text.insert(0, ExtensionMax - text.size(), '0');
    // 999 grows to 1000 and keeps its last three digits, 000.
    if (text.size() == ExtensionMax + 1) text.erase(0, 1);
    return text;
}

ListLine SplitListLine(std::string_view line) {
    ListLine result;
    const std::string trimmed = toolkit::TrimSet(line, " \t");
    const std::size_t space = trimmed.find(' ');
    if (space == std::string::npos) {
        result.FileSpec = trimmed;
        return result;
    }
    result.FileSpec = trimmed.substr(0, space);
    // The trimmed line ends in neither space nor tab, so something is left after the first space
    // and HasTitle does not go with an empty title. "CH1.TXT  First Steps" gives CH1.TXT and First
    // Steps.
    result.Title = std::string(toolkit::CutTo(
        toolkit::TrimSet(std::string_view(trimmed).substr(space + 1), " \t"), TitleMax));
    result.HasTitle = true;
    return result;
}

} // namespace vedrel
