/*
 * Copies a file block by block to the output channel, shows the progress on the bottom row and
 * returns a result code with its message. SendFile opens the source, Copy tests the channel and
 * runs the loop, SendBlock picks the BIOS writer or the open output, and SendResultMessage words
 * the outcome. A device or file output must have been opened beforehand. Any result but SendDone
 * ends the copy at once, and what was already sent stays sent.
 */
#include "korvan/send_file.h"

#include <algorithm>
#include <optional>

#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "platform/crt.h"
#include "platform/dos_file.h"
#include "platform/memory.h"
#include "printerdata/printer_writers.h"
#include "toolkit/drives.h"
#include "toolkit/files.h"
#include "toolkit/heap_block.h"
#include "toolkit/screen.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

constexpr std::size_t NameMax = 80;
constexpr std::size_t BlockMax = 4096;
constexpr std::uint8_t CtrlZ = 26, Esc = 27;
constexpr int ProgressRow = 24;
constexpr int TotalColumn = 55, SlashColumn = 63;

// Reads one waiting key, if any: true when it is Esc.
bool EscPressed() {
    // Without this test ReadOneKey would hold up the copy until a key came. Each call takes one
    // key and drops it unless it is Esc, so an Esc typed behind other keys is found by a later
    // call.
    if (!KeyWaiting()) return false;
    const toolkit::KeyRead key = ReadOneKey();
    return !key.extended && key.character == Esc;
}

// After a send that failed: true when the key typed last is Esc or Ctrl-C, which ended the
// printer's wait (every waiting key is read).
bool StopKeyEndedTheWait() {
    constexpr std::uint8_t CtrlC = 3;
    std::optional<toolkit::KeyRead> last;
    while (KeyWaiting())
        last = ReadOneKey();
    return last && !last->extended && (last->character == Esc || last->character == CtrlC);
}

// The channel test before anything is read from the source.
bool ChannelReady() {
    switch (channel.OutMode) {
    case BiosPrinter: {
        std::uint8_t status = channel.PortNo;
        return printerdata::PrinterReady(status);
    }
    case DosDevice:
        return printerdata::DeviceReady(channel.OutName);
    case OutFile:
        // The drive is tested before the file is touched, and && stops at the first failure. The
        // seek puts the copy behind what the file already holds.
        return toolkit::DriveExists(channel.OutDrive) && toolkit::DriveWritable(channel.OutDrive) &&
               channel.Output.file.IsOpen() && platform::SeekToEnd(channel.Output.file).Ok();
    default:
        return false;
    }
}

platform::Status WriteToOutput(const std::uint8_t* data, std::size_t count) {
    if (channel.Output.device)
        return platform::WriteDevice(*channel.Output.device,
                                     {reinterpret_cast<const char*>(data), count});
    if (!channel.Output.file.IsOpen()) return platform::Failure{platform::DosError::FileNotOpen, 0};
    return platform::WriteBytes(channel.Output.file, data, count);
}

// One block to the channel: SendDone, or the result that ends the copy. written counts the
// bytes the channel accepted.
std::uint8_t SendBlock(const std::uint8_t* data, std::size_t count, std::size_t& written) {
    if (channel.OutMode == BiosPrinter) {
        // written goes in as the number of bytes to send and comes back as the number accepted, so
        // a block that fails part way still adds to the total shown.
        written = count;
        bool ok = true;
        printerdata::BiosPrinterWrite(channel.PortNo, data, written, ok);
        return ok ? SendDone : SendOutputShort;
    }
    // The output takes every byte or fails: a short write cannot happen.
    const bool ok = WriteToOutput(data, count).Ok();
    written = ok ? count : 0;
    if (ok) return SendDone;
    // The two codes choose the wording: a device "went to sleep", while a file "Ran out of space".
    return channel.OutMode == DosDevice ? SendOutputFailed : SendOutputShort;
}

void ShowProgressLine(std::string_view source, std::uint64_t size) {
    const std::uint8_t frame = toolkit::FrameAttr();
    std::string text =
        (channel.OutMode == OutFile ? " Sending: " : " Printing: ") + std::string(source);
    // The text starts in column 2, so 53 characters fill columns 2 to 54 and "Patience" begins in
    // TotalColumn, 55, where it is highlighted below.
    toolkit::PadTo(text, 53);
    text += "Patience " + std::to_string(size) + " bytes. ";
    toolkit::PadTo(text, 78);
    // A size of nine digits or more (or a long name) would run over the frame's right line.
    if (text.size() > 78) text.resize(78);
    toolkit::WriteAt(text, ProgressRow, 2, frame);
    toolkit::WriteAt("Patience", ProgressRow, TotalColumn, toolkit::Highlight(frame));
    platform::CrtGotoXY(63, ProgressRow);
}

std::uint8_t Copy(platform::DosFile& file, std::string_view source) {
    if (!ChannelReady()) return SendChannelNotReady;
    const platform::Result<std::uint64_t> size = platform::SizeOf(file);
    if (!size) return SendReadFailed;
    // The smallest of three limits: a file of 1000 bytes gets a buffer of 1000 if memory allows, a
    // large one at most 4096, and an empty one 0.
    const std::size_t bufferSize = static_cast<std::size_t>(
        std::min<std::uint64_t>({BlockMax, platform::LargestFreeBlock(), size.Value()}));
    // No room for a buffer while there is something to read would make no progress at all.
    if (bufferSize == 0 && size.Value() > 0) return SendReadFailed;
    toolkit::HeapBlock buffer = toolkit::HeapBlock::Take(bufferSize);
    // Only an empty source may go on without a buffer; the loop then skips reading.
    if (bufferSize > 0 && !buffer) return SendReadFailed;

    ShowProgressLine(source, size.Value());
    const std::uint8_t frame = toolkit::FrameAttr();
    // Signed, because a file that grows during the copy can give more than its first size. If 5000
    // bytes become 8000, the second read brings 3904 where 904 were left, and remaining ends at
    // -3000, which still stops the loop.
    std::int64_t remaining = static_cast<std::int64_t>(size.Value());
    std::uint64_t total = 0;
    for (;;) {
        if (EscPressed()) return SendStopped;
        std::size_t count = 0;
        // An empty source still makes one pass: no read, a block of 0 bytes to the channel, then
        // the end with a total of 0.
        if (bufferSize > 0) {
            const platform::Result<std::size_t> read =
                platform::ReadBytes(file, buffer.Data(), bufferSize);
            if (!read) return SendReadFailed;
            count = read.Value();
            // A file that shrank under the copy would never reach its old size.
            if (count == 0 && remaining > 0) return SendReadFailed;
        }
        remaining -= static_cast<std::int64_t>(count);
        // Drops a Ctrl-Z only as the very last byte; one inside the file is sent. In a file of
        // 4097 bytes that ends with it, the second block shrinks from 1 byte to 0. The test of
        // count keeps the index in range.
        if (remaining <= 0 && count > 0 && buffer.Data()[count - 1] == CtrlZ) --count;
        if (EscPressed()) return SendStopped;
        std::size_t written = 0;
        const std::uint8_t sent = SendBlock(buffer.Data(), count, written);
        // Added before the result is looked at, so the screen also shows what a failing block got
        // through.
        total += written;
        toolkit::WriteAt("/", ProgressRow, SlashColumn, frame);
        // Eight characters wide, the number covers "Patience" in columns 55 to 62; the "/" stands
        // in 63, just before the file's size.
        toolkit::WriteAt(toolkit::NumText(static_cast<std::int64_t>(total), 8), ProgressRow,
                         TotalColumn, toolkit::Highlight(frame));
        // A stop key typed during the printer's wait makes the failure count as a stop, so the
        // message does not blame the output.
        if (sent != SendDone) return StopKeyEndedTheWait() ? std::uint8_t{SendStopped} : sent;
        if (EscPressed()) return SendStopped;
        if (remaining <= 0) break;
    }
    // Writes the total once more without the highlight; only a copy that ran to its end gets here.
    toolkit::WriteAt(toolkit::NumText(static_cast<std::int64_t>(total), 8), ProgressRow,
                     TotalColumn, frame);
    return SendDone;
}

} // namespace

std::string SendResultMessage(std::uint8_t result, std::string_view source, std::string_view target,
                              std::uint8_t outMode) {
    const std::string src(source);
    // An empty target stands for the printer in every message that names the destination.
    const std::string dest = target.empty() ? std::string("Printer") : std::string(target);
    const bool toFile = outMode == OutFile;
    // One zero byte, added to the messages from SendCannotRead to SendOutputFailed; those for
    // done, stopped and unknown results go without. The count form is needed, since the literal
    // "\0" would add nothing.
    const std::string end(1, '\0');
    switch (result) {
    case SendDone:
        return src + " copied to " + dest;
    case SendStopped:
        return "Simon said STOP.";
    case SendCannotRead:
        return "Can't read " + src + end;
    case SendReadFailed:
        return "Reading " + src + " interrupted" + end;
    case SendChannelNotReady:
        return (toFile ? "Can't open " + dest : dest + " seems to be asleep") + end;
    case SendOutputShort:
        return (toFile ? "Ran out of space in " + dest : dest + " went to sleep") + end;
    case SendOutputFailed:
        return (toFile ? dest + " may be scrambled." : dest + " went to sleep") + end;
    default:
        return "Dunno What";
    }
}

SendOutcome SendFile(std::string_view source, std::string_view target) {
    // Cut before the open, so the message names the same text that was used to open the file.
    source = toolkit::CutTo(source, NameMax);
    target = toolkit::CutTo(target, NameMax);
    SendOutcome outcome;
    platform::DosFile file;
    if (!toolkit::OpenForReading(file, source, true)) {
        // Copy is not run in this case, so the channel is neither tested nor written to.
        outcome.result = SendCannotRead;
    } else {
        outcome.result = Copy(file, source);
        if (!toolkit::CloseFile(file)) outcome.result = SendOutputFailed;
    }
    // target only words the message; the bytes went wherever channel pointed.
    outcome.message = SendResultMessage(outcome.result, source, target, channel.OutMode);
    return outcome;
}

} // namespace korvan
