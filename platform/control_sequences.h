// The terminal control sequences the platform layer sends, by their ECMA-48, DEC and xterm
// names, built at compile time so a signal handler can write them as they are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace platform::sequences {

// A byte string fixed at compile time.
template <std::size_t N> struct FixedString {
    char data[N + 1]{};
    constexpr std::string_view View() const { return {data, N}; }
};

// ESC [ followed by the body: a control sequence (ECMA-48 CSI).
template <std::size_t N> constexpr FixedString<N + 1> ControlSequence(const char (&body)[N]) {
    FixedString<N + 1> out;
    out.data[0] = '\x1b';
    out.data[1] = '[';
    std::copy_n(body, N - 1, out.data + 2);
    return out;
}

// Several sequences sent as one write.
template <std::size_t... N> constexpr auto Join(const FixedString<N>&... parts) {
    FixedString<(N + ... + 0)> out;
    std::size_t at = 0;
    ((std::copy_n(parts.data, N, out.data + at), at += N), ...);
    return out;
}

// SGR 0: default colours and no attributes.
inline constexpr auto SelectGraphicRenditionReset = ControlSequence("0m");
// DECTCEM set and reset: show and hide the text cursor.
inline constexpr auto TextCursorEnable = ControlSequence("?25h");
inline constexpr auto TextCursorDisable = ControlSequence("?25l");
// xterm XTMODKEYS for modifyOtherKeys: level 1 reports Ctrl+Enter and the like as
// CSI 27 ; modifier ; key ~ where the key alone would be indistinguishable. The reset (no
// value) puts back the terminal's own setting rather than forcing it off.
inline constexpr auto ModifyOtherKeysLevel1 = ControlSequence(">4;1m");
inline constexpr auto ModifyOtherKeysReset = ControlSequence(">4m");
// ED 2 and CUP with no parameters: erase the whole display, cursor to the top left.
inline constexpr auto EraseInDisplayAll = ControlSequence("2J");
inline constexpr auto CursorHome = ControlSequence("H");
// DSR 6: asks for a cursor position report, CSI row ; column R.
inline constexpr auto DeviceStatusReportCursor = ControlSequence("6n");

} // namespace platform::sequences
