#include "dobbrin/copy_loop.h"

#include <algorithm>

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

void CopyOnce(const MarkerTable& table) {
    if (!platform::Seek(run.In, 0)) MisReading();
    OutputBlock out{run.OutBlock, run.OutBlockSize, 0, WriteOutput};
    const ByteSink sink = OutputBlockSink(out);
    MarkerScanner scanner{&table, {}};
    std::uint64_t remaining = run.ReadFileSize;
    while (remaining > 0) {
        const std::size_t asked =
            static_cast<std::size_t>(std::min<std::uint64_t>(run.InBlockSize, remaining));
        platform::Result<std::size_t> got = platform::ReadBytes(run.In, run.InBlock, asked);
        if (!got || got.Value() != asked) MisReading();
        remaining -= asked;
        ScanBlock(scanner, {run.InBlock, asked}, sink);
        WriteOutBlock(out);
    }
    FinishScan(scanner, sink);
    WriteOutBlock(out);
}

} // namespace dobbrin
