// The wildcard file list: the files a name or a DOS wildcard pattern stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Names in the list, like the pattern, hold at most this many characters.
inline constexpr std::size_t ListNameMax = 64;

// The directory part of a pattern: everything up to its last ":", "\" or "/" ("" when none).
std::string_view DirectoryPart(std::string_view pattern);

// Appends to names what pattern (cut to 64 characters) stands for. With "*" or "?": every
// ordinary, read-only or archived file that matches (no hidden or system files, no directories),
// as the pattern's directory part + the found name, in the order of the directory search.
// Without: the name as written, when it can be opened. True when anything was appended.
//
// The list is a vector: names are only ever appended and then walked in order, which a vector
// does without a tail pointer and with one block of storage.
bool AppendFileList(std::string_view pattern, std::vector<std::string>& names);

} // namespace toolkit
