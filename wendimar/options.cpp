#include "wendimar/options.h"

#include "toolkit/strings.h"

namespace wendimar {

std::string NextToken(std::string& text) {
    std::size_t from = text.find_first_not_of(' ');
    if (from == std::string::npos) {
        text.clear();
        return {};
    }
    std::size_t to = from + 1;
    while (to < text.size() && text[to] != '/' && text[to] != ' ') ++to;
    std::string token = text.substr(from, to - from);
    text.erase(0, to);
    return token;
}

std::uint64_t OptionNumber(std::string_view token) {
    std::uint64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') continue;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > MaxOptionNumber) value = MaxOptionNumber;
    }
    return value;
}

namespace {

void ReportFileOption(const std::string& token, RunState& run) {
    run.ToReportFile = true;
    if (token.size() <= 2 || token[2] != ':') return;
    std::string rest = token.substr(3);
    if (!rest.empty() && (rest.back() == ':' || rest.back() == '\\')) rest += run.ReportFileName;
    if (rest.size() > MaxReportNameLength) rest.resize(MaxReportNameLength);
    run.ReportFileName = rest;
}

void Option(const std::string& token, RunState& run) {
    switch (token[1]) {
    case 'C':
        run.Compact = true;
        run.Verbose = true;
        break;
    case 'F': ReportFileOption(token, run); break;
    case 'L':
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

} // namespace

void ParseEntry(std::string_view text, RunState& run, std::vector<std::string>& specs) {
    std::string rest = toolkit::UpperCase(text.substr(0, MaxEntryLength));
    while (!rest.empty()) {
        std::string token = NextToken(rest);
        if (token.empty()) break;
        if (token.size() > 1 && token[0] == '/') {
            Option(token, run);
        } else if (specs.size() < MaxFileSpecs) {
            if (token.size() > MaxSpecLength) token.erase(0, token.size() - MaxSpecLength);
            specs.push_back(token);
        }
    }
}

} // namespace wendimar
