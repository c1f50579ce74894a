// The command-line options and the names of the files: pure text work, no screen and no exit,
// so that the fuzzer and the tests can drive it. A word that must end the run comes back as
// the two closing lines to show.
#pragma once

#include <optional>
#include <string>

#include "tarnwick/split_settings.h"

namespace tarnwick {

// The two closing lines of a run that cannot go on: (lower, upper) as the closing routines take
// them.
struct ClosingLines {
    std::string lower;
    std::string upper;
};

// Takes a number off the front of word: everything up to the first digit goes, then the run of
// digits. No digits: -1. More than 4 digits: nullopt, and peculiar holds the word from those
// digits on for the message.
std::optional<int> NextNumber(std::string& word, std::string& peculiar);

// Applies one option word (/L, /L#, #, /M, /R, /N, /A, with "/", "-" or "#" in front) to s.
// A number of more than 4 digits gives the closing lines instead.
std::optional<ClosingLines> ParseOption(std::string word, SplitSettings& s);

// The message lines for a word after the first that is no option.
ClosingLines NotAParameter(const std::string& word);
// The message lines for a word after the first that names a host path: only one file is split.
ClosingLines PathIsNoOption(const std::string& word);

// InputName, OpenName, BaseName, OddName and EvenName from the typed name: the 8.3 cut applies
// to BaseName only, and the outputs carry no directory.
void BuildNames(const std::string& name, SplitSettings& s);

} // namespace tarnwick
