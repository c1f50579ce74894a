/*
 * Sends one test line to the output that channel.OutMode selects, reports how it went on row 24,
 * and then redraws the menu whatever the result. Files and devices share AppendLineToOutput; a
 * printer port is written to directly.
 */
#include "korvan/korvan_state.h"
#include "korvan/menu.h"
#include "korvan/menu_commands.h"
#include "korvan/output_channel.h"
#include "korvan/prompts.h"
#include "printerdata/printer_writers.h"
#include "toolkit/drives.h"
#include "toolkit/screen.h"

namespace korvan {

namespace {

constexpr int ShownMs = 2000;

void TestLineToFile() {
    // The drive is tested first, so nothing is written when it fails.
    if (toolkit::DriveWritable(channel.OutDrive) && AppendLineToOutput(TestLineText))
        PressAnyKey("Test line sent to " + channel.OutName, 24, ShownMs);
    else
        PressAnyKey("Can't get to " + channel.OutName, 24, 0);
}

void TestLineToPrinter() {
    // A copy, so that the test cannot change PortNo, which the write below still needs.
    std::uint8_t status = channel.PortNo;
    if (!printerdata::PrinterReady(status)) {
        ReportPrinterTrouble(status);
        return;
    }
    // A port that passed its test can still fail here; that is reported with 0, not with the
    // earlier status.
    if (printerdata::BiosPrinterLine(channel.PortNo, TestLineText))
        PressAnyKey("Test line sent to printer", 24, ShownMs);
    else
        ReportPrinterTrouble(0);
}

void TestLineToDevice() {
    if (printerdata::DeviceReady(channel.OutName) && AppendLineToOutput(TestLineText))
        PressAnyKey("Test line sent to " + channel.OutName, 24, ShownMs);
    else
        ReportPrinterTrouble(0);
}

} // namespace

void TestLine() {
    switch (channel.OutMode) {
    case OutFile:
        TestLineToFile();
        break;
    case DosDevice:
        TestLineToDevice();
        break;
    default:
        TestLineToPrinter();
    }
    DrawMenuScreen();
    toolkit::ShowScreenBuffer(korvanState.Screen);
}

} // namespace korvan
