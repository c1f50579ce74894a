#include "dobbrin/copy_loop.h"

#include "dobbrin/marker_scanner.h"
#include "dobbrin/output.h"
#include "dobbrin/output_block.h"
#include "dobbrin/run_state.h"
#include "dobbrin/stop_program.h"
#include "platform/dos_file.h"

namespace dobbrin {

namespace {

// A readfile larger than the DOS block is read from the host in larger blocks underneath it; a
// device or a pipe (size 0) is read in the DOS block, so that its bytes go out as they come.
constexpr std::size_t HostReadSize = 256 * 1024;
alignas(4096) char hostReadBlock[HostReadSize];

[[noreturn]] void MisReading() {
    StopProgram(true, "Mis-reading in " + run.ReadFile);
}

} // namespace

void CopyOnce(const MarkerTable& table, bool first) {
    // Only a further copy goes back to the start, so a pipe or a device is read once.
    if (!first && !platform::Seek(run.In, 0)) MisReading();
    // An output file gathers its bytes itself, so they are not copied into the output block too.
    OutputBlock out{run.OutBlock, run.OutBlockSize, 0, WriteOutput};
    const ByteSink sink =
        OutputGathersItself() ? ByteSink{nullptr, PutInOutputFile} : OutputBlockSink(out);
    MarkerScanner scanner{&table, {}};
    const bool hostBlocks = run.ReadFileSize > run.InBlockSize;
    char* const into = hostBlocks ? hostReadBlock : run.InBlock;
    const std::size_t size = hostBlocks ? HostReadSize : run.InBlockSize;
    for (;;) {
        platform::Result<std::size_t> got = platform::ReadBytes(run.In, into, size);
        if (!got) MisReading();
        if (got.Value() == 0) break;
        ScanBlock(scanner, {into, got.Value()}, sink);
        WriteOutBlock(out);
    }
    FinishScan(scanner, sink);
    WriteOutBlock(out);
}

} // namespace dobbrin
