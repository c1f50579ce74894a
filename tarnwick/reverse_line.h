// Mirrors a header or footer line for an even page: the left, centre and right segments
// (separated by runs of at least `divider` blanks) are laid out again at `width` columns with
// the right segment first and the left one last. Overprinted parts (text, CR, more text) share
// the layout of the part with the most text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr std::size_t MaxLineParts = 4;

// The segments of the model part, positions as in the part.
struct SegmentLayout {
    std::size_t LeadBlanks = 0;
    std::string LeftSegment;
    std::size_t GapAfterLeft = 0;
    std::string CentreSegment;
    std::size_t GapBeforeRight = 0;
    std::string RightSegment;
    std::size_t TrailBlanks = 0;
};

// The layout of one part (without its closing CR), by divider blanks.
SegmentLayout AnalyzeModel(std::string_view part, std::size_t divider);

// Reverses line in place. False when it has more than 4 parts (the line is left as it was).
// A width of 0 keeps the line as it is; a part longer than width is reversed at the longest
// part's length, so no text is cut off.
bool ReverseLine(std::string& line, std::size_t width, std::size_t divider);

} // namespace tarnwick
