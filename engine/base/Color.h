/*
 * Holds a colour as four floats and converts it to and from hex text, passing through one byte per
 * channel.
 */
#pragma once
// RGBA colour with components 0..1, and "#rrggbb" / "#rrggbbaa" text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // The leading # is optional. Any length other than 6 or 8 digits, or any character that is not
    // a hex digit, gives nullopt. Eight digits fill the 32 bits exactly, so v cannot overflow.
    static std::optional<Color> FromHex(std::string_view text) {
        if (!text.empty() && text[0] == '#') text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : text) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        // Six digits get an opaque alpha: ff8000 becomes ff8000ff, read as r 1, g 128/255, b 0, a
        // 1.
        if (text.size() == 6) v = (v << 8) | 0xffu;
        return Color{((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                     (v & 0xff) / 255.0f};
    }
    // Writes eight digits even when alpha is 1, so "#ff8000" comes back as "#ff8000ff".
    std::string ToHex() const {
        auto byte = [](float f) {
            // Rounds to the nearest byte, 0.5 giving 128 (80 in hex); components outside 0..1 are
            // clamped.
            int v = static_cast<int>(f * 255.0f + 0.5f);
            return v < 0 ? 0 : (v > 255 ? 255 : v);
        };
        static const char* digits = "0123456789abcdef";
        std::string s = "#";
        for (float f : {r, g, b, a}) {
            int v = byte(f);
            s += digits[v >> 4];
            s += digits[v & 15];
        }
        return s;
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
