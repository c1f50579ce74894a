/*
 * Keeps one program-wide video state (adapter, cursor, blink, mode-control byte) beside text
 * memory and answers the BIOS services from the two. Services reach the state through Video(),
 * which starts everything on first use. Those that read the cursor go through LearnCursor, which
 * asks the terminal at most once. Character cells live in text memory, so reading and scrolling
 * are passed on there. CursorShows, StartCursor and CursorMoves let the renderer look at the
 * cursor without causing that question.
 */
#include "platform/video_bios.h"

#include <algorithm>
#include <chrono>

#include "platform/environment.h"
#include "platform/keyboard.h"
#include "platform/screen_output.h"
#include "platform/terminal.h"
#include "platform/text_memory.h"

namespace platform {

namespace {

// How long the terminal has to answer the cursor position query at start.
constexpr std::chrono::milliseconds CursorReportTimeout{250};
// The upper limit keeps the count, and so each row number, within the byte the services use.
constexpr int MinimumRows = 25, MaximumRows = 255;
constexpr std::uint16_t CursorOffBit = 0x2000;
constexpr std::uint16_t ColourCursorShape = 0x0607, MonochromeCursorShape = 0x0B0C;

struct VideoState {
    bool started = false;
    VideoAdapter adapter = VideoAdapter::Ega;
    bool cursorKnown = false;
    bool startKnown = false; // the cursor as found at start is known, before any placing
    std::uint8_t startRow = 0, startColumn = 0;
    std::uint8_t cursorRow = 0, cursorColumn = 0;
    std::uint16_t cursorShape = ColourCursorShape;
    std::uint64_t cursorMoves = 0;
    bool blinkOn = true;
    std::uint8_t cgaModeControl = 0x29; // the BIOS value for 80-column colour text
};

// Code that reads this directly, not through Video(), relies on an earlier call having started the
// services.
VideoState video;

VideoAdapter AdapterFromEnvironment() {
    std::string name = GetEnv("PLATEN_ADAPTER");
    // Lowers ASCII letters only, so "Mono" and "MONO" both match; other text falls through to Ega.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name == "mono") return VideoAdapter::Monochrome;
    if (name == "cga") return VideoAdapter::Cga;
    return VideoAdapter::Ega;
}

VideoState& Video() {
    StartVideo();
    return video;
}

void LearnCursor() {
    VideoState& v = Video();
    if (v.cursorKnown) return;
    // Set before asking, so the terminal gets one question even if it does not answer.
    v.cursorKnown = true;
    const int rows = TextRows();
    int row = rows - 1, column = 0;
    if (auto at = QueryCursorPosition(CursorReportTimeout)) {
        // The report counts from 1: row 25, column 1 becomes 24, 0. Clamping covers a window
        // larger than text memory.
        row = std::clamp(at->row - 1, 0, rows - 1);
        column = std::clamp(at->column - 1, 0, TextColumns - 1);
    }
    v.cursorRow = v.startRow = static_cast<std::uint8_t>(row);
    v.cursorColumn = v.startColumn = static_cast<std::uint8_t>(column);
    v.startKnown = true;
}

} // namespace

VideoAdapter CurrentVideoAdapter() {
    return Video().adapter;
}

int VideoTextRows() {
    // Reads the adapter without Video(), since StartVideo calls this to size text memory, after
    // choosing the adapter.
    if (video.adapter != VideoAdapter::Ega) return MinimumRows;
    int rows = MinimumRows;
    if (auto size = ScreenOutputSize()) rows = size->rows;
    rows = std::clamp(rows, MinimumRows, MaximumRows);
    if (rows == 44 || rows == 51) --rows;
    return rows;
}

void StartVideo() {
    if (video.started) return;
    // Set first, so that a step below that comes back through Video() returns at once and does not
    // start again.
    video.started = true;
    video.adapter = AdapterFromEnvironment();
    video.cursorShape =
        video.adapter == VideoAdapter::Monochrome ? MonochromeCursorShape : ColourCursorShape;
    ResetTextMemory(VideoTextRows());
    StartScreenOutput();
}

// Marking the services started and the cursor known skips the environment, StartScreenOutput and
// the terminal query. rows must be at least 1, or the clamp has no valid range.
void ResetVideo(VideoAdapter adapter, int rows, int cursorRow) {
    video = VideoState{};
    video.started = true;
    video.adapter = adapter;
    video.cursorShape =
        adapter == VideoAdapter::Monochrome ? MonochromeCursorShape : ColourCursorShape;
    ResetTextMemory(rows);
    video.cursorKnown = video.startKnown = true;
    video.cursorRow = video.startRow =
        static_cast<std::uint8_t>(std::clamp(cursorRow, 0, rows - 1));
}

VideoModeInfo GetVideoMode() {
    VideoModeInfo info;
    info.mode = Video().adapter == VideoAdapter::Monochrome ? 7 : 3;
    return info;
}

std::optional<std::uint8_t> GetFontLastRow() {
    if (Video().adapter != VideoAdapter::Ega) return std::nullopt;
    return static_cast<std::uint8_t>(TextRows() - 1);
}

bool EgaInformationAnswers() {
    return Video().adapter == VideoAdapter::Ega;
}

CursorInfo GetCursor(std::uint8_t /*page*/) {
    LearnCursor();
    return CursorInfo{video.cursorRow, video.cursorColumn, video.cursorShape};
}

void SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
    if (page != 0) return;
    VideoState& v = Video();
    // Placing the cursor first means LearnCursor never asks, so startKnown stays false. Row and
    // column are kept unclamped: row 25 on a 25-row screen is how a program hides the cursor.
    v.cursorKnown = true;
    v.cursorRow = row;
    v.cursorColumn = column;
    ++v.cursorMoves;
}

void SetCursorShape(std::uint16_t shape) {
    Video().cursorShape = shape;
}

CharAndAttr ReadCharAndAttr(std::uint8_t /*page*/) {
    LearnCursor();
    std::uint8_t cell[2];
    // Row 2, column 5 gives 2 * 160 + 10 = 330. A column of 80 or more would land in a later row,
    // so it is sent to the end of text memory, which reads as blank.
    const std::size_t offset =
        video.cursorColumn < TextColumns
            ? static_cast<std::size_t>(video.cursorRow) * TextRowBytes + 2u * video.cursorColumn
            : TextMemoryBytes();
    LoadTextMemory(offset, cell, 2);
    return CharAndAttr{cell[0], cell[1]};
}

void ScrollWindowUp(std::uint8_t lines, std::uint8_t fillAttr, std::uint8_t top, std::uint8_t left,
                    std::uint8_t bottom, std::uint8_t right) {
    StartVideo();
    // The window comes first here and the line count after it; all are plain integers, so a mix-up
    // would still compile.
    ScrollTextWindowUp(top, left, bottom, right, lines, fillAttr);
}

void SetBlinkEnabled(bool blink) {
    VideoState& v = Video();
    v.blinkOn = blink;
}

bool BlinkEnabled() {
    return Video().blinkOn;
}

void WriteCgaModeControl(std::uint8_t value) {
    Video().cgaModeControl = value;
}

std::uint8_t LastCgaModeControl() {
    return Video().cgaModeControl;
}

bool CursorShows() {
    const VideoState& v = Video();
    if (!v.cursorKnown) return true; // where the terminal has it
    return (v.cursorShape & CursorOffBit) == 0 && v.cursorRow < TextRows() &&
           v.cursorColumn < TextColumns;
}

std::optional<CursorInfo> StartCursor() {
    const VideoState& v = Video();
    if (!v.startKnown) return std::nullopt;
    // Position as found at start, but the shape as it is now.
    return CursorInfo{v.startRow, v.startColumn, v.cursorShape};
}

std::uint64_t CursorMoves() {
    return Video().cursorMoves;
}

} // namespace platform
