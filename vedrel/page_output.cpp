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

void Emit(std::string_view bytes) {
    if (bytes.empty()) return;
    OutputWrite(bytes);
    const char last = bytes.back();
    atLineStart = last == '\n' || last == '\r' || last == '\f';
}

void EmitWithMargin(std::string_view bytes) {
    if (atLineStart && !engine.MarginText.empty()) OutputWrite(engine.MarginText);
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
        if (atLineStart && !engine.MarginText.empty()) OutputWrite(engine.MarginText);
        OutputWrite(text, ending);
        const char last = ending.empty() ? text.back() : ending.back();
        atLineStart = last == '\n' || last == '\r' || last == '\f';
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
    WriteLine("");
    if (OutputFailed()) {
        engine.OutputOK = false;
        return;
    }
    const int variant = engine.FirstPageOfFile ? 0 : 1;
    WriteComposed(HeaderBlock, variant, engine.HeaderLines);
    if (!page.BlockHeaderLoaded) {
        WriteLine("");
    } else if (page.BlockHeaderEveryPage || variant == 1) {
        for (const std::string& line : page.BlockHeader)
            WriteLine(line);
    }
    engine.OutputOK = true;
    if (variant == 0) engine.HeaderLines = CountLines(HeaderBlock, 1);
}

void WriteFooter() {
    WriteLine("");
    if (OutputFailed()) {
        engine.OutputOK = false;
        return;
    }
    const int variant = engine.FirstPageOfFile ? 0 : 1;
    WriteComposed(FooterBlock, variant, engine.FooterLines);
    engine.OutputOK = true;
    if (variant == 0) engine.FooterLines = CountLines(FooterBlock, 1);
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
