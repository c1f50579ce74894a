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
inline std::string PromptText(std::string_view text) { return BracketedText(text, '[', ']'); }
inline std::string DefaultAnswer(std::string_view text) { return BracketedText(text, '"', '"'); }
// text without both bracketed parts.
std::string RemovePromptAndDefault(std::string_view text);

// ReplaceAll: every occurrence of key replaced, the replacement cut to 80 characters and the
// result to 255; a replacement that holds the key is inserted once and the search goes on after it.
std::string ReplaceAll(std::string_view text, std::string_view key, std::string_view replacement);

} // namespace vedrel
