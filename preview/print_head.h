// The print head both printer languages drive: it puts characters on the current page at the
// head's place, moves between lines and hands each finished page to the sink.
#pragma once

#include <string_view>

#include "preview/page_model.h"

namespace preview {

struct PrintHead {
    PageSink sink;
    Page page;
    double x = 0, y = 0; // the place of the next character: left edge and baseline
    TextStyle style;
};

// A head on page 1 of a printer page of the given size (a sink with no takePage drops pages).
void StartHead(PrintHead& head, PageSink sink, double widthInches, double heightInches);

// One character (its UTF-8 text) in the head's style in a cell of cellWidth decipoints; the
// head moves on by the cell. A blank starts no run of its own unless it is underlined.
void PrintCharacter(PrintHead& head, std::string_view utf8, double cellWidth);

// Printable ASCII characters (0x20 to 0x7E), each in a cell of cellWidth, as PrintCharacter
// would print them one by one.
void PrintAscii(PrintHead& head, std::string_view text, double cellWidth);

// The head stands on the line whose baseline is y.
void MoveToLine(PrintHead& head, double y);

// The name of a code, listed once per page where it was first used.
void NoteCode(PrintHead& head, std::string_view name);

void AddGreyBand(PrintHead& head, const GreyBand& band);

// Hands the page over and starts the next one of the same size.
void EjectPage(PrintHead& head);

// At the end of the input: hands over the last page when anything is on it.
void FinishHead(PrintHead& head);

} // namespace preview
