/*
 * Judges lines blank by their segments, measures a block variant by its last line in use, and
 * resets the shared header model or gives it the default footer.
 */
#include "vedrel/header_model.h"

namespace vedrel {

namespace {

bool SegmentIsBlank(const std::string& segment) {
    return segment.empty() || (segment.size() == 1 && segment[0] == DefinedEmpty);
}

} // namespace

bool LineIsBlank(const HeaderLine& line) {
    for (const std::string& segment : line.segment)
        if (!SegmentIsBlank(segment)) return false;
    return true;
}

std::int16_t CountLines(Block block, int variant) {
    if (block > FooterBlock || variant < 0 || variant > 1) return 0;
    const BlockVariant& lines = header.variant[block][variant];
    for (int n = LinesPerVariant; n >= 1; --n)
        if (!LineIsBlank(lines.line[n - 1])) return static_cast<std::int16_t>(n);
    return 0;
}

void ClearHeaderModel() {
    header = HeaderModel{};
}

void InstallDefaultFooter() {
    subst.HeaderCaption = "Header:      Default       ";
    BlockVariant& first = header.variant[FooterBlock][0];
    first.line[2].segment[CentreSegment] = std::string("-- ") + PageMarker + " --";
    header.variant[FooterBlock][1] = first;
}

} // namespace vedrel
