// Name texts: the short name of an input file, the proposed output name, list-file lines.
#pragma once

#include <string>
#include <string_view>

namespace vedrel {

// Up to 20 characters: no drive or directory, at most 3 after the first dot, trimmed, upper case.
std::string ShortName(std::string_view name);
// The proposed output name for an input name: CHAPTER.003 gives CHAPTER.004, REPORT.TXT gives
// REPORT.001.
std::string DefaultOutputName(std::string_view inputName);
// 'TXT' gives '001', '001' gives '002', '9' gives '010', '999' gives '000'.
std::string NextExtension(std::string_view extension);

// One line of a list file: the file spec and the title (up to 80), if any.
struct ListLine {
    std::string FileSpec;
    std::string Title;
    bool HasTitle = false;
};
ListLine SplitListLine(std::string_view line);

} // namespace vedrel
