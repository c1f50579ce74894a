#include "wendimar/count_file.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/exit_chain.h"
#include "wendimar/file_report.h"
#include "wendimar/page_list.h"
#include "wendimar/page_records.h"
#include "wendimar/parallel_count.h"
#include "wendimar/progress.h"
#include "wendimar/report_output.h"

namespace wendimar {
namespace {

// The DOS block stays at most 32,767 bytes; the host reads several of them at once, since a
// read call per 32 KB costs as much as counting it.
constexpr std::size_t DosBlockLimit = 32767;
constexpr std::size_t BlocksPerRead = 8;
// One static buffer serves all calls, so two counts must not run at once.
unsigned char readBuffer[DosBlockLimit * BlocksPerRead];

[[noreturn]] void StopHere(platform::DosFile& file) {
    ScreenLine("\r\nYou said to stop here. ");
    AbandonReportFile();
    (void)platform::Close(file);
    (void)platform::FlushStdOut(); // before the exit chain tidies the terminal
    platform::ExitProgram(0);
}

void CannotOpen(const std::string& name, RunState& run) {
    ScreenToColumn(1);
    ReportLine(CannotOpenLine(name));
    ReportLine("");
    // A file that could not be opened still counts here, though it adds nothing to the totals.
    ++run.FilesCounted;
}

void PageList(const std::string& name, PageRecords& records, const RunState& run) {
    if (records.Empty()) {
        ReportLine("");
    } else {
        const LineSink report = [](const std::string& line) { ReportLine(line); };
        if (run.Compact)
            PrintCompactList(records, report);
        else
            PrintPageTable(records, run.Verbose, run.LinesPerPage, report);
    }
    // Flushing standard output first keeps this warning behind the list it speaks of.
    if (records.Shortened()) {
        (void)platform::FlushStdOut();
        (void)platform::WriteStdErr("wendimar: " + name +
                                    ": not enough memory: the page list is incomplete\n");
    }
    records.Clear();
}

// A regular file's bytes after those counted, counted in parts on several threads when it is
// large; the handle is then moved past them, so that reading on finds what came since (a file
// that grew) or the failure that stopped the parts, in order.
void CountRestInParts(platform::DosFile& file, const std::string& name, const RunState& run,
                      CountEngine& engine, Progress& progress) {
    if (!platform::IsRegularFile(file)) return;
    platform::Result<std::uint64_t> size = platform::SizeOf(file);
    if (!size) return;
    const std::uint64_t before = engine.BytesSeen();
    const PartsEnd end =
        CountInParts(file, *size, run, engine, [&] { progress.Show(engine.State(), false); });
    if (end == PartsEnd::Stopped) {
        progress.Show(engine.State(), true);
        StopHere(file);
    }
    if (engine.BytesSeen() == before) return;
    if (platform::Status moved = platform::Seek(file, engine.BytesSeen()); !moved)
        IoFailure(name, moved.Error());
}

} // namespace

std::uint64_t CountFile(const std::string& name, RunState& run, StopPoll* stopKeys,
                        const std::string& hostPath) {
    platform::Result<platform::DosFile> opened =
        hostPath.empty() ? platform::OpenFile(name, platform::OpenMode::ReadOnly, 1)
                         : platform::OpenHostFile(name, hostPath, platform::OpenMode::ReadOnly, 1);
    if (!opened && opened.Error().sysErrno == ECANCELED) {
        platform::DosFile none;
        StopHere(none); // Esc or Ctrl-C while a FIFO had no input yet
    }
    if (!opened) {
        CannotOpen(name, run);
        return 0;
    }
    platform::DosFile file = std::move(*opened);

    Progress progress;
    progress.Begin(name);
    PageRecords records;
    CountEngine engine(run, records, stopKeys);
    const std::size_t dosBlock = std::clamp<std::size_t>(run.BlockSize, 1, DosBlockLimit);
    const std::size_t block = dosBlock * (sizeof readBuffer / dosBlock);
    bool large = false; // more than one read: worth counting the rest on several threads
    for (;;) {
        if (large) {
            large = false;
            CountRestInParts(file, name, run, engine, progress);
        }
        platform::Result<std::size_t> got = platform::ReadBytes(file, readBuffer, block);
        if (!got && got.Error().sysErrno == ECANCELED) {
            progress.Show(engine.State(), true);
            StopHere(file);
        }
        if (!got) IoFailure(name, got.Error());
        if (!engine.Feed(readBuffer, *got)) {
            progress.Show(engine.State(), true); // the counts reached, not the last timed update
            StopHere(file);
        }
        progress.Show(engine.State(), false);
        if (*got < block) break;
        large = engine.BytesSeen() == *got;
    }
    (void)platform::Close(file);

    const FileCount count = engine.Finish();
    const ScanState& scan = engine.State();
    run.TotalChars += engine.BytesSeen();
    run.LineUnfinished = scan.LineUnfinished;
    progress.Show(scan, true);

    const std::vector<std::string> lines = FileReportLines(name, scan, count, run);
    progress.Erase();
    for (const std::string& line : lines)
        ReportLine(line);
    PageList(name, records, run);

    ++run.FilesCounted;
    run.LongestPageOverall = std::max(run.LongestPageOverall, scan.LongestPageInFile);
    if (scan.HasHiBits) run.AnyHiBits = true;
    return count.PageCount;
}

} // namespace wendimar
