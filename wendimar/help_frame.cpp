/*
 * Builds the framed help screen as rows of CP437 bytes and writes them to a cleared screen. Border
 * rows come from FrameRow and text rows from TextRow, and both rely on one byte being one column.
 * The frame closes properly only while the texts keep the fixed width that TextRow expects.
 */
#include "wendimar/help_frame.h"

#include "platform/console.h"
#include "wendimar/report_output.h"

namespace wendimar {
namespace {

// CP437 box-drawing bytes.
constexpr char TopLeft = '\xDA', TopRight = '\xBF', BottomLeft = '\xC0', BottomRight = '\xD9';
constexpr char Horizontal = '\xC4', Vertical = '\xB3';

// A text row spends two of these on the blanks beside its text, which leaves 59 for the text
// itself.
constexpr std::size_t Inner = 61; // characters between the side characters
const std::string Indent(8, ' ');

std::string FrameRow(char left, char fill, char right) {
    return Indent + left + std::string(Inner, fill) + right;
}

// Nothing is padded or cut here: a text that is not exactly 59 characters long pushes the right
// side out of line. The blank after the side makes these rows 72 characters, one more than the
// border rows.
std::string TextRow(const std::string& text) {
    return Indent + Vertical + ' ' + text + ' ' + Vertical + ' ';
}

} // namespace

std::vector<std::string> HelpFrameRows() {
    std::string top = FrameRow(TopLeft, Horizontal, TopRight);
    const std::string title = " Wendimar 3.53 ";
    // The title is 15 characters long, and 61 - 15 leaves 46, so 23 line characters stay on either
    // side. Replacing as many characters as are put in keeps the row's length.
    top.replace(Indent.size() + 1 + 23, title.size(), title); // over characters 24 to 38
    const std::string empty = FrameRow(Vertical, ' ', Vertical);
    const std::string dq = "\"";
    return {
        top,
        empty,
        TextRow("This program counts both lines and Form-Feed characters  (\x0C"),
        TextRow("or ^L) in text files.   If a file uses Form-Feeds to do its"),
        TextRow("paging, the number of Form-Feeds should show how many pages"),
        TextRow("it'll take to print out.  If the file doesn't contain Form-"),
        TextRow("Feeds, Wendimar gets the page count by counting lines.     "),
        empty,
        TextRow("You may put wildcards (" + dq + "*" + dq + " and " + dq + "?" + dq +
                ") and full drive:\\path in"),
        TextRow("the file specs.  Here are your options; put them in before,"),
        TextRow("after, or among the file specs:                            "),
        empty,
        TextRow("  /Lnn  Assume nn lines per page (default is 66).          "),
        TextRow("  /Tnn  Assume Tabs every nn columns (default is 8).       "),
        TextRow("  /P    Send a copy of the report to the printer.          "),
        TextRow("  /F    Put a copy of the report in file WENDIMAR.LST.     "),
        TextRow("          (/F:filespec puts it in filespec.)               "),
        TextRow("  /V    Make a " + dq + "verbose" + dq + " report, Form-Feed by Form-Feed.   "),
        TextRow("  /C    Compact verbose.  (20/line; no page #; no width)   "),
        empty,
        TextRow("If you prefer, you can skip all this foofaraw and enter the"),
        TextRow("file specs and options at the command line.                "),
        FrameRow(BottomLeft, Horizontal, BottomRight),
        "",
    };
}

void ShowHelp() {
    platform::ConsoleClearScreen();
    // Starting on row 2 leaves the top row of the cleared screen blank above the frame.
    platform::ConsoleGotoRowColumn(2, 1);
    for (const std::string& row : HelpFrameRows()) ScreenLine(row);
}

} // namespace wendimar
