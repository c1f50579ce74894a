// The pixels of a PNG file, to compare a drawn page with a recorded one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace preview {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row
};

std::optional<Pixels> ReadPngPixels(const std::string& name);

// How many pixels differ in some colour by more than tolerance (0 to 255); every pixel when the
// sizes differ.
std::size_t PixelsApart(const Pixels& a, const Pixels& b, int tolerance);

} // namespace preview
