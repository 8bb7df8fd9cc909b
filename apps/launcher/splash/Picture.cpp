/*
 * Finds the splash's compiled-in PNG pictures by id and language, decodes them with libpng and
 * converts their alpha. Loaded pixels carry plain alpha; premultiplyAlpha changes them in place
 * and must run once per picture, as a second pass would darken translucent pixels again. writePng
 * expects the premultiplied form and undoes it on a copy.
 */
#include "apps/launcher/splash/Picture.h"

#include "apps/launcher/pictures/SplashPictures.h"

#include <algorithm>
#include <cstdio>

#include <png.h>

namespace Vesk::Launcher {

Picture decodePng(const unsigned char* data, std::size_t size)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return {};
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.resize(std::size_t(image.width) * image.height);
    if (picture.pixels.empty() ||
        !png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        // Needed when the picture is empty: the finishing call is then skipped, and libpng's read
        // state would leak.
        png_image_free(&image);
        return {};
    }
    return picture;
}

Picture loadPngPicture(int id, int language)
{
    for (std::size_t i = 0; i < splashResourceCount; ++i) {
        const SplashResource& r = splashResources[i];
        if (r.id == id && r.language == language)
            return decodePng(r.data, r.size);
    }
    return {};
}

std::optional<std::pair<unsigned, unsigned>> pngPictureSize(int id, int language)
{
    for (std::size_t i = 0; i < splashResourceCount; ++i) {
        const SplashResource& r = splashResources[i];
        if (r.id != id || r.language != language)
            continue;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, r.data, r.size))
            return std::nullopt;
        const std::pair<unsigned, unsigned> size{image.width, image.height};
        // Only the header was read, so no finishing call releases the read state.
        png_image_free(&image);
        return size;
    }
    return std::nullopt;
}

void premultiplyAlpha(Picture& picture)
{
    for (std::uint32_t& p : picture.pixels) {
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255;
        const std::uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        const std::uint32_t b = (p & 0xFF) * a / 255;
        // The divisions round down: alpha 128 turns colour 200 into 100, which writePng turns back
        // into 199.
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

bool writePng(const Picture& premultiplied, const std::string& path)
{
    if (premultiplied.isNull())
        return false;
    std::vector<std::uint32_t> plain(premultiplied.pixels);
    for (std::uint32_t& p : plain) {
        const std::uint32_t a = p >> 24;
        // Alpha 0 would divide by zero below, and at 255 both forms are equal.
        if (a == 0 || a == 255)
            continue;
        // Rounds to nearest. The cap keeps a colour above its alpha, such as 200 at alpha 100
        // (510), from spilling into the neighbouring channel.
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = premultiplied.width;
    image.height = premultiplied.height;
    image.format = PNG_FORMAT_BGRA;
    // Written aside and moved in place, so that a reader never sees half a file.
    const std::string temporary = path + ".part";
    if (!png_image_write_to_file(&image, temporary.c_str(), 0, plain.data(), 0, nullptr)) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace Vesk::Launcher
