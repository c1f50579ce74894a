/*
 * Words the message for a page buffer that could not be had.
 */
#include "tarnwick/buffer_messages.h"

#include <algorithm>

#include "toolkit/text_ops.h"

namespace tarnwick {

std::string NoBufferText(std::size_t free, std::size_t need) {
    std::string got;
    if (free < 65536) {
        got = toolkit::HexWord(static_cast<std::uint16_t>(free));
    } else {
        // Capped so that the high word fits 16 bits; 65536 splits into the words 1 and 0.
        const std::size_t held = std::min<std::size_t>(free, 0xFFFFFFFF);
        got = toolkit::PointerText(
            {static_cast<std::uint16_t>(held >> 16), static_cast<std::uint16_t>(held & 0xFFFF)});
    }
    return "Got " + got + "  Need " + toolkit::HexWord(static_cast<std::uint16_t>(need));
}

} // namespace tarnwick
