/*
 * Composes the menu screen in korvanState.Screen and, apart from that, writes single entries
 * straight to the display. DrawMenuScreen works in layers: coloured rows, then frame, then title,
 * names and status line, each covering what lies under it. The composed screen holds entry names
 * without their On or Off text; DrawItem and DrawItemSelected add that, and since they bypass the
 * buffer they belong after the caller has shown it. Both routes take their positions from
 * MenuScreenRow and MenuColumn, so the texts fall on the same cells.
 */
#include "korvan/menu_draw.h"

#include <cstdint>
#include <string>

#include "korvan/korvan_state.h"
#include "korvan/menu.h"
#include "korvan/menu_state.h"
#include "korvan/menu_text.h"
#include "korvan/prompts.h"
#include "printerdata/printer_data.h"
#include "printerdata/program_state.h"
#include "toolkit/screen.h"
#include "toolkit/strings.h"

namespace korvan {

namespace {

using printerdata::printerData;

// Code page 437 box characters of the menu frame.
constexpr char Double = '\xCD', Single = '\xB3', RuleJoinTop = '\xD1', RuleJoinBottom = '\xCF',
               TopLeft = '\xD5', TopRight = '\xB8', LeftJoin = '\xC6', RightJoin = '\xB5',
               BottomLeft = '\xD4', BottomRight = '\xBE', HeadLeft = '\xC3', HeadLine = '\xC4',
               HeadRight = '\xB4';
constexpr int ScreenRows = 25;
// Right edge of one box and left edge of the next. With columns 1 and 80 they make four boxes of
// 20 columns, each with 18 free inside: columns 2 to 19 in the first.
constexpr int RuleColumns[] = {20, 21, 40, 41, 60, 61};

void Put(int row, int col, char c, std::uint8_t attr) {
    toolkit::PutText(korvanState.Screen, std::string(1, c), row, col, attr);
}

void FillRow(int row, std::uint8_t attr) {
    toolkit::PutText(korvanState.Screen, std::string(80, ' '), row, 1, attr);
}

void DrawFrameLines(std::uint8_t frame) {
    for (int row : {1, 3, 23, 25})
        toolkit::PutText(korvanState.Screen, std::string(78, Double), row, 2, frame);
    // Rows 3 and 23 get a plain side line here too; the joins written further down replace it, so
    // they must come later.
    for (int row = 2; row <= 24; ++row) {
        Put(row, 1, Single, frame);
        Put(row, 80, Single, frame);
    }
    for (int row = 4; row <= 22; ++row)
        for (int col : RuleColumns)
            Put(row, col, Single, frame);
    for (int col : RuleColumns) {
        Put(3, col, RuleJoinTop, frame);
        Put(23, col, RuleJoinBottom, frame);
    }
    Put(1, 1, TopLeft, frame);
    Put(1, 80, TopRight, frame);
    Put(3, 1, LeftJoin, frame);
    Put(23, 1, LeftJoin, frame);
    Put(3, 80, RightJoin, frame);
    Put(23, 80, RightJoin, frame);
    Put(25, 1, BottomLeft, frame);
    Put(25, 80, BottomRight, frame);
    // 1 + 18 + 1 characters span a whole box, its side lines included, so row 5 must follow the
    // vertical rules.
    const std::string head = std::string(1, HeadLeft) + std::string(18, HeadLine) + HeadRight;
    for (int col : {1, 21, 41, 61})
        toolkit::PutText(korvanState.Screen, head, 5, col, frame);
}

void DrawEntryNames() {
    const std::uint8_t plain = toolkit::PlainAttr(), frame = toolkit::FrameAttr();
    for (int cat = 1; cat <= printerData.LoadedCategories; ++cat) {
        const printerdata::Category& category = printerData.CategoryNo(cat);
        toolkit::PutText(korvanState.Screen, category.Name, 4, MenuColumn(cat), frame);
        for (int row = 1; row <= category.Count; ++row) {
            const printerdata::Instruction& entry = printerData.Item(row, cat);
            // A subhead is centred over the full 18 columns; other names are cut so that a long
            // one stays within the entry width.
            const std::string name = printerdata::IsSubhead(entry)
                                         ? CentreIn18(entry.Name)
                                         : std::string(toolkit::CutTo(entry.Name, MenuEntryWidth));
            toolkit::PutText(korvanState.Screen, name, MenuScreenRow(row), MenuColumn(cat), plain);
        }
    }
}

} // namespace

// On a 25-row display the loop does not run; with 43 rows it blanks 26 to 43.
void BlankBelowRow25() {
    for (int row = ScreenRows + 1; row <= toolkit::display.Rows; ++row)
        FillRow(row, toolkit::display.DosAttr);
}

void DrawMenuScreen() {
    if (!korvanState.Screen) return;
    const std::uint8_t frame = toolkit::FrameAttr();
    toolkit::ClearScreenBuffer(korvanState.Screen, toolkit::PlainAttr());
    // These fills write blanks over whole rows, so they have to precede the frame and the texts on
    // them.
    for (int row : {1, 2, 3, 4, 24})
        FillRow(row, frame);
    DrawFrameLines(frame);
    toolkit::PutCentred(korvanState.Screen, printerdata::program.TitleLine, 1, frame, 1);
    DrawEntryNames();
    toolkit::PutText(korvanState.Screen, korvanState.StatusLine, 24, 2, frame);
    toolkit::PutText(korvanState.Screen, FunctionKeyBar(), 2, 2, frame);
    BlankBelowRow25();
    toolkit::HideCursor();
}

// DrawItem is called after an entry has become Silent, so it shows the cleared state. It writes to
// the display, so redraw suits only a menu that is on screen.
void ClearMenu(bool redraw) {
    if (redraw)
        ClearEntries(printerData, [](int row, int cat) { DrawItem(row, cat); });
    else
        ClearEntries(printerData);
}

void DrawItem(int row, int cat) {
    const printerdata::Instruction& entry = printerData.Item(row, cat);
    toolkit::WriteAt(ItemText(entry), MenuScreenRow(row), MenuColumn(cat), ItemAttr(entry));
}

// Only this entry is written: the place the bar leaves keeps its reversed look until DrawItem is
// called for it.
void DrawItemSelected(int row, int cat) {
    toolkit::WriteAt(ItemText(printerData.Item(row, cat)), MenuScreenRow(row), MenuColumn(cat),
                     toolkit::ReversedAttr());
    toolkit::HideCursor();
}

} // namespace korvan
