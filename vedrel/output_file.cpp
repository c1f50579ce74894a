/*
 * Gathers the output in one shared block and sends it to the file when the next piece would not
 * fit, or appends it straight to a string while one is set. For a file, CreateOutput comes first
 * and CloseOutput last; a failed write sets a flag that drops later bytes and makes the close
 * report false.
 */
#include "vedrel/output_file.h"

#include <cstring>
#include <memory>

#include "platform/dos_file.h"

namespace vedrel {

namespace {

struct Output {
    platform::DosFile file;
    // Borrowed, not owned: the string must live until OutputToMemory is given another target or
    // nullptr.
    std::string* memory = nullptr;
    std::unique_ptr<char[]> block;
    std::size_t used = 0;
    bool open = false;
    bool failed = false;
};

Output output;

void WriteBlock() {
    if (output.used == 0) return;
    if (!output.failed && !platform::WriteBytes(output.file, output.block.get(), output.used))
        output.failed = true;
    // Emptied even after a failure, so the bytes are dropped and the block can't stay full.
    output.used = 0;
}

} // namespace

bool CreateOutput(std::string_view name) {
    (void)CloseOutput();
    platform::Result<platform::DosFile> created = platform::CreateFile(name, 1);
    if (!created) return false;
    output.file = std::move(created.Value());
    if (!output.block) output.block = std::make_unique<char[]>(OutputBlockSize);
    output.used = 0;
    output.open = true;
    output.failed = false;
    return true;
}

void OutputToMemory(std::string* target) {
    output.memory = target;
    output.failed = false;
}

void OutputWrite(std::string_view bytes) {
    if (bytes.empty()) return;
    if (output.memory) {
        output.memory->append(bytes);
        return;
    }
    if (!output.open || output.failed) return;
    // An exact fit stays in the block: 262144 bytes are held until the next write or the close.
    if (output.used + bytes.size() > OutputBlockSize) {
        WriteBlock();
        // A piece larger than the block itself goes out on its own.
        if (bytes.size() > OutputBlockSize) {
            if (!platform::WriteBytes(output.file, bytes.data(), bytes.size()))
                output.failed = true;
            return;
        }
    }
    std::memcpy(output.block.get() + output.used, bytes.data(), bytes.size());
    output.used += bytes.size();
}

void OutputWrite(std::string_view first, std::string_view second) {
    const std::size_t total = first.size() + second.size();
    if (output.memory == nullptr && output.open && output.used + total <= OutputBlockSize) {
        char* at = output.block.get() + output.used;
        // An empty view may have no data at all, which memcpy must not be given.
        if (!first.empty()) std::memcpy(at, first.data(), first.size());
        if (!second.empty()) std::memcpy(at + first.size(), second.data(), second.size());
        output.used += total;
        return;
    }
    OutputWrite(first);
    OutputWrite(second);
}

bool OutputFailed() {
    return output.failed;
}

bool OutputOpen() {
    return output.open || output.memory != nullptr;
}

bool CloseOutput() {
    // With nothing open the result still tells of an earlier failed write, as the flag lasts until
    // the next successful CreateOutput or an OutputToMemory.
    if (!output.open) return !output.failed;
    WriteBlock();
    const bool closed = static_cast<bool>(platform::Close(output.file));
    // Cleared even when the close fails, so the exit step does not close the file again.
    output.open = false;
    return closed && !output.failed;
}

} // namespace vedrel

namespace vedrel {

void CloseOutputAtExit() {
    if (output.open) (void)CloseOutput();
}

} // namespace vedrel
