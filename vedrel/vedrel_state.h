// Vedrel's module-level state: run options, page settings, the header model, the substitution
// values, the engine's run state and the file and contents lists. One instance each, for the
// whole run, so every part of the program and every way out sees the same values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/textreader.h"

namespace vedrel {

inline constexpr std::string_view ProgramTitle = "Vedrel 3.22";
// The name in messages on standard error.
inline constexpr std::string_view ProgramName = "vedrel";

// ---- Header model -------------------------------------------------------------------------

// Segment contents: empty = undefined; DefinedEmpty alone = defined but empty; PageMarker inside
// the text marks where the page number goes.
inline constexpr char DefinedEmpty = '\xFF';
inline constexpr char PageMarker = '\xFE';

enum Block : std::uint8_t { HeaderBlock = 0, FooterBlock = 1, NoBlock = 2 };
enum Segment : std::uint8_t { LeftSegment = 0, CentreSegment = 1, RightSegment = 2 };
inline constexpr int LinesPerVariant = 5;

struct HeaderLine {
    std::string segment[3]; // left, centre, right; each up to 255 characters
};
// Variant 0: the first page of each input file; variant 1: every later page.
struct BlockVariant {
    HeaderLine line[LinesPerVariant]; // lines 1..5 at indices 0..4
};
struct HeaderModel {
    BlockVariant variant[2][2]; // [block][variant]
};

enum class HeaderMode : std::uint8_t {
    HeaderFromFile = 0,
    DefaultFooter = 1,
    NoHeader = 2,
    Undecided = 3,
};

// ---- Page settings (from header files; defaults as at start) --------------------------------

inline constexpr int BlankAfterMax = 100;

struct PageSettings {
    std::int16_t PageLength = 63;
    std::int16_t TextWidth = 79;
    std::int16_t PaperWidth = 79;
    std::int16_t LeftMargin = 0;
    std::int16_t TabWidth = 8;
    std::uint16_t PageOffset = 0;
    std::uint16_t UnnumberedPages = 0;
    std::vector<std::uint16_t> BlankAfter; // at most BlankAfterMax entries
    std::uint16_t BlankAfterLargest = 0;
    bool Alternate = false;
    bool MarginsSet = false;
    std::vector<std::string> BlockHeader; // lines of the "@" file; empty when none is loaded
    bool BlockHeaderLoaded = false;       // an "@" directive loaded a file (even an empty one)
    bool BlockHeaderEveryPage = true;
};

// ---- Substitution values -------------------------------------------------------------------

struct Substitutions {
    std::string UserString;  // up to 80
    std::string PendingLine; // up to 80
    std::string IdString;    // up to 80; a single space when there is no ZEM.ID
    std::string FileTitle;   // up to 20
    std::string FileDate, FileTime, RunDate, RunTime; // up to 14 each
    std::string HeaderFile;    // up to 255
    std::string HeaderCaption; // up to 255
    std::vector<std::string> CollectedAnswers; // "{.U" answers of the first file of a list
    std::size_t NextAnswer = 0;                // the next collected answer to replay
};

// ---- Run options (command line and flow) ---------------------------------------------------

struct RunOptions {
    std::string InputName;  // up to 255
    std::string ListName;   // up to 255
    std::string OutputName; // up to 255
    bool BatchMode = false;
    bool ListPending = false;
    bool NeedConfirm = false;
    bool FirstFile = true;
    int Row[7] = {0, 1, 2, 3, 4, 5, 6}; // status box rows 1..6 at Row[1]..Row[6]
};

// ---- Engine run state ----------------------------------------------------------------------

struct EngineState {
    std::uint16_t PhysicalPage = 1;
    std::int16_t LinesOnPage = 0;
    std::int16_t HeaderLines = 0;
    std::int16_t FooterLines = 0;
    std::int16_t FileCount = 0;
    bool FirstPageOfFile = true;
    bool OutputOK = true;
    std::string MarginText; // up to 80 spaces
    toolkit::LinePiece Piece = toolkit::LinePiece::WholeLine;
};

// ---- File and contents lists ---------------------------------------------------------------

struct ContentsEntry {
    std::string Title;            // up to 80
    std::uint16_t FirstPage = 0;  // printed number of the first page of its file
};

struct FileEntry {
    std::string Name;        // up to 64
    int ContentsIndex = -1;  // the contents entry of the list line that added it, or -1
    bool FirstOfEntry = false; // the first file its list line added (stores the page number)
};

struct Lists {
    std::vector<FileEntry> Files;
    std::vector<ContentsEntry> Contents;
    int ContentsCurrent = -1; // entry of the file being processed, -1 when none
};

// ---- The one instance of each --------------------------------------------------------------

extern HeaderModel header;
extern HeaderMode headerMode;
extern PageSettings page;
extern Substitutions subst;
extern RunOptions options;
extern EngineState engine;
extern Lists lists;

// Every record back to its start values (tests and fuzz targets run many times in one process).
void ResetVedrelState();

// ---- Hooks: what the text layer asks of the program around it -------------------------------
// The header-file and substitution code is pure text work; the questions it may need and the
// fatal end of a run belong to the screen program, which installs these at start. Tests install
// their own.

struct VedrelHooks {
    // The answer to a user-string question (".Us" with block HeaderBlock/FooterBlock, "{.U" with
    // NoBlock), as EnterString gives it.
    std::string (*EnterString)(std::string_view lineText, Block block) = nullptr;
    // Ends the run with a fatal message (exit code 1); never returns.
    void (*Fatal)(std::string_view message) = nullptr;
};
extern VedrelHooks hooks;

} // namespace vedrel
