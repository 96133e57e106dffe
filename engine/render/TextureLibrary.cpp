/*
 * Lists the PNG names under the content root, numbers them as layers, and decodes a file into
 * fixed-size RGBA pixels only on request. Shared() hands out one process-wide instance and relists
 * it first when the root has changed, so a layer number is good only for the root it was looked up
 * under. The key list and the key-to-layer map are rebuilt together and must stay mirror images of
 * each other. Icons bypass the list and are read from disk by name.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <system_error>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/content/ContentRoot.h"

namespace engine {

TextureLibrary& TextureLibrary::Shared() {
    static TextureLibrary library;
    library.Refresh();
    return library;
}

void TextureLibrary::Refresh() {
    const std::filesystem::path& root = content::ContentRoot();
    // listed_ forces the first listing even if the root equals the default empty root_. While the
    // root stays the same, files added to the folder are not noticed.
    if (listed_ && root.native() == root_.native()) return;  // a string compare: called per renderer per frame
    root_ = root;
    listed_ = true;
    // Slot 0 is reserved for "no picture", so an index into keys_ is the layer number itself.
    keys_.assign(1, std::string{});
    layers_.clear();
    std::error_code ec;
    std::vector<std::string> found;
    // With ec, a missing folder gives an empty range instead of an exception, leaving just layer
    // 0.
    for (const auto& entry : std::filesystem::directory_iterator(root / "textures", ec)) {
        if (entry.path().extension() == ".png") found.push_back(entry.path().stem().string());
    }
    std::sort(found.begin(), found.end());  // stable layer numbers whatever the directory order
    for (const std::string& key : found) {
        // The size before the push is the new layer: for sorted keys A and B, A gets 1 and B gets
        // 2.
        layers_.emplace(key, static_cast<int>(keys_.size()));
        keys_.push_back(key);
    }
}

int TextureLibrary::Layer(const std::string& key) {
    if (key.empty()) return 0;
    auto it = layers_.find(key);
    return it == layers_.end() ? 0 : it->second;
}

int TextureLibrary::LayerCount() { return static_cast<int>(keys_.size()); }

// The reference points into keys_, so it must not be held across a relisting.
const std::string& TextureLibrary::KeyOf(int layer) {
    static const std::string none;
    return layer > 0 && layer < LayerCount() ? keys_[static_cast<size_t>(layer)] : none;
}

std::vector<uint8_t> TextureLibrary::Pixels(int layer) {
    std::vector<uint8_t> out;
    if (layer == 0) {
        out.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
        return out;
    }
    if (layer < 0 || layer >= LayerCount()) return out;
    return Decode(root_ / "textures" / (keys_[static_cast<size_t>(layer)] + ".png"));
}

std::vector<uint8_t> TextureLibrary::IconPicture(const std::string& sprite) {
    // A sprite key is a plain name; one that could leave the folder names no picture.
    if (sprite.empty() || sprite.find_first_of("/\\:") != std::string::npos || sprite.front() == '.') return {};
    std::error_code ec;
    std::filesystem::path file = content::ContentRoot() / "icons" / (sprite + ".png");
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    return Decode(file);
}

std::vector<uint8_t> TextureLibrary::Decode(const std::filesystem::path& file) {
    std::vector<uint8_t> out;
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels, so the copy below can step 4 bytes a pixel for grey
    // or RGB files too.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return out;
    out.resize(static_cast<size_t>(kSize) * kSize * 4);
    // Nearest-texel resampling: the generated pictures are already kSize, others are rare.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Integer scaling rounds down and stays inside the source: x = 127 reads column 254 of
            // a picture 256 wide, and column 63 of one 64 wide.
            size_t sx = static_cast<size_t>(x * w / kSize), sy = static_cast<size_t>(y * h / kSize);
            const unsigned char* s = data + (sy * static_cast<size_t>(w) + sx) * 4;
            std::copy(s, s + 4, out.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * kSize + x) * 4));
        }
    }
    stbi_image_free(data);
    return out;
}

}  // namespace engine
