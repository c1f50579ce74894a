/*
 * Runs the dialogs that fill the shared settings by hand. Each round draws the band rows, lets
 * EditNumber edit one value, and sorts the returned text into cancelled, Ctrl+Enter, empty or
 * number. The field tables point straight into settings, so an accepted number is stored at once
 * and the next drawing shows it. Cancelling ends the whole run in the margin dialog but only
 * leaves the reversal dialog, which may go on to AskHeaderWidth.
 */
#include "tarnwick/dialogs.h"

#include <string>

#include "tarnwick/band.h"
#include "tarnwick/closing.h"
#include "tarnwick/parameters.h"
#include "tarnwick/split_settings.h"
#include "toolkit/colour_block.h"
#include "toolkit/lineedit.h"
#include "toolkit/script_input.h"
#include "toolkit/sounds.h"
#include "toolkit/strings.h"

namespace tarnwick {

namespace {

constexpr char CtrlEnter = '\n';
constexpr int ByteMax = 255;

// Editing starts from the present value and takes digits only. The result is not always a number:
// callers must test for cancelling and Ctrl+Enter before they convert it.
std::string EditNumber(int value, int row, int col, int maxLen) {
    std::string text = toolkit::NumText(value);
    toolkit::EditLine(text, row, col, toolkit::ReversedAttr(), band.Top + 1, 77,
                      toolkit::ReversedAttr(), maxLen, true, toolkit::CharsOf("0123456789"));
    return text;
}

// Such an answer carries no digits, so the field being edited keeps the value last stored with
// Enter.
bool IsCtrlEnter(const std::string& answer) {
    return answer.size() == 1 && answer[0] == CtrlEnter;
}

[[noreturn]] void NothingVenture() {
    EndWithMessages("", "Nothing venture, nothing win.");
}

// The margin dialog's fields: their names, places and values.
struct MarginField {
    const char* name;
    // Screen column where the editor opens on row T+2. It must match the place of the number in
    // the row that DrawMargins builds.
    int column;
    int* value;
};

void DrawMargins(const MarginField& field) {
    const int t = band.Top;
    // The label lengths fix the field columns. The row starts in column 10 and the first label
    // takes 16, so the left margin stands at 26; three columns for the number and 17 for the next
    // label give 46, and the same step gives 66. Changing a label means changing the table in
    // MarginDialog.
    const std::string row = "   Left Margin: " + toolkit::NumText(settings.LeftMargin, 3) +
                            "     Text Width: " + toolkit::NumText(settings.TextWidth, 3) +
                            "    Paper Width: " + toolkit::NumText(settings.PaperWidth, 3);
    BandText(row, t + 2, 10, toolkit::PlainAttr());
    BandCentred(field.name, t + 1, toolkit::PlainAttr());
    BandCentred("<Enter> to accept a number   <Ctrl-Enter> to accept all    <Esc> to Quit    ",
                t + 3, toolkit::PlainAttr());
}

// Overwrites rows T+1 and T+3 and waits for a key; DrawMargins restores both rows in the dialog's
// next round.
void ReportImpossibleMargins() {
    const int t = band.Top;
    BandCentred("Impossible margins!  Paper isn't wide enough.  ", t + 1,
                WarnAttr(toolkit::PlainAttr()));
    BandCentred("Press any key to continue.", t + 3, WarnAttr(toolkit::PlainAttr()));
    (void)toolkit::ReadScriptKeyEx();
}

// The reversal dialog's fields.
struct ReversalField {
    int column;
    int* value;
    // Both bounds are themselves allowed values.
    int low, high;
};

// The index is the position in ReversalDialog's table: 0 header, 1 footer, 2 divider.
std::string ReversalName(int index) {
    if (index == 2) return "Number of blanks to count as separating segments";
    return std::string(index == 0 ? "Nr of HEADER" : "Nr of FOOTER") +
           " lines to reverse (blank lines don't count)";
}

void DrawReversal(const ReversalField& field, int index, bool good) {
    const int t = band.Top;
    if (good) {
        // With one-digit numbers the row, begun in column 3, puts them at 11, 36 and 68, the
        // columns in ReversalDialog's table.
        const std::string row =
            "Reverse " + toolkit::NumText(settings.HeadersToReverse) + " HEADER lines. " +
            " Reverse " + toolkit::NumText(settings.FootersToReverse) + " FOOTER lines. " +
            " Divider Width: " + toolkit::NumText(settings.DividerWidth) + " columns ";
        BandText(row, t + 2, 3, toolkit::PlainAttr());
        BandCentred(ReversalName(index), t + 1, toolkit::PlainAttr());
    } else {
        const std::string message =
            index == 2
                ? "Divider must be at least 1 and not more than " + std::string("9") + " columns."
                : "Can't reverse more than " + std::string("5") + " lines.";
        if (HasTerminal()) toolkit::AlarmOn();
        // The refused number is already stored, so it is read back from the field and shown in the
        // warning colour in its own place; the rest of the row is not redrawn.
        BandText(toolkit::NumText(*field.value), t + 2, field.column,
                 WarnAttr(toolkit::ReversedAttr()));
        BandCentred(message, t + 1, WarnAttr(toolkit::PlainAttr()));
        if (HasTerminal()) toolkit::AlarmOff();
        // The message is written a second time in the plain colour once the alarm is over.
        BandCentred(message, t + 1, toolkit::PlainAttr());
    }
    BandCentred("<Enter> to accept a number   <Ctrl-Enter> to accept all    <Esc> to Back Out",
                t + 3, toolkit::PlainAttr());
}

} // namespace

// Four digits at most keep the value to 9999, so the sum cannot overflow. "007" gives 7, while
// "12345" and an empty answer give nullopt.
std::optional<int> AnswerNumber(std::string_view answer) {
    if (answer.empty() || answer.size() > 4) return std::nullopt;
    int value = 0;
    for (char c : answer) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void MarginDialog() {
    AskingFor("margins");
    // Margins already accepted are offered for editing as they are; otherwise the dialog starts
    // from 0, 80 and 80.
    if (!settings.MarginsSet) {
        ShowBand();
        settings.LeftMargin = 0;
        settings.TextWidth = 80;
        settings.PaperWidth = 80;
    }
    const MarginField fields[3] = {
        {"        LEFT MARGIN wanted (in columns)        ", 26, &settings.LeftMargin},
        {"           Width of TEXT (in columns)          ", 46, &settings.TextWidth},
        {"Maximum number of columns per line in this font", 66, &settings.PaperWidth},
    };
    int current = 0;
    for (;;) {
        const MarginField& field = fields[current];
        DrawMargins(field);
        const std::string answer = EditNumber(*field.value, band.Top + 2, field.column, 3);
        if (toolkit::EditCancelled(answer)) NothingVenture();
        if (IsCtrlEnter(answer)) {
            // The three values are judged together only here, so while the user is still typing
            // they may contradict each other.
            if (MarginsPossible(settings.LeftMargin, settings.TextWidth, settings.PaperWidth)) {
                settings.MarginsSet = true;
                return;
            }
            // The values themselves stay, so the user can correct the one that is wrong instead of
            // starting over.
            settings.MarginsSet = false;
            ReportImpossibleMargins();
            continue;
        }
        if (answer.empty()) continue;
        // A number that does not fit the byte it is kept in is refused like a non-number.
        const std::optional<int> number = AnswerNumber(answer);
        if (!number || *number > ByteMax) {
            toolkit::ErrorBeep();
            continue;
        }
        *field.value = *number;
        // Goes from the left margin to the text width, the paper width and round again; only
        // Ctrl+Enter or cancelling leaves the loop.
        current = (current + 1) % 3;
    }
}

void ReversalDialog() {
    AskingFor("reversal settings");
    ReversalField fields[3] = {
        {11, &settings.HeadersToReverse, 0, 5},
        {36, &settings.FootersToReverse, 0, 5},
        {68, &settings.DividerWidth, 1, 9},
    };
    auto good = [](const ReversalField& f) { return *f.value >= f.low && *f.value <= f.high; };
    int current = 0;
    bool escaped = false;
    for (;;) {
        ReversalField& field = fields[current];
        DrawReversal(field, current, good(field));
        // One digit is the limit, so the range test has only 6 to 9 to refuse for header and
        // footer lines, and 0 for the divider.
        const std::string answer = EditNumber(*field.value, band.Top + 2, field.column, 1);
        if (toolkit::EditCancelled(answer)) {
            escaped = true;
            break;
        }
        if (IsCtrlEnter(answer)) {
            // Values the dialog has just refused are not taken.
            if (good(fields[0]) && good(fields[1]) && good(fields[2])) break;
            toolkit::ErrorBeep();
            continue;
        }
        if (answer.empty()) continue;
        const std::optional<int> number = AnswerNumber(answer);
        if (!number) {
            toolkit::ErrorBeep();
            continue;
        }
        *field.value = *number;
        // The number is stored before it is tested. A 7 for the header lines keeps the dialog on
        // that field, and the next DrawReversal reports it.
        if (good(field)) current = (current + 1) % 3;
    }
    // Esc leaves this flag alone, but numbers already entered stay in settings. If either count is
    // above 0 the width is still asked for, and AskHeaderWidth sets the flag itself.
    if (!escaped) settings.ReversalSet = true;
    if (settings.HeadersToReverse > 0 || settings.FootersToReverse > 0)
        settings.HeaderWidth = AskHeaderWidth();
}

int AskHeaderWidth() {
    AskingFor("header width");
    const int t = band.Top;
    BandCentred("To reverse headers, we need their exact width.", t + 1, toolkit::PlainAttr());
    BandCentred("", t + 2, toolkit::PlainAttr());
    BandCentred("(To accept the default, enter a bare <CR>.)", t + 3, toolkit::PlainAttr());
    const int proposed = settings.TextWidth;
    // Room for the whole proposal, so a text width of 100 or more is not cut to two digits.
    const int maxLen = std::max(2, static_cast<int>(toolkit::NumText(proposed).size()));
    // Only an answer of digits ends the loop. Each round offers the text width afresh, not the
    // last attempt.
    for (;;) {
        BandText("Enter the header width: ", t + 2, 3, toolkit::PlainAttr());
        const std::string answer = EditNumber(proposed, t + 2, 28, maxLen);
        if (const std::optional<int> number = AnswerNumber(answer)) {
            settings.ReversalSet = true;
            return *number;
        }
        BandCentred("Come now!  Sensible number, please.", t + 3, WarnAttr(toolkit::PlainAttr()));
    }
}

} // namespace tarnwick
