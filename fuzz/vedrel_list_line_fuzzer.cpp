// A Vedrel list file over arbitrary bytes: its lines as a DOS text read gives them, each split
// into file spec and title. A file spec never holds a space or starts with a tab
// (a tab before the first space belongs to it), a title is at most 80 characters and only lines
// with a title say so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "vedrel/file_names.h"
#include "vedrel/text_lines.h"

using namespace vedrel;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    toolkit::MemoryText memory{std::string_view(reinterpret_cast<const char*>(data), size)};
    TextLines lines;
    OpenTextLines(lines, toolkit::MemorySource(memory));
    std::size_t count = 0;
    while (!TextLinesAtEnd(lines)) {
        const std::string line = ReadTextLine(lines);
        Check(line.size() <= TextLineMax);
        Check(line.find_first_of("\r\n\x1A") == std::string::npos);
        Check(++count <= size); // every line takes at least one byte
        const ListLine split = SplitListLine(line);
        Check(split.FileSpec.find(' ') == std::string::npos);
        // The file spec is what stands before the first space: a tab may end it.
        Check(split.FileSpec.empty() || !Blank(split.FileSpec.front()));
        Check(split.HasTitle || split.FileSpec.empty() || !Blank(split.FileSpec.back()));
        Check(split.Title.size() <= 80);
        Check(split.HasTitle == !split.Title.empty());
        Check(split.Title.empty() || (!Blank(split.Title.front()) && !Blank(split.Title.back())) ||
              split.Title.size() == 80);
        (void)ShortName(split.FileSpec);
        (void)DefaultOutputName(split.FileSpec);
    }
    return 0;
}
