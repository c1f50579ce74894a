// SplitSettings: what the command line and the dialogs decide, read by the splitting engine and
// the reversal.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick {

inline constexpr int DefaultPageLength = 66;

struct SplitSettings {
    std::string InputName;   // upper case, with its directory, as shown on the band
    std::string OpenName;    // the name as typed: the input is opened under its real name
    std::string BaseName;    // at most 8 characters, no directory
    std::string OddName;     // BaseName.ODD, or BaseName.OUT with NoSplit
    std::string EvenName;    // BaseName.EVN
    int PageLength = -1;     // (/Lnn) -1 until given
    bool SelfPaged = false;  // (/L#)
    bool NoSplit = false;    // (/N)
    bool ReverseAll = false; // (/A)
    int LeftMargin = 0;      // (/M m) odd pages, and the right margin of even pages
    int EvenMargin = 0;      // PaperWidth - TextWidth - LeftMargin
    int TextWidth = 0;       // (/M w)
    int PaperWidth = 0;      // (/M p)
    bool MarginsSet = false;
    bool MarginsActive = false;
    std::string MarginText[2]; // blanks before odd-page lines [0] and even-page lines [1]
    int HeadersToReverse = 0;  // (/R h)
    int FootersToReverse = 0;  // (/R f)
    int DividerWidth = 4;      // (/R d)
    int HeaderWidth = 0;       // (/R fourth number)
    bool ReversalSet = false;
};

// The run's settings (one instance for the whole program).
extern SplitSettings settings;

// Margins are possible when the even margin p - w - m is not negative; both margins must also
// fit the byte they are kept in.
bool MarginsPossible(int m, int w, int p);
// EvenMargin, MarginsActive and the two margin texts from m, w and p.
void ApplyMargins(SplitSettings& s);

} // namespace tarnwick
