/*
 * Builds a page out of text runs, grey bands, line positions and code names, and passes it to the
 * sink when it is ejected or the input ends. Characters that follow on in the same style, line and
 * cell width join the last run; others open a new one. The head moves on even when nothing is
 * stored, so later text keeps its place.
 */
#include "preview/print_head.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace preview {

namespace {

// The position is compared with a small slack because the head may have got there by adding up
// fractional cells; line, width and style must match exactly.
bool ContinuesLastRun(const PrintHead& head, double cellWidth) {
    if (head.page.runs.empty()) return false;
    const TextRun& last = head.page.runs.back();
    return last.y == head.y && last.cellWidth == cellWidth && last.style == head.style &&
           std::fabs(last.Right() - head.x) < 0.01;
}

void Deliver(PrintHead& head) {
    if (head.sink.takePage) head.sink.takePage(head.sink.context, std::move(head.page));
}

} // namespace

void StartHead(PrintHead& head, PageSink sink, double widthInches, double heightInches) {
    head.sink = sink;
    head.page = Page{};
    head.page.widthInches = widthInches;
    head.page.heightInches = heightInches;
    head.x = head.y = 0;
    head.style = TextStyle{};
}

void PrintCharacter(PrintHead& head, std::string_view utf8, double cellWidth) {
    if (ContinuesLastRun(head, cellWidth)) {
        TextRun& last = head.page.runs.back();
        last.text += utf8;
        ++last.chars;
        head.x = last.Right(); // no drift from adding up cells
        // From x 0 with cells of 72, two blanks and an "A" give one run starting at 144; a blank
        // after the "A" would join that run.
        return;
    } else if (!(utf8 == " " && !head.style.underline)) {
        if (head.page.runs.size() < MaxRunsPerPage) {
            TextRun run;
            run.x = head.x;
            run.y = head.y;
            run.cellWidth = cellWidth;
            run.style = head.style;
            run.text = utf8;
            run.chars = 1;
            head.page.runs.push_back(std::move(run));
        } else {
            ++head.page.droppedRuns;
        }
    }
    head.x += cellWidth;
}

void PrintAscii(PrintHead& head, std::string_view text, double cellWidth) {
    std::size_t i = 0;
    if (!ContinuesLastRun(head, cellWidth)) {
        if (!head.style.underline)
            for (; i < text.size() && text[i] == ' '; ++i) head.x += cellWidth;
        if (i == text.size()) return;
        PrintCharacter(head, text.substr(i++, 1), cellWidth);
        // The characters left over are passed in one step.
        if (!ContinuesLastRun(head, cellWidth)) { // the page had no room for another run
            head.x += cellWidth * static_cast<double>(text.size() - i);
            return;
        }
    }
    TextRun& last = head.page.runs.back();
    last.text.append(text.substr(i));
    last.chars += text.size() - i;
    head.x = last.Right();
}

void MoveToLine(PrintHead& head, double y) {
    head.y = y;
    std::vector<double>& lines = head.page.lineYs;
    // Only the last entry is compared, so going back to an earlier line lists it again.
    if ((lines.empty() || lines.back() != y) && lines.size() < MaxLinesPerPage) lines.push_back(y);
}

void NoteCode(PrintHead& head, std::string_view name) {
    std::vector<std::string>& codes = head.page.codes;
    if (std::find(codes.begin(), codes.end(), name) == codes.end()) codes.emplace_back(name);
}

void AddGreyBand(PrintHead& head, const GreyBand& band) {
    if (head.page.bands.size() < MaxRunsPerPage) head.page.bands.push_back(band);
}

void EjectPage(PrintHead& head) {
    // These are read before Deliver, which may move the page away. The head's place and style are
    // left as they are.
    const int next = head.page.number + 1;
    const double width = head.page.widthInches, height = head.page.heightInches;
    const bool landscape = head.page.landscape;
    const double originX = head.page.originX;
    Deliver(head);
    head.page = Page{};
    head.page.number = next;
    head.page.widthInches = width;
    head.page.heightInches = height;
    head.page.landscape = landscape;
    head.page.originX = originX;
}

void FinishHead(PrintHead& head) {
    // A page with only line positions or code names is not handed over. Clearing it afterwards
    // keeps a second call from delivering it again.
    if (!head.page.runs.empty() || !head.page.bands.empty()) Deliver(head);
    head.page = Page{};
}

} // namespace preview
