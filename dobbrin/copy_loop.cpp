#include "dobbrin/copy_loop.h"

#include "dobbrin/marker_scanner.h"
#include "dobbrin/output.h"
#include "dobbrin/output_block.h"
#include "dobbrin/run_state.h"
#include "dobbrin/stop_program.h"
#include "platform/dos_file.h"

namespace dobbrin {

namespace {

[[noreturn]] void MisReading() {
    StopProgram(true, "Mis-reading in " + run.ReadFile);
}

} // namespace

void CopyOnce(const MarkerTable& table, bool first) {
    // Only a further copy goes back to the start, so a pipe or a device is read once.
    if (!first && !platform::Seek(run.In, 0)) MisReading();
    OutputBlock out{run.OutBlock, run.OutBlockSize, 0, WriteOutput};
    const ByteSink sink = OutputBlockSink(out);
    MarkerScanner scanner{&table, {}};
    for (;;) {
        platform::Result<std::size_t> got = platform::ReadBytes(run.In, run.InBlock, run.InBlockSize);
        if (!got) MisReading();
        if (got.Value() == 0) break;
        ScanBlock(scanner, {run.InBlock, got.Value()}, sink);
        WriteOutBlock(out);
    }
    FinishScan(scanner, sink);
    WriteOutBlock(out);
}

} // namespace dobbrin
