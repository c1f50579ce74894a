// Wendimar's counting engine over arbitrary bytes: options and the block size come from the
// first bytes, the rest is the file, fed in small blocks so that block borders get exercised.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "wendimar/count_engine.h"
#include "wendimar/file_report.h"
#include "wendimar/page_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    wendimar::RunState run;
    run.LinesPerPage = 1 + data[0] % 100;
    run.TabWidth = 1 + data[1] % 20;
    run.Verbose = (data[2] & 1) != 0;
    run.Compact = (data[2] & 2) != 0;
    const std::size_t block = 1 + data[3] % 64;
    data += 4;
    size -= 4;

    wendimar::PageRecords records;
    wendimar::CountEngine engine(run, records);
    for (std::size_t at = 0; at < size; at += block)
        if (!engine.Feed(data + at, std::min(block, size - at))) std::abort();
    const wendimar::FileCount count = engine.Finish();
    const wendimar::ScanState& scan = engine.State();

    // Invariants the report relies on.
    if (engine.BytesSeen() != size) std::abort();
    if (size > 0 && scan.LineCount == 0) std::abort();
    if (scan.FFCount > 0 && count.PageCount < scan.FFCount) std::abort();
    if (scan.OverallMargin > wendimar::NoMargin) std::abort();
    if (run.Verbose && records.Size() < scan.FFCount) std::abort();

    (void)wendimar::FileReportLines("FUZZ.TXT", scan, count, run);
    if (!records.Empty())
        (void)(run.Compact ? wendimar::PrintCompactList(records)
                           : wendimar::PrintPageTable(records, run.Verbose, run.LinesPerPage));
    return 0;
}
