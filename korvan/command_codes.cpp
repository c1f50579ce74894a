/*
 * Works out what one command-line argument sends to the printer and how that is reported, without
 * sending anything itself. PlanEntry walks the categories, collects a send from PlanInstruction
 * for each instruction it can handle and keeps the message of the last match. ReportOf then adds
 * the ending and picks the output stream, so a plan's message is a fragment until then.
 */
#include "korvan/command_codes.h"

#include <string_view>

namespace korvan {

namespace {

using printerdata::Instruction;
using printerdata::ParamKind;

constexpr char DQ = '"';

// Codes and report of one instruction that is neither a subhead nor a keyboard entry.
InstructionSend PlanInstruction(const Instruction& i, CommandEntry& entry, std::string& msg) {
    InstructionSend send;
    // Opens the quote only. The branches below close it after what they add, as in "Name 12", or
    // replace the message altogether.
    msg = DQ + i.Name;
    if (!entry.TurnOff) {
        if (i.OnCodes == printerdata::InitSignal) {
            send.InitPrinter = true;
            msg = "Initialization signal";
        } else if (i.Kind == ParamKind::Number) {
            const std::uint8_t b = ParamByte(entry.Param);
            send.Codes = printerdata::InsertParameter(i.OnCodes, i.ParamPos,
                                                      std::string(1, static_cast<char>(b)));
            msg += " " + std::to_string(b) + DQ;
        } else if (i.Kind == ParamKind::Chrs) {
            // With ParamSize 3, "7" becomes "007". A Number instruction that matches later still
            // reads the same value, since leading zeros do not count.
            if (entry.Param.size() < i.ParamSize)
                entry.Param.insert(0, i.ParamSize - entry.Param.size(), '0');
            send.Codes = printerdata::InsertParameter(i.OnCodes, i.ParamPos, entry.Param);
            msg += " " + entry.Param.substr(0, i.ParamSize) + DQ;
        } else {
            send.Codes = i.OnCodes;
            msg += " ON";
            msg += DQ;
        }
    } else if (!i.OffCodes.empty()) {
        send.Codes = i.OffCodes;
        msg += " OFF";
        msg += DQ;
    } else if (i.Kind == ParamKind::Number) {
        // Adding a char appends a real zero byte; the string literal "\0" would append nothing.
        send.Codes = i.OnCodes + '\0';
        msg += " 0";
        msg += DQ;
    } else if (i.Kind == ParamKind::Chrs) {
        const std::string zeros(i.ParamSize, '0');
        send.Codes = i.OnCodes + zeros;
        msg += " " + zeros + DQ;
    } else {
        msg += DQ;
        msg += " has no ";
        msg += DQ;
        msg += "OFF";
        msg += DQ;
        // ReportOf adds " sent to printer.", which completes this to "- not sent to printer." The
        // send has no codes, yet PlanEntry counts the instruction as handled.
        msg += " - not";
    }
    return send;
}

} // namespace

std::uint8_t ParamByte(std::string_view param) {
    unsigned value = 0;
    for (const char c : param) {
        if (c < '0' || c > '9') return 0;
        // Reducing at each digit gives the same byte as reducing at the end and keeps the sum at
        // 2559 or less: "300" goes 3, 30, 300 % 256 = 44.
        value = (value * 10 + static_cast<unsigned>(c - '0')) % 256;
    }
    return static_cast<std::uint8_t>(value);
}

EntryPlan PlanEntry(CommandEntry& entry, const printerdata::PrinterData& data) {
    EntryPlan plan;
    for (int c = data.FirstCategory; c <= data.LastCategory; ++c) {
        for (int r = 1; r <= data.CategoryNo(c).Count; ++r) {
            const Instruction& i = data.Item(r, c);
            if (i.Key != entry.Key || printerdata::IsSubhead(i)) continue;
            if (i.Kind == ParamKind::TakesFromKbd) {
                plan.MenuOnly = true;
                plan.Msg = DQ + i.Name + DQ +
                           " can be sent only from the menu, not from the Command Line.";
                continue;
            }
            plan.Sends.push_back(PlanInstruction(i, entry, plan.Msg));
            plan.Sent = true;
        }
    }
    return plan;
}

ReportLine ReportOf(const EntryPlan& plan, const CommandEntry& entry) {
    if (plan.Sent) return {plan.Msg + " sent to printer.\r\n", false};
    if (plan.MenuOnly) return {plan.Msg + "\r\n", true};
    // Reached when nothing matched, or when subheads alone did, as PlanEntry passes over them
    // without setting a flag.
    return {DQ + entry.Key + DQ + " is gibberish.  Nothing sent.\r\n", true};
}

} // namespace korvan
