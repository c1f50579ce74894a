/*
 * Carries one run from the arguments to the closing message, with the shared run state holding
 * files and blocks. Readfile opens first, because choosing the output compares against it and the
 * block size comes from its length. An output file keeps its old contents until the answer is yes.
 * Failures found here end in StopProgram, which closes and frees what run holds.
 */
#include "dobbrin/run.h"

#include <algorithm>

#include "dobbrin/arguments.h"
#include "dobbrin/copy_loop.h"
#include "dobbrin/data_file.h"
#include "dobbrin/marker_table.h"
#include "dobbrin/output.h"
#include "dobbrin/run_state.h"
#include "dobbrin/stop_program.h"
#include "dobbrin/usage.h"
#include "platform/dos_file.h"
#include "platform/exit_chain.h"
#include "platform/memory.h"
#include "printerdata/printer_data.h"
#include "toolkit/std_handles.h"

namespace dobbrin {

RunState run;

namespace {

void OpenReadFile() {
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(run.ReadFile, platform::OpenMode::ReadOnly, 1);
    if (!opened) StopProgram(true, "Can't open " + run.ReadFile);
    run.In = opened.Value();
}

void TakeArguments(const CommandLine& line) {
    // Each word replaces the choice before it, so the last one decides where the copies go.
    for (const std::string& word : line.OutWords)
        SelectOutput(word);
    if (line.DataFileName) run.DataFileName = *line.DataFileName;
    run.Batch = line.Batch;
    if (line.Copies) run.Copies = *line.Copies;
}

void AllocateBlocks() {
    platform::Result<std::uint64_t> size = platform::SizeOf(run.In);
    if (!size) StopProgram(true, "Mis-reading in " + run.ReadFile);
    run.ReadFileSize = size.Value();
    // The size only sizes the block: a device or a procfs file says 0 and still has bytes, and
    // the copy reads to the end whatever the size said.
    const std::uint64_t planned = run.ReadFileSize == 0 ? InBlockMax : run.ReadFileSize;
    run.InBlockSize = InBlockSizeFor(platform::LargestFreeBlock(), planned);
    // A size of 0 skips the allocation and leaves InBlock null, so it stops below just as a failed
    // allocation does.
    if (run.InBlockSize > 0) run.InBlock = static_cast<char*>(platform::Allocate(run.InBlockSize));
    if (run.InBlock == nullptr) {
        run.InBlockSize = 0;
        StopProgram(true, "Not enough memory to read " + run.ReadFile);
    }
    // Half as much again as the input block: 24576 gives 36864. Halving comes first, so a 1-byte
    // input block gives 0 and no output block.
    run.OutBlockSize = run.InBlockSize / 2 * 3;
    if (run.OutBlockSize > 0)
        run.OutBlock = static_cast<char*>(platform::Allocate(run.OutBlockSize));
    // Without an output block every piece goes straight out.
    if (run.OutBlock == nullptr) run.OutBlockSize = 0;
}

bool Confirmed(const KeySource& keys) {
    toolkit::WriteStdOut(ConfirmationLines(run.DataFileName, printerdata::printerData.PrinterName,
                                           run.Copies, run.ReadFile, run.OutFile));
    const std::optional<bool> answer = AskOk(keys);
    // No answer is not a "no": it stops with an error instead of the "Not printing." ending.
    if (!answer) {
        toolkit::WriteStdOut("\r\n");
        StopProgram(true, "No terminal to read keys from.  /B runs without asking.");
    }
    return *answer;
}

} // namespace

std::size_t InBlockSizeFor(std::size_t largestFree, std::uint64_t fileSize) {
    // Two fifths, taken in parts because doubling the whole size first could overflow: 13 gives 2
    // * 2 + 3 * 2 / 5 = 5.
    const std::uint64_t share = largestFree / 5 * 2 + largestFree % 5 * 2 / 5;
    return static_cast<std::size_t>(std::min<std::uint64_t>({share, InBlockMax, fileSize}));
}

void RunDobbrin(const std::vector<std::string>& args, const KeySource& keys) {
    const CommandLine line = ParseCommandLine(args);
    if (line.ShowUsage) {
        toolkit::WriteStdOut(UsageText());
        platform::ExitProgram(toolkit::ExitCodeAfterStdOut("dobbrin", 0));
    }
    run.ReadFile = line.ReadFile;
    OpenReadFile();
    TakeArguments(line);
    AllocateBlocks();
    FindAndLoadData();
    // The table points into printerData, so it can only be built once the data is loaded.
    const MarkerTable table = BuildMarkerTable(printerdata::printerData);
    const bool yes = run.Batch || Confirmed(keys);
    if (yes) {
        StartOutput();
        for (int copy = 0; copy < run.Copies; ++copy)
            CopyOnce(table, copy == 0);
    } else {
        DropUnusedOutput();
    }
    // A success message makes StopProgram finish the output first, so a late write failure
    // replaces "Finished".
    StopProgram(false, std::string(Banner) + " for " + printerdata::printerData.PrinterName +
                           (yes ? ".  Finished" : ".  Not printing."));
}

} // namespace dobbrin
