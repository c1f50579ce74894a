/*
 * Loads a PNG through cairo into plain 0xRRGGBB values, and counts the pixels in which two such
 * pictures differ. A file that cairo cannot load gives no picture. The comparison walks both
 * arrays by one index, which names the same place only when width and height agree.
 */
#include "preview/png_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

namespace preview {

std::optional<Pixels> ReadPngPixels(const std::string& name) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(name.c_str());
    // Cairo reports a failed load through the status, not a null pointer, and the failed surface
    // is still released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Drawn onto a known format, whatever the file's own.
    Pixels pixels;
    pixels.width = cairo_image_surface_get_width(surface);
    pixels.height = cairo_image_surface_get_height(surface);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    cairo_t* cr = cairo_create(image);
    // White goes down first, so transparent parts of the picture come out white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y) {
        // Rows are found by cairo's stride, which may exceed four bytes per pixel; the mask drops
        // the unused top byte.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < pixels.width; ++x) pixels.rgb.push_back(row[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    return pixels;
}

std::size_t PixelsApart(const Pixels& a, const Pixels& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return std::max(a.rgb.size(), b.rgb.size());
    std::size_t apart = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
        for (int shift : {0, 8, 16}) {
            const int left = (a.rgb[i] >> shift) & 0xFF, right = (b.rgb[i] >> shift) & 0xFF;
            // With tolerance 8, blue 0x30 against 0x39 counts and against 0x38 does not.
            if (std::abs(left - right) > tolerance) {
                ++apart;
                break;
            }
        }
    return apart;
}

} // namespace preview
