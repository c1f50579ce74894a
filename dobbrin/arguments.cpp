/*
 * Sorts the words in one pass and leaves the opening of files to the user of the result.
 * ParseCommandLine hands its index to SwitchValue, which moves it on when a switch takes the next
 * argument as its value. ClassifyOutWord is a separate step that compares capitals only, so it
 * needs words as OutWords holds them.
 */
#include "dobbrin/arguments.h"

#include "platform/host_file.h"
#include "toolkit/strings.h"

namespace dobbrin {

namespace {

std::string Prepared(std::string_view arg) {
    return toolkit::TrimSet(toolkit::UpperCase(arg));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The rest of a "/D" or "/N" word, or, when the word is only the switch, the next argument,
// which it then uses up ("" when there is none).
std::string SwitchValue(const std::string& word, const std::vector<std::string>& args,
                        std::size_t& i) {
    // "/DEPSON" gives "EPSON". A lone "/D" takes whatever follows, even "/B", which then no longer
    // acts as a switch.
    if (word.size() > 2) return word.substr(2);
    if (i + 1 < args.size()) return Prepared(args[++i]);
    return {};
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty()) {
        line.ShowUsage = true;
        return line;
    }
    line.ReadFile = toolkit::UpperCase(args[0]);
    if (line.ReadFile.find('?') != std::string::npos) {
        line.ShowUsage = true;
        return line;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string word = Prepared(args[i]);
        // Tested on the argument as typed, before the switches, since the upper-cased word would
        // no longer spell the same host path.
        if (platform::IsHostPathWord(args[i])) {
            line.OutWords.push_back(word); // "/boot/x.prn" is a file, not /B
        } else if (StartsWith(word, "/D")) {
            line.DataFileName = SwitchValue(word, args, i);
        } else if (StartsWith(word, "/B")) {
            line.Batch = true;
        } else if (StartsWith(word, "/N")) {
            // The test is for a count being present, not for its value: "/N0" stores 0, while
            // "/NX" after "/N3" leaves 3.
            if (const auto copies = CopyCount(SwitchValue(word, args, i))) line.Copies = copies;
        } else {
            line.OutWords.push_back(word);
        }
    }
    return line;
}

std::optional<std::int16_t> CopyCount(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // 32768 passes here only for the sake of "-32768"; without a minus sign the later test
        // rejects it. Stopping inside the loop also keeps long digit strings from overflowing.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

OutChoice ClassifyOutWord(std::string_view word) {
    // The length must match exactly, so "LPT1:" and "LPT10" are files.
    if (word.size() == 4 && StartsWith(word, "LPT")) {
        const char d = word[3];
        if (d < '1' || d > '9') return {OutKind::NoSuchPort, 0};
        return {OutKind::BiosPort, static_cast<std::uint8_t>(d - '1')};
    }
    if (word == "PRN") return {OutKind::DosPrinter, 0};
    return {OutKind::File, 0};
}

} // namespace dobbrin
