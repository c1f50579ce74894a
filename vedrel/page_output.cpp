#include "vedrel/page_output.h"

#include <cstring>
#include <string>

#include "vedrel/compose_line.h"
#include "vedrel/header_model.h"
#include "vedrel/output_file.h"
#include "vedrel/status_box.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::size_t MarginMax = 80;

bool atLineStart = true;

bool IsTrailing(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

std::string_view WithoutTrailing(std::string_view s) {
    while (!s.empty() && IsTrailing(s.back()))
        s.remove_suffix(1);
    return s;
}

void NoteLastByte(char last) {
    atLineStart = last == '\n' || last == '\r' || last == '\f';
}

void MarginAtLineStart() {
    if (atLineStart && !engine.MarginText.empty()) OutputWrite(engine.MarginText);
}

void Emit(std::string_view bytes) {
    if (bytes.empty()) return;
    OutputWrite(bytes);
    NoteLastByte(bytes.back());
}

void EmitWithMargin(std::string_view bytes) {
    MarginAtLineStart();
    Emit(bytes);
}

// text, then ending (CR LF or nothing): every lone CR of text ends a part, and each part that
// starts an output line gets the margin; CRs at the start of a line carry nothing and go.
void WriteParts(std::string_view text, std::string_view ending, bool holdsCr = true) {
    while (holdsCr && !text.empty()) {
        const void* found = std::memchr(text.data(), '\r', text.size());
        if (found == nullptr) break;
        const std::size_t cr =
            static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (cr == 0 && atLineStart) {
            text.remove_prefix(1);
            continue;
        }
        EmitWithMargin(text.substr(0, cr + 1));
        text.remove_prefix(cr + 1);
    }
    if (!text.empty()) {
        MarginAtLineStart();
        OutputWrite(text, ending);
        NoteLastByte(ending.empty() ? text.back() : ending.back());
    } else if (!ending.empty()) {
        EmitWithMargin(ending);
    }
}

void WriteComposed(Block block, int variant, int lines) {
    for (int i = 0; i < lines && i < LinesPerVariant; ++i) {
        const HeaderLine& line = header.variant[block][variant].line[i];
        // A blank line lays out as nothing at all; it need not be composed on every page.
        if (LineIsBlank(line))
            WriteLine("");
        else
            WriteLine(ComposeLine(line));
    }
}

// The empty line that opens a header or a footer. A write error found by then ends the page
// loop (OutputOK false) before the block's lines are composed.
bool OpenBlockLines() {
    WriteLine("");
    engine.OutputOK = !OutputFailed();
    return engine.OutputOK;
}

// The lines of block on this page; after the first page of a file the later pages' count holds.
void WriteBlockLines(Block block, std::int16_t& lineCount) {
    const int variant = engine.FirstPageOfFile ? 0 : 1;
    WriteComposed(block, variant, lineCount);
    if (variant == 0) lineCount = CountLines(block, 1);
}

} // namespace

void WriteLine(std::string_view s) {
    WriteParts(WithoutTrailing(s), CrLf);
    ++engine.LinesOnPage;
}

void WriteText(std::string_view s) {
    WriteParts(s, {});
}

void WriteLine(std::string_view s, bool holdsCr) {
    WriteParts(WithoutTrailing(s), CrLf, holdsCr);
    ++engine.LinesOnPage;
}

void WriteText(std::string_view s, bool holdsCr) {
    WriteParts(s, {}, holdsCr);
}

void WriteHeader() {
    if (!OpenBlockLines()) return;
    WriteBlockLines(HeaderBlock, engine.HeaderLines);
    if (!page.BlockHeaderLoaded) {
        WriteLine("");
    } else if (page.BlockHeaderEveryPage || !engine.FirstPageOfFile) {
        for (const std::string& line : page.BlockHeader)
            WriteLine(line);
    }
}

void WriteFooter() {
    if (OpenBlockLines()) WriteBlockLines(FooterBlock, engine.FooterLines);
}

void EndPage() {
    Emit("\f");
    ShowPages(PrintedPageNumber());
    if (!page.BlankAfter.empty()) {
        if (engine.PhysicalPage > page.BlankAfterLargest) {
            page.BlankAfter.clear();
            page.BlankAfterLargest = 0;
        } else {
            for (const std::uint16_t after : page.BlankAfter) {
                if (after != engine.PhysicalPage) continue;
                Emit("\f");
                ++engine.PhysicalPage;
            }
        }
    }
    ++engine.PhysicalPage;
    engine.LinesOnPage = 0;
}

void SetMarginForPage() {
    int count = page.LeftMargin;
    if (page.Alternate && engine.PhysicalPage % 2 == 0)
        count = page.PaperWidth - page.TextWidth - page.LeftMargin;
    if (count <= 0) count = 0;
    engine.MarginText.assign(std::min<std::size_t>(static_cast<std::size_t>(count), MarginMax),
                             ' ');
}

void ResetLineStart() {
    atLineStart = true;
}

} // namespace vedrel
