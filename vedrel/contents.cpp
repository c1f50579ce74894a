/*
 * Runs the input files in turn and, for a titled list, finishes with the contents pages. The name
 * and the contents entry of a listed file are passed to ProcessFile through shared state, so both
 * are set before the call. The contents come last because they print the first page stored for
 * each entry.
 */
#include "vedrel/contents.h"

#include "vedrel/page_engine.h"
#include "vedrel/page_output.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr int ContentsIndent = 8;
// Must equal the number of lines WriteHeading writes, as the line count of a page starts from it.
constexpr int HeadingLines = 6;

void WriteHeading(int width) {
    WriteLine("");
    WriteLine("");
    WriteLine("");
    // The indent of 8 plus half the width, less half the word, centres it over the entries; a
    // negative result is held at 0, since the cast would make it huge.
    WriteLine(std::string(static_cast<std::size_t>(width / 2 + 4 > 0 ? width / 2 + 4 : 0), ' ') +
              "Contents");
    WriteLine("");
    WriteLine("");
}

} // namespace

std::uint16_t ContentsPageNumber(std::uint16_t storedPage) {
    const auto shift = static_cast<std::uint16_t>(page.PageOffset - page.UnnumberedPages);
    if (shift >= storedPage) return 1;
    return static_cast<std::uint16_t>(storedPage + shift);
}

std::string ContentsLine(std::string_view title, std::uint16_t number, int width) {
    std::string numberText = " " + std::to_string(number);
    const long target = static_cast<long>(width) - static_cast<long>(title.size());
    if (static_cast<long>(numberText.size()) < target) {
        // Built from the right, so the dots stand in the same columns on every line.
        std::string leader;
        std::size_t length = numberText.size();
        while (static_cast<long>(length) < target) {
            leader += length % 2 == 1 ? '.' : ' ';
            ++length;
        }
        numberText.insert(0, std::string(leader.rbegin(), leader.rend()));
    }
    // Blanks the dot that could touch the title. "Intro" with number 7 and width 15 gets 10
    // characters here, "  . . .  7".
    numberText[0] = ' ';
    return std::string(ContentsIndent, ' ') + std::string(title) + numberText;
}

void WriteContents() {
    const int width = page.TextWidth - 16;
    if (page.Alternate && engine.PhysicalPage % 2 == 0) {
        WriteText("\f");
        ++engine.PhysicalPage;
    }
    WriteHeading(width);
    int count = HeadingLines;
    for (std::size_t i = 0; i < lists.Contents.size(); ++i) {
        const ContentsEntry& entry = lists.Contents[i];
        WriteLine(ContentsLine(entry.Title, ContentsPageNumber(entry.FirstPage), width));
        ++count;
        const bool last = i + 1 == lists.Contents.size();
        // A page filled by the last entry gets one form feed and no further heading.
        if (count == page.PageLength || last) {
            WriteText("\f");
            if (!last) {
                WriteHeading(width);
                count = HeadingLines;
            }
        }
    }
}

void RunAll() {
    if (lists.Files.empty()) {
        ProcessFile();
        // Cleared after the first file is done, so that file still runs with the flag set.
        options.FirstFile = false;
    } else {
        for (const FileEntry& file : lists.Files) {
            options.InputName = file.Name;
            lists.ContentsCurrent = file.ContentsIndex;
            ProcessFile(file.FirstOfEntry);
            options.FirstFile = false;
        }
        lists.ContentsCurrent = -1;
        if (!lists.Contents.empty()) WriteContents();
    }
    page.BlockHeader.clear();
}

} // namespace vedrel
