/*
 * Reads OpenGL pixels into a tightly packed RGBA image, top row first, and encodes such an image
 * as a PNG; a size of zero or less gives an empty image, which the writer reports as an error.
 */
#include "engine/window/Screenshot.h"

#include <cstring>

#include <stb_image_write.h>

#include "engine/window/GlApi.h"

namespace engine {

Image ReadFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Rows must come without padding to fit the buffer sized above: an alignment of 8 would
    // stretch a row of 3 pixels from 12 bytes to 16 and write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // With height 5, rows 0 and 4 swap, then 1 and 3; the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = img.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = img.rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window has no use for alpha
    return img;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.rgba.empty()) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
