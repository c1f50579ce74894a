// What one instruction argument of Korvan's command line sends, and the line that reports it.
#pragma once

#include <string>
#include <vector>

#include "korvan/command_line.h"
#include "printerdata/printer_data.h"

namespace korvan {

// One matching instruction's part: the initialisation of LPT1, or codes for the printer
// (possibly none).
struct InstructionSend {
    bool InitPrinter = false;
    std::string Codes;
};

// An argument's plan: every matching instruction's send, in menu order, and the report.
struct EntryPlan {
    std::vector<InstructionSend> Sends;
    bool Sent = false;     // at least one instruction was handled (a send may still be empty)
    bool MenuOnly = false; // a matching instruction takes its codes from the keyboard
    std::string Msg;       // the report of the last matching instruction
};

// Visits every entry from FirstCategory to LastCategory, rows 1 to Count, and plans each
// instruction whose Key equals entry.Key: subheads do nothing, keyboard entries are for the
// menu only, the others send their on or off codes with the parameter of the argument. A Chrs
// parameter is padded in front with "0" to the instruction's size and stays so in entry.
EntryPlan PlanEntry(CommandEntry& entry, const printerdata::PrinterData& data);

// The value of a Number parameter: the decimal number mod 256; 0 when param is empty or holds
// anything but digits. Any number of digits is taken without overflow.
std::uint8_t ParamByte(std::string_view param);

// The report line of a plan, with its CR LF: msg + " sent to printer." when sent (standard
// output), msg when only the menu can send it, else DQ key DQ " is gibberish.  Nothing sent."
// (both standard error).
struct ReportLine {
    std::string Text;
    bool ToStdErr = false;
};
ReportLine ReportOf(const EntryPlan& plan, const CommandEntry& entry);

} // namespace korvan
