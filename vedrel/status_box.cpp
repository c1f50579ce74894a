/*
 * Composes a six-row box in statusBuffer and copies it to the screen. OpenStatusBox has to run
 * first: it allocates both buffers, fixes the screen rows in options.Row and sets boxOpen, without
 * which StatusScreen, ShowFiles and ShowPages do nothing. BoxRow then translates box rows into
 * screen rows.
 */
#include "vedrel/status_box.h"

#include <string>

#include "platform/crt.h"
#include "toolkit/screen.h"
#include "toolkit/strings.h"
#include "vedrel/final_message.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

constexpr std::string_view BandTitle = " Vedrel 3.22 ";
// Text from column 2 stops before the frame in column 80.
constexpr std::size_t RowTextMax = 78;

toolkit::ScreenBuffer statusBuffer;
toolkit::ScreenBuffer savedScreen;
bool boxOpen = false;

// Six line feeds from the row above the cursor make room, scrolling at the bottom of the screen.
// On 25 rows, a cursor in row 25 gives r 24; the feeds leave it in row 25, so first is 19 and the
// box takes rows 19 to 24. A cursor in rows 1 to 3 puts the box at row 1 without scrolling.
void PlaceBox() {
    const int r = platform::CrtWhereY() - 1;
    int first = 1;
    if (r >= 3) {
        platform::CrtGotoXY(1, r);
        platform::CrtWrite("\r\n\r\n\r\n\r\n\r\n\r\n");
        first = platform::CrtWhereY() - 6;
        if (first < 1) first = 1;
    }
    for (int n = 1; n <= 6; ++n)
        options.Row[n] = first + n - 1;
}

void PutRowText(std::string_view s, int row, int col) {
    toolkit::PutText(statusBuffer, toolkit::CutTo(s, RowTextMax + 2 - col), row, col,
                     toolkit::PlainAttr());
}

} // namespace

int BoxRow(int n) {
    return options.Row[n];
}

void OpenStatusBox() {
    toolkit::SetupDisplay();
    if (!toolkit::AllocScreenBuffer(statusBuffer) || !toolkit::AllocScreenBuffer(savedScreen))
        FatalError("Not enough memory for the screen.");
    toolkit::ChooseBlinkMode();
    PlaceBox();
    // The buffer takes the screen as PlaceBox left it, so showing the whole buffer keeps the text
    // around the box.
    toolkit::SaveScreen(statusBuffer);
    toolkit::DrawTitleBand(statusBuffer, BandTitle, BoxRow(1), BoxRow(6), toolkit::PlainAttr(),
                           toolkit::FrameAttr());
    toolkit::ShowScreenBuffer(statusBuffer);
    boxOpen = true;
}

bool StatusBoxOpen() {
    return boxOpen;
}

toolkit::ScreenBuffer& StatusBuffer() {
    return statusBuffer;
}

toolkit::ScreenBuffer& SavedScreen() {
    return savedScreen;
}

// These rows are drawn while the row above lies before limitRow. With the box in rows 19 to 24 and
// limitRow 21, "Into:" still goes into row 21, but the labels and the caption are left out.
void StatusScreen(int limitRow) {
    if (!boxOpen) return;
    const std::uint8_t plain = toolkit::PlainAttr();
    toolkit::DrawTitleBand(statusBuffer, BandTitle, BoxRow(1), BoxRow(6), plain,
                           toolkit::FrameAttr());
    toolkit::PutText(statusBuffer, "<Esc> gets you out", BoxRow(5), 60, plain);
    if (options.ListPending)
        PutRowText("Getting Files from " + options.ListName, BoxRow(2), 2);
    else
        PutRowText("Paginating:  " + options.InputName, BoxRow(2), 2);
    if (BoxRow(2) < limitRow) PutRowText("Into:        " + options.OutputName, BoxRow(3), 2);
    if (BoxRow(3) < limitRow) {
        toolkit::PutText(statusBuffer, "Files:", BoxRow(2), 63, plain);
        toolkit::PutText(statusBuffer, "Pages:", BoxRow(3), 63, plain);
        PutRowText(subst.HeaderCaption, BoxRow(4), 2);
    }
    toolkit::HideCursor();
    toolkit::ShowScreenBuffer(statusBuffer);
}

// The number bypasses statusBuffer, so it has to be written again after StatusScreen shows the
// buffer.
void ShowFiles(int n) {
    if (boxOpen) toolkit::WriteAt(toolkit::NumText(n, 5), BoxRow(2), 70, toolkit::ReversedAttr());
}

void ShowPages(unsigned n) {
    if (boxOpen) toolkit::WriteAt(toolkit::NumText(n, 5), BoxRow(3), 70, toolkit::ReversedAttr());
}

std::uint8_t HighlightOf(std::uint8_t attr) {
    if (toolkit::display.BlinkOn) return toolkit::WithBlink(attr);
    return toolkit::EmphasizedAttr();
}

void WriteBoth(std::string_view s, int row, int col, std::uint8_t attr) {
    toolkit::WriteAt(s, row, col, attr);
    toolkit::PutText(statusBuffer, s, row, col, attr);
}

} // namespace vedrel
