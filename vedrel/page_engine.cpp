#include "vedrel/page_engine.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/file_identity.h"
#include "toolkit/text_ops.h"
#include "toolkit/textreader.h"
#include "vedrel/compose_line.h"
#include "vedrel/file_names.h"
#include "vedrel/final_message.h"
#include "vedrel/page_output.h"
#include "vedrel/setup_header.h"
#include "vedrel/status_box.h"
#include "vedrel/stop_keys.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

namespace {

using toolkit::LinePiece;

constexpr std::uint16_t PieceMax = 250;
constexpr std::int32_t ReaderReserve = 255;
// Polling for a key costs more than a short line; every 32nd line still answers at once.
constexpr unsigned PollEvery = 32;

bool IsTrailing(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// False when no byte of s is below 14 (so s holds no TAB and no CR): eight bytes at a time,
// since most lines hold neither and the test runs on every line.
bool MayHoldTabOrCr(std::string_view s) {
    constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
    constexpr std::uint64_t Below = Ones * 14;
    const auto anyBelow = [](const char* at) {
        std::uint64_t x;
        std::memcpy(&x, at, 8);
        return ((x - Below) & ~x & Highs) != 0;
    };
    const char* p = s.data();
    const std::size_t n = s.size();
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i)
            if (static_cast<unsigned char>(p[i]) < 14) return true;
        return false;
    }
    for (std::size_t i = 0; i + 8 <= n; i += 8)
        if (anyBelow(p + i)) return true;
    // The last eight bytes, overlapping the words already tested, instead of a byte loop.
    return anyBelow(p + n - 8);
}

[[noreturn]] void Disappeared() {
    FatalError(options.OutputName + " disappeared.");
}

// What one file's pages keep between lines.
struct FilePass {
    bool atEnd = false;
    bool formFeed = false;
    int pendingBlanks = 0;
    bool headerWritten = false;
    int tabColumn = 1;
    unsigned linesRead = 0;
};

bool PageFull(const FilePass& pass) {
    const long used = static_cast<long>(engine.LinesOnPage) + engine.FooterLines +
                      pass.pendingBlanks + static_cast<long>(page.BlockHeader.size());
    return used >= page.PageLength;
}

// One line (or piece) of the text onto the page.
void TakeLine(FilePass& pass, std::string_view line) {
    if (!line.empty() && line.back() == '\f') {
        line.remove_suffix(1);
        pass.formFeed = true;
    }
    const LinePiece piece = engine.Piece;
    if (piece == LinePiece::FirstPiece || piece == LinePiece::WholeLine) {
        pass.tabColumn = 1;
    } else if (piece == LinePiece::LastPiece) {
        while (!line.empty() && IsTrailing(line.back()))
            line.remove_suffix(1);
    }
    unsigned found = 0;
    if (MayHoldTabOrCr(line))
        for (const char c : line)
            found |= (c == '\t' ? 1u : 0u) | (c == '\r' ? 2u : 0u);
    const bool holdsCr = (found & 2u) != 0;
    std::string expanded;
    if ((found & 1u) != 0) {
        expanded = toolkit::ExpandTabs(line, page.TabWidth, pass.tabColumn);
        line = expanded;
    }
    if (line.empty()) {
        // The empty end of a long line (one of exactly 250 characters, say) ends that line;
        // it is no blank line of its own.
        if (piece == LinePiece::LastPiece && pass.headerWritten)
            WriteLine("");
        else
            ++pass.pendingBlanks;
        return;
    }
    if (!pass.headerWritten) {
        WriteHeader();
        if (!engine.OutputOK) Disappeared();
        pass.headerWritten = true;
    }
    for (; pass.pendingBlanks > 0; --pass.pendingBlanks)
        WriteLine("");
    if (pass.formFeed || piece == LinePiece::LastPiece || piece == LinePiece::WholeLine)
        WriteLine(line, holdsCr);
    else
        WriteText(line, holdsCr);
}

void ClosePage(FilePass& pass) {
    // The page holds text once its header is written: only then does it get its footer.
    if (pass.headerWritten) {
        if (engine.FooterLines > 0) {
            while (engine.LinesOnPage + engine.FooterLines < page.PageLength)
                WriteLine("");
            WriteFooter();
        } else {
            engine.OutputOK = true;
        }
        engine.FirstPageOfFile = false;
        if (!engine.OutputOK) Disappeared();
        EndPage();
        pass.formFeed = false;
    } else if (!pass.atEnd) {
        EndPage();
        pass.formFeed = false;
    }
    pass.pendingBlanks = 0;
}

} // namespace

void MakePages(StopPoll stop) {
    FilePass pass;
    engine.LinesOnPage = 0;
    ResetLineStart();
    SetMarginForPage();
    while (!pass.atEnd) {
        pass.pendingBlanks = 0;
        pass.headerWritten = false;
        if (page.Alternate) SetMarginForPage();
        for (;;) {
            if (stop != nullptr && ++pass.linesRead % PollEvery == 0 && stop())
                FinalMessage(StopMessage, 0);
            std::string_view line;
            const platform::Status read =
                toolkit::ReadTextLine(line, pass.atEnd, engine.Piece, PieceMax);
            if (!read) FatalError("Can't read " + options.InputName);
            TakeLine(pass, line);
            if (pass.atEnd || pass.formFeed || PageFull(pass)) break;
        }
        ClosePage(pass);
    }
}

void ProcessFile(bool storesFirstPage) {
    // A folder, device or FIFO is never read as a text (a FIFO would hold the run at its open).
    if (platform::IsSpecialFile(options.InputName)) FatalError("Can't open " + options.InputName);
    subst.FileTitle = ShortName(options.InputName);
    engine.FirstPageOfFile = true;
    engine.LinesOnPage = 0;
    SetupHeader(options.InputName);
    StatusScreen(99);
    platform::Result<platform::DosFile> opened =
        platform::OpenFile(options.InputName, platform::OpenMode::ReadOnly, 1);
    platform::DosFile input;
    if (opened) input = std::move(opened.Value());
    if (!opened || !toolkit::OpenTextBuffer(input, ReaderReserve))
        FatalError("Can't open " + options.InputName);
    ++engine.FileCount;
    ShowFiles(engine.FileCount);
    const int entry = lists.ContentsCurrent;
    if (storesFirstPage && entry >= 0 && entry < static_cast<int>(lists.Contents.size()))
        lists.Contents[static_cast<std::size_t>(entry)].FirstPage = PrintedPageNumber();
    MakePages(ArmStopKeys());
    page.UnnumberedPages = 0;
    toolkit::CloseTextBuffer(input);
}

} // namespace vedrel
