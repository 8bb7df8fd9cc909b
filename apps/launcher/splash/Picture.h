#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::Launcher {

// A picture of the splash: rows from the top, one 32-bit pixel 0xAARRGGBB
// each (in memory B, G, R, A).
struct Picture
{
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint32_t> pixels;

    bool isNull() const { return pixels.empty(); }
    std::uint32_t at(unsigned x, unsigned y) const { return pixels[std::size_t(y) * width + x]; }
};

// Decodes a PNG of any colour type into 8-bit B, G, R, A; a picture without
// alpha becomes opaque. Null when the data is no PNG libpng can read.
Picture decodePng(const unsigned char* data, std::size_t size);

// Picture `id` of the launcher's resources in a language (Windows language
// id), decoded; null when the launcher has no such picture.
Picture loadPngPicture(int id, int language);

// The width and height picture `id` of the launcher's resources has in a
// language, read from its header; nullopt when there is no such picture or
// its header is no PNG's.
std::optional<std::pair<unsigned, unsigned>> pngPictureSize(int id, int language);
// Each colour byte becomes colour * alpha / 255; alpha stays.
void premultiplyAlpha(Picture& picture);

// Writes a premultiplied picture as a PNG with plain alpha; false on failure.
bool writePng(const Picture& premultiplied, const std::string& path);

} // namespace Vesk::Launcher
