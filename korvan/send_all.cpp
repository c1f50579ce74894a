/*
 * Turns the state of each menu entry into bytes and sends them in menu order, gathered into
 * batches. The walk over the entries knows only the two functions in SendPorts; the overload
 * without parameters binds them to the output channel. SendInstructionsCommand tests the channel,
 * runs the walk and asks for a key, and its answer tells the caller whether the menu was left as
 * it was.
 */
#include "korvan/send_all.h"

#include <cstdint>

#include "korvan/menu_draw.h"
#include "korvan/menu_prompts.h"
#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "printerdata/exit_routines.h"
#include "printerdata/printer_writers.h"
#include "toolkit/blink.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

using printerdata::EntryState;
using printerdata::ParamKind;

// A threshold, not a maximum: with 198 bytes gathered, an entry of 10 makes 208 and all of them go
// out as one batch, while exactly 200 still wait.
constexpr std::size_t BatchLimit = 200;
constexpr std::uint8_t Esc = 27;

bool ChannelReady() {
    if (channel.OutMode == BiosPrinter) {
        // status goes in as the port number and comes back as the printer's status, from which the
        // message is made.
        std::uint8_t status = channel.PortNo;
        if (printerdata::PrinterReady(status)) return true;
        ReportPrinterTrouble(status);
        return false;
    }
    if (channel.OutMode == DosDevice && !printerdata::DeviceReady(channel.OutName)) {
        // The 0 is not looked at here: outside BiosPrinter mode the message is built from OutName.
        ReportPrinterTrouble(0);
        return false;
    }
    return true;
}

// A write that failed half way: the printer's own report for a BIOS port, else a line on row 2
// naming the output; the menu goes on.
void ReportSendFailure() {
    if (channel.OutMode == BiosPrinter) {
        // SendCodes gives only true or false, so 0 asks for a fresh status read.
        ReportPrinterTrouble(0);
        return;
    }
    printerdata::ShowWarning("Can't write to " + channel.OutName, 2, 'E');
    MenuBeep();
}

} // namespace

EntryCodes CodesToSend(const printerdata::Instruction& entry) {
    switch (entry.State) {
    case EntryState::On:
        // Tested before the parameter kinds, so nothing is ever inserted into the signal.
        if (entry.OnCodes == printerdata::InitSignal) return {"", true};
        // For a Number, ParamSize is itself the value and goes out as a single byte: 12 is sent as
        // byte 12, not as the digits 1 and 2.
        if (entry.Kind == ParamKind::Number)
            return {printerdata::InsertParameter(
                entry.OnCodes, entry.ParamPos, std::string(1, static_cast<char>(entry.ParamSize)))};
        if (entry.Kind == ParamKind::Chrs) {
            // The menu keeps at most 4 characters; the printer takes ParamSize of them.
            std::string text = entry.ParamText;
            // With a ParamSize of 3, "7" becomes "007"; a text that is already long enough is left
            // as it is.
            if (text.size() < entry.ParamSize) text.insert(0, entry.ParamSize - text.size(), '0');
            return {printerdata::InsertParameter(entry.OnCodes, entry.ParamPos, text)};
        }
        return {entry.OnCodes};
    case EntryState::Off:
        if (!entry.OffCodes.empty()) return {entry.OffCodes};
        // The count form makes a string of one zero byte, where the literal "\0" would add
        // nothing. Here and for Chrs the parameter follows the on codes and ParamPos plays no
        // part; a Chrs size of 3 adds "000".
        if (entry.Kind == ParamKind::Number) return {entry.OnCodes + std::string(1, '\0')};
        if (entry.Kind == ParamKind::Chrs)
            return {entry.OnCodes + std::string(entry.ParamSize, '0')};
        return {entry.OnCodes};
    default:
        return {};
    }
}

bool SendAllInstructions(const printerdata::PrinterData& data, const SendPorts& ports) {
    std::string out;
    for (int cat = data.FirstCategory; cat <= data.LastCategory; ++cat) {
        for (int row = 1; row <= data.CategoryNo(cat).Count; ++row) {
            const EntryCodes entry = CodesToSend(data.Item(row, cat));
            if (entry.initPrinter && ports.initPrinter) ports.initPrinter();
            out += entry.codes;
            if (out.size() > BatchLimit) {
                // Batches before the failed one have already gone out, so a new attempt sends them
                // again.
                if (!ports.send(out)) return false;
                out.clear();
            }
        }
    }
    // Nothing gathered counts as success: with every entry Silent, send is never called.
    return out.empty() || ports.send(out);
}

bool SendAllInstructions() {
    const SendPorts ports{[](std::string_view s) { return SendCodes(s); },
                          [] {
                              if (channel.OutMode == BiosPrinter)
                                  printerdata::InitPrinter(channel.PortNo);
                          }};
    return SendAllInstructions(printerdata::printerData, ports);
}

SendAnswer SendInstructionsCommand(int barRow, int barCat) {
    if (!ChannelReady()) return SendAnswer::StayInMenu;
    if (!SendAllInstructions()) {
        ReportSendFailure();
        return SendAnswer::WriteFailed;
    }
    const std::uint8_t frame = toolkit::FrameAttr();
    DrawItem(barRow, barCat);
    toolkit::ClearCentred(24, frame);
    toolkit::WriteAt(channel.OutMode == BiosPrinter ? "Instructions sent to printer."
                                                    : "Instructions sent to " + channel.OutName,
                     24, 2, frame);
    toolkit::WriteAt("<Esc> quits.  Any other key starts afresh.", 24, 38, frame);
    // Columns 39 and 56 are offsets 1 and 18 of the text that starts in column 38; rewording it
    // moves them.
    toolkit::WriteAt("Esc", 24, 39, toolkit::Highlight(frame));
    toolkit::WriteAt("other key", 24, 56, toolkit::Highlight(frame));
    const toolkit::KeyRead key = ReadOneKey();
    if (key.character == Esc && !key.extended) return SendAnswer::Quit;
    ClearMenu(true);
    ShowStatusLine();
    return SendAnswer::Afresh;
}

} // namespace korvan
