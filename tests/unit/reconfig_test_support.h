// What the reconfiguration tests share: Korvan's ColourBlock at its initial colours, a 25-row
// colour display whose text memory is read back, scripted keys (with the colours seen at each
// key read), a beep count, and a fresh current directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "korvan/reconfig_input.h"
#include "platform/screen_output.h"
#include "platform/text_memory.h"
#include "platform/video_bios.h"
#include "printerdata/printer_data.h"
#include "printerdata/program_state.h"
#include "tests/unit/platform_temp_dir.h"
#include "toolkit/screen.h"
#include "toolkit/script_input.h"

namespace reconfig_test {

// PC scan codes of the keys the tests press.
inline constexpr std::uint8_t ScanF1 = 59, ScanCtrlF1 = 94, ScanF9 = 67, ScanF10 = 68, ScanUp = 72;
inline constexpr platform::BiosKey EnterKey{13, 28}, EscKey{27, 1};
inline platform::BiosKey FKey(int n) { // F1..F10
    return {0, static_cast<std::uint8_t>(ScanF1 + n - 1)};
}
inline platform::BiosKey CtrlFKey(int n) {
    return {0, static_cast<std::uint8_t>(ScanCtrlF1 + n - 1)};
}
inline platform::BiosKey Letter(char c) {
    return {static_cast<std::uint8_t>(c), 0};
}

inline void SetColours(std::uint8_t plain, std::uint8_t emphasized, std::uint8_t frame,
                       std::uint8_t reversed) {
    using toolkit::ScreenColour;
    toolkit::SetColour(ScreenColour::Plain, plain);
    toolkit::SetColour(ScreenColour::Emphasized, emphasized);
    toolkit::SetColour(ScreenColour::Frame, frame);
    toolkit::SetColour(ScreenColour::Reversed, reversed);
}

// The four colours as hex text ("02 0E 60 70"), and a mark when the monochrome set is in force.
inline std::string ColourText() {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : toolkit::ColourBytes()) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return toolkit::MonochromeSetInForce() ? text + " mono" : text;
}

class ReconfigTest : public PlatformTempDir {
  protected:
    void SetUp() override {
        PlatformTempDir::SetUp();
        toolkit::UseKorvanColourBlock();
        if (toolkit::MonochromeSetInForce()) toolkit::GiveBackMonochromeSet();
        SetColours(0x02, 0x0E, 0x60, 0x70);
        platform::ResetVideo(platform::VideoAdapter::Ega, 25, 10);
        platform::UseScreenSink([](std::string_view) {}, 25, 80);
        toolkit::display = toolkit::DisplayState{};
        toolkit::InitDisplay();
        toolkit::SetupDisplay();
        toolkit::SetBlinkMode(false);
        ASSERT_TRUE(toolkit::AllocScreenBuffer(buffer));
        printerdata::program = printerdata::ProgramState{};
        printerdata::program.MenuMode = true;
        printerdata::program.Screen = &buffer;
        printerdata::ClearPrinterData(printerdata::printerData);
        printerdata::printerData.PrinterName = "Test printer";
        printerdata::printerData.HexMode = false;
        printerdata::printerData.CharMode = false;
        beeps = 0;
        korvan::SetReconfigBeep([this] { ++beeps; });
        toolkit::SetKeyboardReader([this] {
            coloursAtRead.push_back(ColourText());
            if (onRead) onRead();
            if (keys.empty()) {
                ADD_FAILURE() << "more keys were read than were typed";
                return EscKey;
            }
            const platform::BiosKey key = keys.front();
            keys.pop_front();
            return key;
        });
    }
    void TearDown() override {
        toolkit::SetKeyboardReader({});
        korvan::SetReconfigBeep({});
        printerdata::program = printerdata::ProgramState{};
        toolkit::FreeScreenBuffer(buffer);
        PlatformTempDir::TearDown();
    }

    void Type(std::initializer_list<platform::BiosKey> typed) {
        keys.insert(keys.end(), typed.begin(), typed.end());
    }
    void Repeat(platform::BiosKey key, int times) {
        for (int i = 0; i < times; ++i)
            keys.push_back(key);
    }

    // What the display shows (text memory), rows and columns from 1.
    static std::uint8_t CharAt(int row, int col) {
        std::uint8_t cell[2];
        platform::LoadTextMemory(static_cast<std::size_t>(toolkit::CellOffset(row, col)), cell, 2);
        return cell[0];
    }
    static std::uint8_t AttrAt(int row, int col) {
        std::uint8_t cell[2];
        platform::LoadTextMemory(static_cast<std::size_t>(toolkit::CellOffset(row, col)), cell, 2);
        return cell[1];
    }
    static std::string TextAt(int row, int col, int length) {
        std::string text;
        for (int i = 0; i < length; ++i)
            text.push_back(static_cast<char>(CharAt(row, col + i)));
        return text;
    }
    // A whole row without its trailing spaces and frame characters left as they are.
    static std::string RowText(int row) {
        std::string text = TextAt(row, 1, 80);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    toolkit::ScreenBuffer buffer;
    std::deque<platform::BiosKey> keys;
    std::vector<std::string> coloursAtRead; // ColourText() as each key was read
    std::function<void()> onRead;           // runs as each key is read (before it is taken)
    int beeps = 0;
};

} // namespace reconfig_test
