/*
 * Cuts a line into its overprinted parts, pads them to one length and lays each out again from the
 * places measured in a single model part. ReverseLine drives the steps: the part with the most
 * text goes to AnalyzeModel, then ReadSegments and RebuildPart treat each part by that one layout,
 * which keeps overprints in register. No state outlives a call.
 */
#include "tarnwick/reverse_line.h"

#include <algorithm>
#include <vector>

namespace tarnwick {

namespace {

constexpr char Blank = ' ';
constexpr char CR = '\r';

// The line cut after each CR; the character right after a CR always joins the next part.
std::vector<std::string> SplitParts(std::string_view line) {
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        current += line[i];
        if (line[i] == CR) {
            parts.push_back(std::move(current));
            current.clear();
            // Taken without a look at what it is, so a second CR opens the next part: "A" CR CR
            // "B" gives "A" CR and CR "B".
            if (i + 1 < line.size()) current += line[++i];
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool EndsWithCR(const std::string& part) {
    return !part.empty() && part.back() == CR;
}

std::size_t TextLength(const std::string& part) {
    return part.size() - (EndsWithCR(part) ? 1 : 0);
}

void PadPart(std::string& part, std::size_t width) {
    const bool cr = EndsWithCR(part);
    // The CR comes off first so that the blanks go in before it. The width must be at least the
    // text length, or resize would cut text.
    if (cr) part.pop_back();
    part.resize(width, Blank);
    if (cr) part += CR;
}

// Characters that make a part the model: anything but TAB, LF, CR, space and underscore.
std::size_t TextCount(const std::string& part) {
    // An underline overprint made of underscores counts 0 and so cannot displace the text it
    // underlines.
    return static_cast<std::size_t>(std::count_if(part.begin(), part.end(), [](char c) {
        return c != '\t' && c != '\n' && c != CR && c != Blank && c != '_';
    }));
}

// The model's segments read again from another part, at the model's places and lengths.
SegmentLayout ReadSegments(std::string_view part, const SegmentLayout& model) {
    SegmentLayout seg = model;
    const std::size_t n = part.size();
    auto read = [&](std::size_t from, std::size_t length) {
        // substr throws when its start lies past the end, hence the min.
        return std::string(part.substr(std::min(from, n), length));
    };
    seg.LeftSegment = read(model.LeadBlanks, model.LeftSegment.size());
    seg.CentreSegment = read(model.LeadBlanks + model.LeftSegment.size() + model.GapAfterLeft,
                             model.CentreSegment.size());
    const std::size_t rightLength = model.RightSegment.size();
    // The sizes are unsigned, so both subtractions are guarded against going below 0.
    const std::size_t rightEnd = n >= model.TrailBlanks ? n - model.TrailBlanks : 0;
    seg.RightSegment = read(rightEnd >= rightLength ? rightEnd - rightLength : 0, rightLength);
    return seg;
}

void Put(std::string& part, std::size_t from, const std::string& text) {
    for (std::size_t i = 0; i < text.size() && from + i < part.size(); ++i)
        part[from + i] = text[i];
}

void RebuildPart(std::string& part, const SegmentLayout& seg) {
    const std::size_t n = part.size();
    // The old text can be wiped because seg holds copies of it. With "AB", 6 blanks, "CD", 7
    // blanks and "EFG" in 20 columns, EFG goes to offset 0, AB to 20 - 2 = 18 and CD to 0 + 3 + 7
    // = 10.
    part.assign(n, Blank);
    if (!seg.RightSegment.empty()) Put(part, seg.TrailBlanks, seg.RightSegment);
    const std::size_t leftUsed = seg.LeadBlanks + seg.LeftSegment.size();
    if (!seg.LeftSegment.empty() && n >= leftUsed) Put(part, n - leftUsed, seg.LeftSegment);
    if (!seg.CentreSegment.empty())
        Put(part, seg.TrailBlanks + seg.RightSegment.size() + seg.GapBeforeRight,
            seg.CentreSegment);
}

} // namespace

SegmentLayout AnalyzeModel(std::string_view part, std::size_t divider) {
    SegmentLayout seg;
    // Positions count from 1, as the layout describes them; signed so that e may pass below s.
    const long d = static_cast<long>(divider);
    long s = 1, e = static_cast<long>(part.size());
    auto blank = [&](long pos) { return part[static_cast<std::size_t>(pos - 1)] == Blank; };
    auto at = [&](long pos) { return part[static_cast<std::size_t>(pos - 1)]; };
    if (e == 0) return seg;
    while (blank(s) && s < e) {
        ++seg.LeadBlanks;
        ++s;
    }
    // With a divider of 3, three leading blanks stay an indent of the left segment, while four
    // mean that the text starts with the centre or right one.
    if (static_cast<long>(seg.LeadBlanks) > d) { // no left segment
        seg.GapAfterLeft = seg.LeadBlanks;
        seg.LeadBlanks = 0;
    }
    while (blank(e) && s < e) {
        ++seg.TrailBlanks;
        --e;
    }
    if (static_cast<long>(seg.TrailBlanks) > d) { // no right segment
        seg.GapBeforeRight = seg.TrailBlanks;
        seg.TrailBlanks = 0;
    }
    if (seg.GapAfterLeft == 0) {
        while (s <= e) {
            if (!blank(s)) {
                seg.LeftSegment += at(s++);
                continue;
            }
            // A blank run shorter than the divider stays inside the segment.
            bool textFollows = false;
            // Looks at the d - 1 places after this blank. With d = 3, "A  B" stays one segment,
            // but three blanks between A and B end it.
            for (long k = 1; k < d && s + k <= e; ++k)
                textFollows = textFollows || !blank(s + k);
            if (!textFollows) break;
            while (s <= e && blank(s)) {
                seg.LeftSegment += Blank;
                ++s;
            }
        }
    }
    // The same search from the right end; if the left segment took all the text, s is already past
    // e and nothing is left for the right.
    if (seg.GapBeforeRight == 0) {
        while (s <= e) {
            if (!blank(e)) {
                seg.RightSegment.insert(seg.RightSegment.begin(), at(e--));
                continue;
            }
            bool textBefore = false;
            for (long k = 1; k < d && e - k >= s; ++k)
                textBefore = textBefore || !blank(e - k);
            if (!textBefore) break;
            while (s < e && blank(e)) {
                seg.RightSegment.insert(seg.RightSegment.begin(), Blank);
                --e;
            }
        }
    }
    // What remains between the outer segments is gap, centre, gap; stopping at s < e leaves at
    // least one character for the test below.
    while (s < e && blank(s)) {
        ++seg.GapAfterLeft;
        ++s;
    }
    while (s < e && blank(e)) {
        ++seg.GapBeforeRight;
        --e;
    }
    // A last single blank is no centre.
    if (s <= e && !(s == e && blank(s)))
        seg.CentreSegment =
            part.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1));
    return seg;
}

bool ReverseLine(std::string& line, std::size_t width, std::size_t divider) {
    if (width == 0) return true;
    std::vector<std::string> parts = SplitParts(line);
    // Checked before line is touched, so a refusal leaves it whole.
    if (parts.size() > MaxLineParts) return false;
    std::size_t used = width;
    for (const std::string& part : parts)
        used = std::max(used, TextLength(part));
    std::size_t model = 0, best = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        PadPart(parts[i], used);
        const std::size_t count = TextCount(parts[i]);
        // Only a higher count replaces the model, so the first part wins a tie.
        if (count > best) best = count, model = i;
    }
    if (parts.empty()) return true;
    const std::string& modelPart = parts[model];
    // The closing CR is left out, as it would otherwise count as text at the right edge. "Title"
    // padded to 80 has 75 trailing blanks, so it is a left segment and ends up at offset 75.
    const SegmentLayout layout =
        AnalyzeModel(std::string_view(modelPart).substr(0, TextLength(modelPart)), divider);
    line.clear();
    for (std::string& part : parts) {
        const bool cr = EndsWithCR(part);
        if (cr) part.pop_back();
        RebuildPart(part, ReadSegments(part, layout));
        if (cr) part += CR;
        line += part;
    }
    return true;
}

} // namespace tarnwick
