// Keyword substitution in header and footer segments, and the bracketed prompt and quoted default
// of a user-string line.
#pragma once

#include <string>
#include <string_view>

#include "vedrel/vedrel_state.h"

namespace vedrel {

// One segment text with .Us, .Fn, .Fd, .Pd, .Ft, .Pt, .Id replaced, escapes and "#" turned into
// PageMarker; an empty result becomes DefinedEmpty alone. block: the block the segment is in.
std::string Substitute(std::string_view text, Block block);

// The text after the first `open` up to the next `close`; empty when no closing character follows.
std::string BracketedText(std::string_view text, char open, char close);
// text without its first bracketed part (opening character through closing character, or to the
// end when there is no closing character).
std::string RemoveBracketed(std::string_view text, char open, char close);
// The prompt between "[" and "]" and the default between two double quotes.
inline std::string PromptText(std::string_view text) {
    return BracketedText(text, '[', ']');
}
inline std::string DefaultAnswer(std::string_view text) {
    return BracketedText(text, '"', '"');
}
// text without both bracketed parts.
std::string RemovePromptAndDefault(std::string_view text);

// ReplaceAll: every occurrence of key replaced, the replacement cut to 80 characters and the
// result to 255; a replacement that holds the key is inserted once and the search goes on after it.
std::string ReplaceAll(std::string_view text, std::string_view key, std::string_view replacement);

// ---- EnterString without its screen dialog -------------------------------------------------

// What a user-string question shows: the label before the field ("Enter string: ",
// "Enter Hdr string: ", "Enter Ftr string: "), the prompt line (the bracketed text, or the
// standard line for ".Us" or "{.U") and the default answer (the quoted text, empty when none).
struct UserStringQuestion {
    std::string Label;
    std::string Prompt;
    std::string Default;
};
UserStringQuestion QuestionFor(std::string_view text, Block block);

// EnterString's rules around its dialog. block: NoBlock for "{.U", else the block of ".Us".
// A ".Us" is answered by UserString once it is set; while the first file is prepared the
// question is asked (ask shows it and gives the typed answer; in batch mode the default is taken
// without it) and a ".Us" answer becomes UserString, a "{.U" answer is collected while a list is
// pending; for later files of a pending list "{.U" replays the collected answers in turn;
// otherwise the answer is empty. The program installs hooks.EnterString as this with its dialog.
std::string EnterString(std::string_view text, Block block,
                        std::string (*ask)(const UserStringQuestion& question));

} // namespace vedrel
