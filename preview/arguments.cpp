/*
 * Turns the command-line words into an Arguments value in one pass from left to right, ending at
 * the first error. TakeValue handles both spellings of an option with a value and moves the index
 * past a value that is a word of its own. Defaults that depend on the whole line are settled after
 * the loop.
 */
#include "preview/arguments.h"

namespace preview {

namespace {

// "--name VALUE" or "--name=VALUE"; true when the word is the option.
bool TakeValue(const std::vector<std::string>& words, std::size_t& i, const std::string& name,
               std::string& value, std::string& error) {
    const std::string& word = words[i];
    if (word == name) {
        // Still returns true, so the caller's chain stops here and "unknown option" does not
        // replace this message.
        if (i + 1 >= words.size()) {
            error = name + " needs a value";
            return true;
        }
        // Taken as it stands, even if it begins with dashes; the increment makes the caller's loop
        // skip it.
        value = words[++i];
        return true;
    }
    // The "=" is part of the match, so "--png=out" gives "out" while "--pngs" is no match.
    if (word.rfind(name + "=", 0) == 0) {
        value = word.substr(name.size() + 1);
        return true;
    }
    return false;
}

} // namespace

std::optional<Arguments> ParseArguments(const std::vector<std::string>& words, std::string& error) {
    Arguments arguments;
    bool inputNamed = false, optionsEnded = false;
    error.clear();
    for (std::size_t i = 0; i < words.size() && error.empty(); ++i) {
        const std::string& word = words[i];
        std::string value;
        // A word with a single dash, such as "-x", counts as the input file; after "--", so does
        // "--odd".
        if (optionsEnded || word == "-" || word.rfind("--", 0) != 0) {
            if (inputNamed) {
                error = "only one input file, please: " + word;
                break;
            }
            arguments.input = word;
            inputNamed = true;
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help") {
            arguments.help = true;
        } else if (word == "--terminal") {
            arguments.terminal = true;
        } else if (TakeValue(words, i, "--printer", value, error)) {
            // Without this, a missing value would be reported as a wrong printer name.
            if (!error.empty()) break;
            arguments.printer = LanguageNamed(value);
            if (!arguments.printer) error = "--printer takes escp or pcl, not " + value;
        } else if (TakeValue(words, i, "--paper", value, error)) {
            if (!error.empty()) break;
            if (value == "letter" || value == "Letter") arguments.paper = Paper::Letter;
            else if (value == "a4" || value == "A4") arguments.paper = Paper::A4;
            else error = "--paper takes letter or a4, not " + value;
        } else if (TakeValue(words, i, "--data", arguments.dataFile, error) ||
                   TakeValue(words, i, "--pdf", arguments.pdfFile, error) ||
                   TakeValue(words, i, "--png", arguments.pngFolder, error)) {
            // the value is in place
        } else {
            error = "unknown option " + word;
        }
    }
    if (!error.empty()) return std::nullopt;
    if (arguments.input == "-") arguments.input.clear();
    // --help alone also ends up with terminal set, so the caller has to test help separately.
    if (arguments.pdfFile.empty() && arguments.pngFolder.empty()) arguments.terminal = true;
    return arguments;
}

} // namespace preview
