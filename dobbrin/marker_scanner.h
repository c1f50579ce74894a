// The marker scanner: copies text and replaces every instruction marker ("\", "+" or "-", a
// two-character key, for Number and Chrs instructions an optional "/" and parameter) by the
// instruction's codes. The text comes in blocks of any size; a marker across a block border is
// recognised as if the text were in one piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dobbrin/marker_table.h"

namespace dobbrin {

// Where the scanner's output goes: put takes n bytes (any byte values) at a time.
struct ByteSink {
    void* context = nullptr;
    void (*put)(void* context, const char* bytes, std::size_t n) = nullptr;
};
// A sink that appends to a string, for tests and the fuzzer.
ByteSink StringSink(std::string& out);

// The longest a marker can be: "\", sign, key, "/" and a Chrs parameter of 255 characters.
inline constexpr std::size_t MarkerMax = 5 + 255;

struct MarkerScanner {
    const MarkerTable* Table = nullptr;
    std::string Carry; // the start of a marker that the last block ended in (under MarkerMax)
};

// Scans block: text and finished markers go to sink; an unfinished marker at its end waits for
// the next block.
void ScanBlock(MarkerScanner& scanner, std::string_view block, ByteSink sink);
// The end of the text: what waits is finished as the text ends (a marker without its key goes
// out unchanged, a parameter cut short by the end is read as far as it goes). The scanner is
// then ready for another text.
void FinishScan(MarkerScanner& scanner, ByteSink sink);

// The whole of text in one go, for tests: ScanBlock and FinishScan.
std::string ScanText(const MarkerTable& table, std::string_view text);

} // namespace dobbrin
