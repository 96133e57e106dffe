#pragma once
// The pictures materials sample: every PNG under content/textures, named by its file name
// without the extension ("Tex_Brick" is textures/Tex_Brick.png). Each picture has a layer
// number (1, 2, ... in key order; 0 is "no picture"), which the draw list carries per
// instance and the window build uses as the layer of one texture array. Listing is cheap
// and headless; pixels are decoded only when the window build asks for them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureLibrary {
public:
    // Every layer is resampled to this square size so all fit one texture array.
    static constexpr int kSize = 128;

    // The library of the current content root (listed again when the root changes).
    static TextureLibrary& Shared();

    // The layer of a texture key, 0 when no picture has that key.
    int Layer(const std::string& key);
    // Number of layers including the empty layer 0.
    int LayerCount();
    const std::string& KeyOf(int layer);
    // kSize x kSize RGBA pixels of a layer, rows from the top; empty when the file cannot
    // be decoded (layer 0 is plain white).
    std::vector<uint8_t> Pixels(int layer);

    // The authored picture of a UI sprite with no model (content/icons/<sprite>.png): kSize x
    // kSize RGBA pixels, rows from the top, alpha kept; empty when there is none.
    static std::vector<uint8_t> IconPicture(const std::string& sprite);
    // A PNG file resampled to kSize x kSize RGBA, rows from the top; empty when unreadable.
    static std::vector<uint8_t> Decode(const std::filesystem::path& file);

private:
    void Refresh();
    std::filesystem::path root_;
    bool listed_ = false;
    std::vector<std::string> keys_{""};
    std::unordered_map<std::string, int> layers_;
};

}  // namespace engine
