// Wendimar's counting engine over arbitrary bytes: options and the block size come from the
// first bytes, the rest is the file, fed in small blocks so that block borders get exercised.
// Everything the report is made from must equal the byte-by-byte statement of the rules, with
// the control bytes listed per piece and walked chunk by chunk, and also when the file is
// counted in parts joined in order (their size comes from the first bytes too).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/unit/wendimar_parts_in_memory.h"
#include "tests/unit/wendimar_reference_count.h"
#include "wendimar/control_list.h"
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
    // Small blocks try block borders, one whole block the borders inside the engine's walk.
    const std::size_t block = (data[3] & 0x80) != 0 ? size : 1 + data[3] % 64;
    const std::size_t partBytes = 1 + static_cast<std::size_t>(data[2] >> 2) * 7;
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

    wendimar::reference::ReferenceCount reference(run, 0);
    (void)reference.Feed(data, size);
    std::vector<wendimar::PageRecord> expectedRecords;
    const wendimar::ScanState expected = reference.Finish(expectedRecords);
    if (!wendimar::reference::FirstDifference(scan, expected).empty()) std::abort();
    if (scan.NonEmpty != expected.NonEmpty) std::abort();
    if (!scan.OverSize && count.PageCount != expected.Pages) std::abort();
    // A full heap leaves the list short by design; the counts stay right.
    if (!records.Shortened() &&
        !wendimar::reference::FirstRecordDifference(records, expectedRecords).empty())
        std::abort();

    // Walked chunk by chunk, as on a processor that cannot list the control bytes per piece.
    wendimar::AllowControlLists(false);
    wendimar::PageRecords walkedRecords;
    wendimar::CountEngine walked(run, walkedRecords);
    for (std::size_t at = 0; at < size; at += block)
        if (!walked.Feed(data + at, std::min(block, size - at))) std::abort();
    (void)walked.Finish();
    wendimar::AllowControlLists(true);
    if (!wendimar::reference::FirstDifference(walked.State(), scan).empty()) std::abort();

    // In parts: each counted apart from its first line feed on, joined after its head.
    wendimar::PageRecords partRecords;
    wendimar::CountEngine joined(run, partRecords);
    if (!wendimar::reference::CountInMemoryParts(data, size, run, partBytes, block, joined))
        std::abort();
    const wendimar::FileCount joinedCount = joined.Finish();
    if (!wendimar::reference::FirstDifference(joined.State(), scan).empty()) std::abort();
    if (joinedCount.PageText != count.PageText || joinedCount.Ragged != count.Ragged) std::abort();
    if (!records.Shortened() && !partRecords.Shortened() &&
        !wendimar::reference::FirstRecordDifference(partRecords, expectedRecords).empty())
        std::abort();

    (void)wendimar::FileReportLines("FUZZ.TXT", scan, count, run);
    if (!records.Empty())
        (void)(run.Compact ? wendimar::PrintCompactList(records)
                           : wendimar::PrintPageTable(records, run.Verbose, run.LinesPerPage));
    return 0;
}
