// The printer-language interpreters over arbitrary bytes. Input: a byte choosing the language
// (even ESC/P, odd PCL) and the size of the blocks the bytes come in, then the bytes. Every page
// is laid out for the terminal as well, and the page limits must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "preview/escp_interpreter.h"
#include "preview/pcl_interpreter.h"
#include "preview/terminal_view.h"

namespace {

std::string widthMark;

void TakePage(void*, preview::Page&& page) {
    if (page.runs.size() > preview::MaxRunsPerPage || page.lineYs.size() > preview::MaxLinesPerPage)
        std::abort();
    const preview::PageFacts facts = preview::FactsOf(page);
    (void)preview::PageSummary(page, facts);
    (void)preview::PageAsTerminalText(page, widthMark);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool pcl = data[0] & 1;
    const std::size_t block = 1 + (data[0] >> 1); // 1 to 128 bytes a block
    ++data;
    --size;
    widthMark = "10 cpi";
    const preview::PageSink sink{nullptr, TakePage};
    if (pcl) {
        auto printer = std::make_unique<preview::PclPrinter>();
        preview::StartPcl(*printer, sink);
        for (std::size_t at = 0; at < size; at += block)
            preview::FeedPcl(*printer, data + at, std::min(block, size - at));
        preview::FinishPcl(*printer);
        (void)preview::FormatUnknownCodes(printer->unknown);
    } else {
        auto printer = std::make_unique<preview::EscpPrinter>();
        preview::StartEscp(*printer, sink);
        for (std::size_t at = 0; at < size; at += block)
            preview::FeedEscp(*printer, data + at, std::min(block, size - at));
        preview::FinishEscp(*printer);
        (void)preview::FormatUnknownCodes(printer->unknown);
    }
    return 0;
}
