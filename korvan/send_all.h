// Sending the menu's choices (F10): the codes of every entry that is On or Off, in menu order,
// in batches, after the channel's readiness test, and the question that follows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "printerdata/printer_data.h"

namespace korvan {

// What an entry in its state adds to what F10 sends: On sends the on codes (with the value or
// characters, padded on the left with "0" to the size, inserted for a parameter), Off the off
// codes, or without them the on codes and a zero parameter after them; Silent nothing. On codes
// that are the initialisation signal send nothing: initPrinter is set instead.
struct EntryCodes {
    std::string codes;
    bool initPrinter = false;
};
EntryCodes CodesToSend(const printerdata::Instruction& entry);

// Where SendAllInstructions puts its work.
struct SendPorts {
    std::function<bool(std::string_view)> send; // one batch; false when it did not all get there
    std::function<void()> initPrinter;          // the initialisation signal, at once
};

// Goes through the entries in menu order; whenever more than 200 bytes are gathered they are
// sent, and what is left at the end. Stops at the first batch that fails; false then.
bool SendAllInstructions(const printerdata::PrinterData& data, const SendPorts& ports);
// The same to the output channel (the signal initialises the BIOS port when that is the output).
bool SendAllInstructions();

// What F10 leads to.
enum class SendAnswer {
    StayInMenu,  // the channel was not ready: the states stay
    WriteFailed, // a write failed (reported on row 2 until the next key): the states stay
    Quit,        // Esc after the instructions went
    Afresh,      // any other key: the menu is cleared and the bar goes to the first entry
};

// F10: tests the channel (a BIOS port or a device must be ready; a file needs no test), sends,
// and asks on row 24 whether to quit; another key clears the menu and puts the status line back.
// bar is the entry under the bar, drawn without it first.
SendAnswer SendInstructionsCommand(int barRow, int barCat);

} // namespace korvan
