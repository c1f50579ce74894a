/*
 * Switches the output by changing the shared channel record and the title line. From anything but
 * LPT1, SwitchOutput simply goes back there; from LPT1 it asks for a name, shortens it and passes
 * control to SwitchToPort, SwitchToDevice or SwitchToFile. These return no result: a switch that
 * fails or is refused leaves the channel on LPT1, and SwitchOutput asks OnLpt1 afterwards to
 * decide on the title. AskOverwrite settles what happens to an existing file before it is opened
 * for output.
 */
#include "korvan/switch_output.h"

#include "korvan/korvan_state.h"
#include "korvan/menu.h"
#include "korvan/menu_prompts.h"
#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/file_identity.h"
#include "printerdata/printer_writers.h"
#include "printerdata/program_state.h"
#include "toolkit/drives.h"
#include "toolkit/files.h"
#include "toolkit/lineedit.h"
#include "toolkit/screen.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

using printerdata::program;

constexpr std::size_t ShortNameMax = 34;
constexpr std::size_t TitleWidth = 76;
constexpr std::size_t FullNameShown = 31; // shorter names show whole in the title
constexpr std::size_t NameMax = 80;
constexpr int AnswerPauseMs = 500;
constexpr std::string_view SwitchPrompt = "Switch output to what? ";

// Both tests are needed: a device or file chosen from LPT1 leaves PortNo at 0, so the port number
// alone does not tell them apart.
bool OnLpt1() {
    return channel.OutMode == BiosPrinter && channel.PortNo == 0;
}

// "    --Checking NAME  (May take time)" just after the typed name on row 24.
void ShowChecking(std::size_t typedLength) {
    // The prompt has 23 characters, so after a typed "LPT2" the text starts at column 23 + 3 + 4 =
    // 30.
    const int col = static_cast<int>(SwitchPrompt.size() + 3 + typedLength);
    toolkit::WriteAt("    --Checking " + korvanState.OutShortName + "  (May take time)", 24, col,
                     toolkit::Highlight(toolkit::FrameAttr()));
    toolkit::HideCursor();
}

void SwitchToPort(std::uint8_t port, std::size_t typedLength) {
    ResetToPrinter(port);
    ShowChecking(typedLength);
    // status goes in as the port number and, when the test fails, is what ReportPrinterTrouble is
    // given.
    std::uint8_t status = port;
    if (printerdata::PrinterReady(status)) return;
    ShowStatusLine();
    ReportPrinterTrouble(status);
    // ResetToPrinter above has already cleared the rest, so only the port has to go back to LPT1.
    channel.PortNo = 0;
}

void SwitchToDevice(std::size_t typedLength) {
    channel.OutMode = DosDevice;
    ShowChecking(typedLength);
    // A device that answers its test but then cannot be opened is treated as one not ready.
    if (printerdata::DeviceReady(channel.OutName) && OpenOutputDevice(channel.OutName)) return;
    ShowStatusLine();
    ReportPrinterTrouble(0);
    ResetToPrinter(0);
}

void SwitchToFile() {
    // Codes sent to the data file, or its overwriting, would lose the printer's data.
    if (platform::SameExistingFile(channel.OutName, korvanState.DataFileName)) {
        // Copied first, because ResetToPrinter clears OutName and the message still needs it. The
        // failed open below does the same.
        const std::string name = channel.OutName;
        ResetToPrinter(0);
        PressAnyKey("Can't open " + name + ": it is the data file", 24, 0);
        return;
    }
    // On a refusal OutMode is still BiosPrinter with port 0, so there is nothing to undo.
    if (!AskOverwrite(channel.OutName)) return;
    channel.OutMode = OutFile;
    // One way of opening serves both answers, since AskOverwrite has already dealt with the old
    // file when it was to be overwritten.
    if (OpenOutputAtEnd(channel.OutName)) return;
    const std::string name = channel.OutName;
    ResetToPrinter(0);
    PressAnyKey("Can't open " + name, 24, 0);
}

// The match is exact and made on the short name: "X\LPT2" counts as a port, while "C:LPT2" and
// "LPT2:" go on to be treated as files.
bool IsPortName(std::string_view s) {
    return s == "LPT1" || s == "LPT2" || s == "LPT3";
}
bool IsDeviceName(std::string_view s) {
    return s == "PRN" || s == "COM1" || s == "COM2" || s == "COM3";
}

} // namespace

// The common way back to a printer port. OutShortName and OutDrive keep their values, which lets
// SwitchToPort still show the short name afterwards.
void ResetToPrinter(std::uint8_t port) {
    (void)CloseOutputFile();
    channel.OutMode = BiosPrinter;
    program.TitleLine = program.Banner;
    channel.OutName.clear();
    channel.PortNo = port;
}

// The drive prefix is set aside before the directories are cut off, then put back:
// "B:\FORMS\LETTER.TXT" gives drive B and the name "B:LETTER.TXT". A bare "B:" stays as it is.
ShortName ShortNameOf(std::string_view name, char currentDrive) {
    ShortName result;
    std::size_t keep = 0; // characters kept in front of those removed
    if (name.size() >= 2 && name[1] == ':') {
        result.drive = name[0];
        keep = 2;
    } else {
        result.drive = currentDrive;
    }
    std::string rest(name.substr(keep));
    const std::size_t lastSeparator = rest.find_last_of("\\/");
    if (lastSeparator != std::string::npos) rest.erase(0, lastSeparator + 1);
    result.name =
        std::string(toolkit::CutTo(std::string(name.substr(0, keep)) + rest, ShortNameMax));
    return result;
}

std::string MakeShortName(std::string_view name) {
    // Drive 0 is A, so 2 gives 'C'.
    const ShortName shortName = ShortNameOf(name, static_cast<char>('A' + toolkit::CurrentDrive()));
    // TestLineToFile later checks this drive before it writes.
    channel.OutDrive = shortName.drive;
    return shortName.name;
}

std::string SendingTitle(std::string_view banner, std::string_view shown) {
    const std::string sending = " Sending to " + std::string(shown) + " ";
    std::string title(banner);
    // With a banner of 40 characters and "LPT2", the ending has 17, so 19 fill characters bring
    // the line to 76. From 76 on there is no fill, and the whole is cut at 80.
    const std::size_t together = banner.size() + sending.size();
    if (together < TitleWidth) title.append(TitleWidth - together, '\xCD');
    return std::string(toolkit::CutTo(title + sending, NameMax));
}

bool AskOverwrite(std::string_view name) {
    name = toolkit::CutTo(name, NameMax);
    if (name.empty() || toolkit::EditCancelled(name) || name.find('\x1B') != std::string::npos)
        return false;
    const std::string shown(name);
    platform::DosFile probe;
    // Opened only to learn whether the file can be read, and closed again before anything is done
    // to it.
    const bool readable = toolkit::OpenForReading(probe, name, false).Ok();
    if (readable) (void)toolkit::CloseFile(probe);
    // A file that is there but cannot be read is still asked about, never created afresh over.
    if (!readable && !platform::IsRegularFile(name)) {
        // Creating the file now shows whether the name can be used at all; SwitchToFile opens it
        // again for the output.
        platform::Result<platform::DosFile> created = platform::CreateFile(name, 128);
        if (!created) {
            PressAnyKey("Can't open " + shown, 24, 0);
            return false;
        }
        (void)platform::Close(created.Value());
        return true;
    }
    const std::uint8_t frame = toolkit::FrameAttr();
    bool result = true;
    switch (AskOneKey(shown + " exists.  [A]dd to it, [O]verwrite it, or [S]kip? ", "AOS", 24)) {
    case 'A':
        toolkit::WriteCentred("OK, appending to " + shown, 24, frame, 78);
        break;
    case 'O':
        toolkit::WriteCentred("OK, overwriting " + shown, 24, frame, 78);
        (void)platform::DeleteFile(name);
        break;
    // Whatever is not A or O counts as a skip, the one answer that gives false.
    default:
        toolkit::WriteCentred("OK, skipping " + shown, 24, frame, 78);
        result = false;
    }
    platform::PauseForMessage(AnswerPauseMs);
    return result;
}

void SwitchOutput() {
    if (!OnLpt1()) {
        ResetToPrinter(0);
    } else {
        // AskFileName edits OutName in place, so the old name has to be saved beforehand.
        const std::string before = channel.OutName;
        AskFileName(SwitchPrompt, channel.OutName);
        if (toolkit::EditCancelled(channel.OutName)) {
            // Esc changes nothing, and the name offered next time stays what it was.
            channel.OutName = before;
        } else {
            korvanState.OutShortName = MakeShortName(channel.OutName);
            const std::string& shortName = korvanState.OutShortName;
            // Measured now, because SwitchToPort clears OutName before the length is used.
            const std::size_t typedLength = channel.OutName.size();
            if (IsPortName(shortName))
                SwitchToPort(static_cast<std::uint8_t>(shortName[3] - '1'), typedLength);
            else if (IsDeviceName(shortName))
                SwitchToDevice(typedLength);
            else
                SwitchToFile();
        }
    }
    // Asked again, since the switch may have fallen back to LPT1, whose title is the banner alone.
    if (!OnLpt1()) {
        // A port has only its short name left, as OutName was cleared. A device or file shows its
        // full name up to 30 characters and the short name beyond that.
        const std::string& shown = channel.OutMode == BiosPrinter ? korvanState.OutShortName
                                   : channel.OutName.size() < FullNameShown
                                       ? channel.OutName
                                       : korvanState.OutShortName;
        program.TitleLine = SendingTitle(program.Banner, shown);
    }
    DrawMenuScreen();
    toolkit::ShowScreenBuffer(korvanState.Screen);
}

} // namespace korvan
