/*
 * Builds one printed header or footer line from its three segments. Each segment is turned into
 * its text for the current page, then the sides are cut to the width, padded apart and overlaid
 * with the centre. The layout and the physical page come from shared state, which must be current
 * before a call.
 */
#include "vedrel/compose_line.h"

#include <utility>

#include "toolkit/strings.h"
#include "toolkit/text_ops.h"

namespace vedrel {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A segment as it prints on this page: defined-empty and unnumbered pages give nothing, the
// marker gives the page number, and ".Pg" with its digits goes.
std::string PrintedSegment(std::string s) {
    if (s.size() == 1 && s[0] == DefinedEmpty) return {};
    if (s.find(PageMarker) != std::string::npos) {
        // A marker on an unnumbered page drops its whole segment, so words around the number do
        // not stand there alone.
        if (engine.PhysicalPage <= page.UnnumberedPages) return {};
        toolkit::ReplaceAll(std::string(1, PageMarker), toolkit::NumText(PrintedPageNumber()), s);
    }
    // Each pass removes at least three characters, so the loop ends; "a.Pg12b" becomes "ab".
    for (std::size_t at = s.find(".Pg"); at != std::string::npos; at = s.find(".Pg")) {
        std::size_t end = at + 3;
        while (end < s.size() && IsDigit(s[end]))
            ++end;
        s.erase(at, end - at);
    }
    return s;
}

// Shortens left and right until both fit the width together.
void FitSides(std::string& left, std::string& right, bool hasCentre, int width) {
    if (width <= 0) {
        left.clear();
        right.clear();
        return;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    while (left.size() + right.size() > w) {
        if (hasCentre) {
            // Each side keeps its own half, so the centre can stand between them.
            left.resize(std::min(left.size(), w / 2));
            if (right.size() > w - w / 2) right.erase(0, right.size() - (w - w / 2));
            continue;
        }
        // The sides give way in turn: an odd total shortens the right at its front, an even one
        // the left at its end. Lengths 6 and 6 at width 9 go to 5+6, 5+5 and 4+5.
        const bool odd = (left.size() + right.size()) % 2 == 1;
        if (odd ? !right.empty() : left.empty())
            right.erase(0, 1);
        else
            left.pop_back();
    }
}

} // namespace

std::uint16_t PrintedPageNumber() {
    return static_cast<std::uint16_t>(engine.PhysicalPage + page.PageOffset - page.UnnumberedPages);
}

std::string ComposeLine(const HeaderLine& line) {
    std::string left = line.segment[LeftSegment];
    std::string centre = line.segment[CentreSegment];
    std::string right = line.segment[RightSegment];
    if (page.Alternate && engine.PhysicalPage % 2 == 0) std::swap(left, right);
    left = PrintedSegment(std::move(left));
    centre = PrintedSegment(std::move(centre));
    right = PrintedSegment(std::move(right));

    const int width = page.TextWidth;
    FitSides(left, right, !centre.empty(), width);
    if (width <= 0) return {};
    std::string out = left;
    // FitSides has made this difference zero or more; being unsigned, it would otherwise wrap to a
    // huge count.
    out.append(static_cast<std::size_t>(width) - left.size() - right.size(), ' ');
    out += right;
    if (!centre.empty()) {
        // A centre wider than the line loses both ends: 14 characters at width 10 start at -2 and
        // keep the middle 10.
        const int start = (width - static_cast<int>(centre.size())) / 2;
        for (std::size_t i = 0; i < centre.size(); ++i) {
            const long column = start + static_cast<long>(i);
            if (column >= 0 && column < width) out[static_cast<std::size_t>(column)] = centre[i];
        }
    }
    const std::size_t last = out.find_last_not_of(' ');
    out.resize(last == std::string::npos ? 0 : last + 1);
    return out;
}

} // namespace vedrel
