// Every screen writer with arbitrary strings, positions, widths and styles, on every adapter:
// nothing may read or write outside the screen buffer or text memory, and the renderer must
// turn whatever text memory holds into bytes within its frame bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/screen_output.h"
#include "platform/video_bios.h"
#include "toolkit/screen.h"

namespace {

// Bytes are taken from the front and size counts what is left. Once it reaches 0, Byte() yields 0,
// so a call cut off halfway through its arguments still gets zeros for the rest.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    // A kind below 200 keeps the signed byte, -128 to 127; 200 to 229 multiplies it by 1000; the
    // rest multiply by 100000000. There -128 gives -12800000000, which needs long long and is then
    // clamped to the lowest int.
    int Number() { // mostly on the screen, sometimes far off it, up to the ends of int
        const std::uint8_t kind = Byte();
        const long long value = static_cast<std::int8_t>(Byte());
        const long long far = kind < 200 ? value : kind < 230 ? value * 1000 : value * 100000000;
        return static_cast<int>(std::clamp<long long>(far, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }
    // The length byte asks for up to 255 characters, but the string ends early when the input
    // does.
    std::string Text() {
        const std::size_t length = Byte();
        std::string s;
        for (std::size_t i = 0; i < length && size > 0; ++i)
            s.push_back(static_cast<char>(Byte()));
        return s;
    }
};

void Discard(std::string_view) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace toolkit;
    Input in{data, size};
    const platform::VideoAdapter adapters[] = {platform::VideoAdapter::Ega,
                                               platform::VideoAdapter::Cga,
                                               platform::VideoAdapter::Monochrome};
    const std::uint8_t setup = in.Byte();
    // Only setup % 3 == 0, the Ega entry, varies its rows, from 25 to 64; the other two adapters
    // stay at 25.
    const int rows = setup % 3 == 0 ? 25 + in.Byte() % 40 : 25;
    platform::ResetVideo(adapters[setup % 3], rows, in.Byte() % rows);
    platform::UseScreenSink(Discard, 5 + in.Byte() % 60, 10 + in.Byte() % 100);
    // The fuzzer runs many inputs in one process, so display is reset to keep one input's state
    // out of the next.
    display = DisplayState{};
    InitDisplay();
    SetupDisplay();
    ScreenBuffer buffer;
    if (!AllocScreenBuffer(buffer)) return 0;

    // The selector alone uses a byte, so the loop ends after at most size rounds.
    while (in.size > 0) {
        switch (in.Byte() % 16) {
        case 0:
            PutText(buffer, in.Text(), in.Number(), in.Number(), in.Byte());
            break;
        case 1:
            PutAttrText(buffer, in.Text(), in.Number(), in.Number());
            break;
        case 2: {
            // Locals fix the order in which the bytes are read; C++ leaves the order of call
            // arguments open.
            const std::string s = in.Text();
            const int row = in.Number();
            const std::uint8_t attr = in.Byte();
            PutCentred(buffer, s, row, attr, in.Number());
            break;
        }
        case 3: {
            // The corners are independent, so top may lie below bottom and left beyond right.
            const int top = in.Number(), left = in.Number(), bottom = in.Number(),
                      right = in.Number();
            DrawFrame(buffer, top, left, bottom, right, in.Byte(), in.Number(), in.Number());
            break;
        }
        case 4:
            DrawTitleBand(buffer, in.Text(), in.Number(), in.Number() % 200, in.Byte(), in.Byte());
            break;
        case 5:
            // The mask keeps the first number within 0 to 1048575, so -1 becomes 1048575. The
            // second is unmasked: -1 becomes the largest size_t.
            FillCells(buffer, static_cast<std::size_t>(in.Number()) & 0xFFFFF,
                      static_cast<std::size_t>(in.Number()), in.Byte() << 8 | in.Byte());
            break;
        case 6:
            ShowScreenBuffer(buffer);
            break;
        case 7:
            SaveScreen(buffer);
            break;
        case 8:
            WriteAt(in.Text(), in.Number(), in.Number(), in.Byte());
            break;
        case 9: {
            const std::string s = in.Text();
            const int row = in.Number();
            const std::uint8_t attr = in.Byte();
            WriteCentred(s, row, attr, in.Number());
            break;
        }
        case 10:
            // The comma operator makes sure the width is set before ClearCentred runs.
            SetBlankWidth(in.Number()), ClearCentred(in.Number(), in.Byte());
            break;
        case 11:
            ClearToBottom(in.Byte());
            break;
        case 12:
            RestoreDosScreen();
            break;
        case 13:
            HideCursor();
            break;
        case 14:
            platform::SetCursorPosition(0, in.Byte(), in.Byte()), SetBlinkMode(in.Byte() & 1);
            break;
        default:
            platform::FlushScreen();
            break;
        }
    }
    platform::FinishScreen();
    FreeScreenBuffer(buffer);
    return 0;
}
