#include "vedrel/header_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host_file.h"
#include "toolkit/strings.h"
#include "vedrel/find_readable.h"
#include "vedrel/header_model.h"
#include "vedrel/substitute.h"

namespace vedrel {

namespace {

constexpr std::size_t DirectiveMax = 80;
constexpr std::size_t IdStringMax = 80;
constexpr std::size_t PendingLineMax = 80;
constexpr std::size_t NumberDigitsMax = 20;
constexpr std::size_t PageNumberDigitsMax = 10;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

void Fatal(const std::string& message) {
    if (hooks.Fatal) hooks.Fatal(message);
}

// The value of a run of digits, or nothing when it does not fit limit.
std::optional<std::uint64_t> DigitsValue(std::string_view digits, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::size_t DigitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - from;
}

// A page setting's number: the leading digits (at most 20) of the trimmed text, taken only when
// they make a value above 0 that fits the setting.
std::optional<std::int16_t> SettingNumber(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    const std::optional<std::uint64_t> value =
        DigitsValue(digits.substr(0, NumberDigitsMax), INT16_MAX);
    if (!value || *value == 0) return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int16_t> LeadingNumber(std::string_view text) {
    const std::string trimmed = toolkit::TrimSet(text);
    return SettingNumber(std::string_view(trimmed).substr(0, DigitRun(trimmed, 0)));
}

void SetIfGiven(std::int16_t& setting, std::optional<std::int16_t> value) {
    if (value) setting = *value;
}

// "Pg" n: the first page shows n.
void ApplyPageOffset(std::string_view text) {
    const std::string_view digits =
        text.substr(0, std::min(DigitRun(text, 0), PageNumberDigitsMax));
    const std::uint64_t n = DigitsValue(digits, UINT64_MAX / 10).value_or(0);
    // Page numbers are 16-bit: the offset wraps as the numbers do.
    page.PageOffset = n == 0 ? 0 : static_cast<std::uint16_t>(n - 1);
}

// "M" l, w, p: numbers separated by any non-digit characters.
void ApplyMargins(std::string_view text) {
    std::string_view numbers[3];
    int found = 0;
    for (std::size_t at = 0; at < text.size() && found < 3;) {
        if (!IsDigit(text[at])) {
            ++at;
            continue;
        }
        const std::size_t run = DigitRun(text, at);
        numbers[found++] = text.substr(at, run);
        at += run;
    }
    if (found == 0) return;
    SetIfGiven(page.LeftMargin, SettingNumber(numbers[0]));
    if (found >= 2) {
        SetIfGiven(page.TextWidth, SettingNumber(numbers[1]));
        if (found == 3)
            SetIfGiven(page.PaperWidth, SettingNumber(numbers[2]));
        else // 16-bit arithmetic, as the settings are
            page.PaperWidth = static_cast<std::int16_t>(2 * page.LeftMargin + page.TextWidth);
    }
    page.MarginsSet = true;
}

// "BPA" list: page numbers separated by "," or ";", the first BlankAfterMax of them kept.
void ApplyBlankAfter(std::string_view text) {
    page.BlankAfter.clear();
    page.BlankAfterLargest = 0;
    const std::size_t end = std::min(text.find_first_not_of("0123456789,;"), text.size());
    const std::string_view list = text.substr(0, end);
    for (std::size_t at = 0; at < list.size();) {
        if (!IsDigit(list[at])) {
            ++at;
            continue;
        }
        const std::size_t run = DigitRun(list, at);
        const std::optional<std::uint64_t> value = DigitsValue(list.substr(at, run), UINT16_MAX);
        at += run;
        if (!value || page.BlankAfter.size() >= static_cast<std::size_t>(BlankAfterMax)) continue;
        page.BlankAfter.push_back(static_cast<std::uint16_t>(*value));
        page.BlankAfterLargest = std::max(page.BlankAfterLargest, page.BlankAfter.back());
    }
}

// The file name after "@" or "@@", spaces dropped.
std::string BlockHeaderName(std::string_view text) {
    std::string name;
    for (const char c : text)
        if (c != ' ') name += c;
    return name;
}

// "@" name or "@@" name: the lines of the block header file.
void LoadBlockHeader(std::string_view text, bool everyPage) {
    const std::string name = BlockHeaderName(text);
    if (name.empty()) return Fatal("Need name for Block Header file.");
    std::string found = name;
    // A name that is there but no file to read (a device, a folder) is told apart from one
    // that is missing.
    if (!FindReadable(found))
        return Fatal(platform::EntryExists(found) ? "Can't open " + found + ","
                                                  : "Can't find " + name + ".");
    TextLines lines;
    if (!OpenTextLines(lines, found)) return Fatal("Can't open " + found + ",");
    page.BlockHeader.clear();
    do // the first line is read even from an empty file
        page.BlockHeader.push_back(ReadTextLine(lines));
    while (!TextLinesAtEnd(lines));
    page.BlockHeaderLoaded = true;
    page.BlockHeaderEveryPage = everyPage;
}

void FillLine(HeaderLine& line, char c) {
    for (std::string& segment : line.segment)
        segment.assign(1, c);
}

// d s text: a segment of line d, or "N" for a line blanked on the first or the later pages.
void ApplyLineDirective(std::string_view directive, Block block) {
    if (directive.size() < 2) return;
    const int number = std::min(directive[0] - '0', LinesPerVariant);
    HeaderLine& first = header.variant[block][0].line[number - 1];
    HeaderLine& later = header.variant[block][1].line[number - 1];
    const char letter = directive[1];
    if (letter == 'N') {
        FillLine(LineIsBlank(first) ? first : later, DefinedEmpty);
        return;
    }
    const std::size_t segment = letter == 'L'   ? LeftSegment
                                : letter == 'C' ? CentreSegment
                                : letter == 'R' ? RightSegment
                                                : 3;
    if (segment == 3) return;
    const std::string text = Substitute(directive.size() > 3 ? directive.substr(3) : "", block);
    // The first definition holds for every page; a repeated one for the pages after the first.
    if (first.segment[segment].empty()) first.segment[segment] = text;
    later.segment[segment] = text;
}

// Takes every directive of tag out of line, left to right, and hands it to take.
template <typename Take>
void TakeDirectives(std::string& line, std::string_view tag, const Take& take) {
    for (std::size_t at = line.find(tag); at != std::string::npos; at = line.find(tag)) {
        line.erase(at, tag.size());
        const std::size_t close = line.find('}', at);
        const std::size_t length = (close == std::string::npos ? line.size() : close) - at;
        const std::string directive = line.substr(at, std::min(length, DirectiveMax));
        line.erase(at, length);
        take(directive);
    }
}

// Takes the header, then the footer directives of line and hands each to take with its block.
template <typename Take> void TakeLineDirectives(std::string& line, const Take& take) {
    TakeDirectives(line, "{.H", [&](std::string_view d) { take(d, HeaderBlock); });
    TakeDirectives(line, "{.F", [&](std::string_view d) { take(d, FooterBlock); });
}

} // namespace

void ApplyDirective(std::string_view directive, Block block) {
    if (block != HeaderBlock && block != FooterBlock) return;
    directive = toolkit::CutTo(directive, DirectiveMax);
    if (directive.empty()) return;
    const std::string_view rest = directive.substr(1);
    switch (directive[0]) {
    case 'N':
        for (BlockVariant& variant : header.variant[block])
            for (HeaderLine& line : variant.line)
                FillLine(line, DefinedEmpty);
        break;
    case '@':
        if (StartsWith(rest, "@"))
            LoadBlockHeader(rest.substr(1), false);
        else
            LoadBlockHeader(rest, true);
        break;
    case 'P':
        if (StartsWith(rest, "g"))
            ApplyPageOffset(rest.substr(1));
        else
            SetIfGiven(page.PageLength,
                       LeadingNumber(StartsWith(rest, "L") ? rest.substr(1) : rest));
        break;
    case 'M':
        ApplyMargins(rest);
        break;
    case 'W':
        if (!page.MarginsSet) {
            if (const std::optional<std::int16_t> width = LeadingNumber(rest)) {
                page.TextWidth = *width;
                page.PaperWidth = *width;
            }
        }
        break;
    case 'T':
        SetIfGiven(page.TabWidth, LeadingNumber(rest));
        break;
    case 'U':
        if (StartsWith(rest, "P")) {
            const std::string digit = toolkit::TrimSet(rest.substr(1));
            if (!digit.empty() && IsDigit(digit[0]))
                page.UnnumberedPages = static_cast<std::uint16_t>(digit[0] - '0');
        }
        break;
    case 'B':
        if (StartsWith(rest, "PA")) ApplyBlankAfter(rest.substr(2));
        break;
    case 'A':
        page.Alternate = true;
        break;
    default:
        if (directive[0] >= '1' && directive[0] <= '9') ApplyLineDirective(directive, block);
        break;
    }
}

void ApplyHeaderLine(std::string line) {
    if (line.find("{.U") != std::string::npos) {
        const std::string answer =
            hooks.EnterString ? hooks.EnterString(line, NoBlock) : std::string();
        subst.PendingLine = std::string(toolkit::CutTo(answer, PendingLineMax));
    }
    TakeLineDirectives(line, [](std::string_view directive, Block block) {
        // Once a block header is loaded the layout is fixed for the whole run.
        if (!page.BlockHeaderLoaded) ApplyDirective(directive, block);
    });
}

std::vector<std::string> BlockHeaderNames(std::string_view headerFile) {
    std::vector<std::string> names;
    TextLines lines;
    if (!OpenTextLines(lines, headerFile)) return names;
    while (!TextLinesAtEnd(lines)) {
        std::string line = ReadTextLine(lines);
        TakeLineDirectives(line, [&](std::string_view directive, Block) {
            if (directive.empty() || directive[0] != '@') return;
            directive.remove_prefix(StartsWith(directive, "@@") ? 2 : 1);
            std::string name = BlockHeaderName(directive);
            if (!name.empty()) names.push_back(std::move(name));
        });
    }
    return names;
}

void ReadHeaderText(TextLines& lines) {
    for (;;) {
        std::string line;
        if (!subst.PendingLine.empty()) {
            line = std::move(subst.PendingLine);
            subst.PendingLine.clear();
        } else if (TextLinesAtEnd(lines)) {
            break;
        } else {
            line = ReadTextLine(lines);
        }
        ApplyHeaderLine(std::move(line));
    }
}

void ReadHeaderFile(std::string_view name) {
    TextLines lines;
    if (!OpenTextLines(lines, name)) return;
    ReadHeaderText(lines);
}

void LoadIdentity() {
    std::string name = "ZEM.ID";
    TextLines lines;
    if (FindReadable(name) && OpenTextLines(lines, name))
        subst.IdString = ReadTextLine(lines, IdStringMax);
    else
        subst.IdString.assign(1, ' ');
}

} // namespace vedrel
