// Vedrel's header files over arbitrary bytes, from memory: every line with its "{.U" question,
// directives and keyword substitution, read for a first file and again for a later one, then
// every line laid out. Fatal messages (block headers) are recorded instead of ending the run.
// Whatever the bytes, nothing crashes or hangs and the model stays within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "vedrel/compose_line.h"
#include "vedrel/header_file.h"
#include "vedrel/header_model.h"
#include "vedrel/substitute.h"
#include "vedrel/text_lines.h"
#include "vedrel/vedrel_state.h"

using namespace vedrel;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

int fatalCount = 0;

void RecordFatal(std::string_view message) {
    Check(!message.empty());
    ++fatalCount;
}

// Typed answers with keywords and directives, never a "{.U" line (that would ask again, as a
// user typing it would be asked again).
std::string CannedAnswer(const UserStringQuestion& question) {
    Check(!question.Label.empty() && !question.Prompt.empty());
    return question.Default.size() % 2 ? "{.H1L:.Fn .Us #}{.FPL5}" : "answer .Id \\#";
}

std::string Enter(std::string_view text, Block block) {
    return EnterString(text, block, &CannedAnswer);
}

void CheckModel() {
    for (const auto& block : header.variant)
        for (const BlockVariant& variant : block)
            for (const HeaderLine& line : variant.line)
                for (const std::string& segment : line.segment)
                    Check(segment.size() <= 255);
    Check(page.BlankAfter.size() <= static_cast<std::size_t>(BlankAfterMax));
    Check(subst.UserString.size() <= 80 && subst.PendingLine.empty());
    Check(subst.IdString.size() <= 80);
}

void ReadOnce(std::string_view bytes) {
    toolkit::MemoryText memory{bytes};
    TextLines lines;
    OpenTextLines(lines, toolkit::MemorySource(memory));
    ReadHeaderText(lines);
    CheckModel();
}

void ComposeAll() {
    for (std::uint16_t physical : {1, 2, 3, 7}) {
        engine.PhysicalPage = physical;
        for (const auto& block : header.variant)
            for (const BlockVariant& variant : block)
                for (const HeaderLine& line : variant.line) {
                    const std::string out = ComposeLine(line);
                    Check(out.size() <= static_cast<std::size_t>(std::max<int>(page.TextWidth, 0)));
                    Check(out.empty() || out.back() != ' ');
                }
    }
}

std::string scratch; // the empty working directory, removed at exit

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A directory of its own with nothing in it, and no PATH to search: no ZEM.ID or block
    // header of the machine is found.
    scratch = (std::filesystem::temp_directory_path() / "vedrel-fuzz-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) std::abort();
    std::filesystem::current_path(scratch);
    ::setenv("PATH", scratch.c_str(), 1);
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetVedrelState();
    hooks.Fatal = &RecordFatal;
    hooks.EnterString = &Enter;
    fatalCount = 0;
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    options.BatchMode = (mode & 1) != 0;
    options.ListPending = (mode & 2) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    ReadOnce(bytes);
    ComposeAll();
    // The next file of a run: the model is rebuilt, the settings and answers kept.
    options.FirstFile = false;
    ClearHeaderModel();
    ReadOnce(bytes);
    ComposeAll();
    for (int block : {0, 1})
        for (int variant : {0, 1})
            Check(CountLines(static_cast<Block>(block), variant) <= LinesPerVariant);
    return 0;
}
