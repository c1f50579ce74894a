/*
 * Finishes the bytes of one page in place. The blank tail comes off first, then the footer lines
 * may be reversed, and last the page gets its form feed or its padding. Stripping has to come
 * first, because the footer is sought backwards from the page's last byte. All state is in the
 * ByteBuffer the caller hands in.
 */
#include "tarnwick/page_end.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tarnwick/margins.h"
#include "tarnwick/reverse_line.h"

namespace tarnwick {

namespace {

constexpr char CR = '\r', LF = '\n', FF = '\f';

bool IsPageTrailing(std::uint8_t c) {
    return c == '\t' || c == LF || c == FF || c == CR || c == 26 || c == ' ';
}

} // namespace

std::size_t StripPageEnd(ByteBuffer& page) {
    const std::uint8_t* bytes = page.Data();
    std::size_t size = page.Size(), lineFeeds = 0;
    // "Text" CR LF CR LF shrinks to "Text" and gives 2.
    while (size > 0 && IsPageTrailing(bytes[size - 1])) {
        if (bytes[size - 1] == LF) ++lineFeeds;
        --size;
    }
    page.Shrink(size);
    return lineFeeds;
}

std::size_t LastLineLength(const ByteBuffer& page, std::size_t end) {
    const std::uint8_t* bytes = page.Data();
    for (std::size_t i = end; i >= 2; --i)
        if (bytes[i - 1] == LF && bytes[i - 2] == CR) return end - i;
    return end;
}

std::optional<ClosingLines> ReverseFooter(ByteBuffer& page, const FooterReversal& footer) {
    std::vector<std::string> lines;
    std::size_t end = page.Size();
    while (lines.size() < footer.lines) {
        const std::size_t length = LastLineLength(page, end);
        if (length < 2) break;
        const std::size_t start = end - length;
        lines.emplace(lines.begin(), page.View().substr(start, length));
        page.Shrink(start); // the line above keeps its CR LF
        if (start < 2) break;
        // Steps over the CR LF still in the page: after a line that starts at 10, the next one up
        // ends at 8.
        end = start - 2;
    }
    for (std::string& line : lines) {
        // EndLine puts no margin before a line that starts with CR, so none is taken off here.
        const bool margined = footer.margin > 0 && line[0] != CR;
        if (margined) RemoveMargin(line, footer.margin);
        if (!ReverseLine(line, footer.width, footer.divider))
            return ClosingLines{"PageOut ran out of RAM", "(PageOut)"};
        if (margined) InsertMargin(line, footer.margin);
    }
    for (const std::string& line : lines) {
        if (!page.Append(line) || !page.Append("\r\n"))
            return ClosingLines{"PageOut ran out of RAM", "(PeelLine)"};
    }
    return std::nullopt;
}

bool EndWithFormFeed(ByteBuffer& page) {
    // A reversed footer has left its own CR LF at the end; a page that was only stripped has none
    // yet.
    if (!page.Empty() && page.Back() == LF) return page.Append(FF);
    return page.Append("\r\n\f");
}

bool PadSelfPagedPage(ByteBuffer& page, int pageLength, bool blankPage) {
    const std::size_t have =
        blankPage
            ? 0
            : static_cast<std::size_t>(std::count(page.Data(), page.Data() + page.Size(), LF));
    // With pageLength 66, a page holding 50 line feeds gets 16 pairs, and one holding 66 or more
    // still gets 1.
    const std::size_t wanted = static_cast<std::size_t>(std::max(pageLength, 1));
    // A page always ends with its last line's own line end.
    std::size_t pairs = have < wanted ? wanted - have : 1;
    if (blankPage) pairs = wanted;
    if (!page.Reserve(page.Size() + 2 * pairs)) return false;
    while (pairs-- > 0)
        page.Append("\r\n");
    return true;
}

} // namespace tarnwick
