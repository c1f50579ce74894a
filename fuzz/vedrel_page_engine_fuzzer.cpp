// Vedrel's page engine over arbitrary text: the first bytes are a header file (its directives
// and keywords applied as for a real run, block header lines taken from the input instead of a
// file), the rest is the text, read through the reader from memory into an output in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit/textreader.h"
#include "vedrel/header_file.h"
#include "vedrel/header_model.h"
#include "vedrel/output_file.h"
#include "vedrel/page_engine.h"
#include "vedrel/substitute.h"
#include "vedrel/text_lines.h"
#include "vedrel/vedrel_state.h"

namespace {

std::string BatchAnswer(std::string_view text, vedrel::Block block) {
    return vedrel::EnterString(text, block, nullptr);
}

[[noreturn]] void FatalIsAFault(std::string_view) {
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t headerSize = std::min<std::size_t>(data[0] * 4u, size - 3);
    const int blockLines = data[1] % 8;
    const bool defaultFooter = (data[2] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
    // No "@": a block header would be read from a file named in the input.
    std::string headerText(bytes.substr(0, headerSize));
    std::replace(headerText.begin(), headerText.end(), '@', 'x');
    const std::string_view text = bytes.substr(headerSize);

    vedrel::ResetVedrelState();
    vedrel::options.BatchMode = true;
    vedrel::hooks.EnterString = BatchAnswer;
    vedrel::hooks.Fatal = FatalIsAFault;
    vedrel::headerMode = vedrel::HeaderMode::HeaderFromFile;
    vedrel::TextLines lines;
    toolkit::MemoryText headerBytes{headerText};
    vedrel::OpenTextLines(lines, toolkit::MemorySource(headerBytes));
    vedrel::ReadHeaderText(lines);
    if (defaultFooter) vedrel::InstallDefaultFooter();
    for (int i = 0; i < blockLines; ++i)
        vedrel::page.BlockHeader.push_back("block " + std::to_string(i));
    vedrel::page.BlockHeaderLoaded = blockLines > 0;
    vedrel::engine.HeaderLines = vedrel::CountLines(vedrel::HeaderBlock, 0);
    vedrel::engine.FooterLines = vedrel::CountLines(vedrel::FooterBlock, 0);

    std::string out;
    vedrel::OutputToMemory(&out);
    toolkit::MemoryText source{text};
    if (toolkit::OpenTextSource(toolkit::MemorySource(source), 255)) {
        vedrel::MakePages(nullptr);
        toolkit::CloseTextSource();
        // Every page ends with a form feed, and the text came out.
        if (!out.empty() && out.back() != '\f') std::abort();
    }
    vedrel::OutputToMemory(nullptr);
    return 0;
}
