/*
 * Converts keyed calls to bytes and back, and maps family and kind to call ids. A payload is a key
 * flag, the key if present, then the value in the form its kind sets; the kind is not in the
 * payload, since the call id gives it. Texts are UTF-8 in memory and UTF-16 on the wire. Encode
 * and Decode must keep the same field order, as nothing in the bytes names the fields.
 */
#include "network/rpc/RpcWire.h"

#include "engine/net/Bytes.h"

namespace griya::net::rpc {

using engine::net::ByteReader;
using engine::net::ByteWriter;

namespace {

// Call ids per kind (rows) and family (columns: Other, Me, Server).
constexpr uint32_t kIds[kRPCKindCount][3] = {
    {876637657u, 4042304542u, 899690288u},    // none
    {596228344u, 3953674727u, 1639700672u},   // 32-bit integer
    {4197925662u, 2421744048u, 4227677180u},  // float
    {2183926096u, 3988382423u, 1485644358u},  // text
    {258955693u, 1956664798u, 1298336748u},   // 64-bit unsigned integer
    {4139937829u, 4293821064u, 958235004u},   // bool
    {561683985u, 2596755741u, 1656238478u},   // chat
};

// A code point from 0x10000 up becomes a surrogate pair. For 0x1F600 the rest is 0xF600: its upper
// bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
void PutCodePoint(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

bool WriteText(ByteWriter& w, const std::string& s, size_t max) {
    std::u16string u = ToUtf16(s);
    // The limit counts UTF-16 units, so a character beyond 0xFFFF counts as two. A text that is
    // too long is refused whole, not cut.
    if (u.size() > max) return false;
    w.Text16(u);
    return true;
}

bool ReadText(ByteReader& r, size_t max, std::string& out) {
    std::u16string u = r.Text16(max);
    if (!r.ok()) return false;
    if (!ToUtf8(u, out)) {
        // The bytes were read but are not valid UTF-16; failing the reader makes later ok() tests
        // fail as well.
        r.Fail();
        return false;
    }
    return true;
}

}  // namespace

// Both enums index the table directly, so their numeric values must stay in step with its rows and
// columns.
uint32_t CallId(RPCFamily family, RPCKind kind) { return kIds[static_cast<int>(kind)][static_cast<int>(family)]; }

// Searches the whole table and returns the first match, so an id must not appear twice. An unknown
// id gives nullopt, which callers treat as a call to refuse.
std::optional<CallKind> KindOfCall(uint32_t callId) {
    for (int k = 0; k < kRPCKindCount; ++k)
        for (int f = 0; f < 3; ++f)
            if (kIds[k][f] == callId) return CallKind{static_cast<RPCFamily>(f), static_cast<RPCKind>(k)};
    return std::nullopt;
}

std::u16string ToUtf16(const std::string& s) {
    // Smallest code point allowed for each number of continuation bytes. The bytes C0 80 decode to
    // 0 with one continuation byte, which is below 0x80, so they are refused as overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes and the first bits of the code
        // point. A stray continuation byte matches no case, leaves n at 0 and is refused below. E2
        // 82 AC starts with n = 2 and c = 2, then goes through 0x82 to 0x20AC.
        if ((b >> 5) == 0x6) n = 1, c = b & 0x1F;
        else if ((b >> 4) == 0xE) n = 2, c = b & 0x0F;
        else if ((b >> 3) == 0x1E) n = 3, c = b & 0x07;
        // The last continuation byte must lie inside the string, or the loop would read past a
        // truncated sequence.
        bool good = n > 0 && i + n < s.size();
        for (int k = 1; good && k <= n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) good = false;
            else c = (c << 6) | (cb & 0x3F);
        }
        // Bad input becomes U+FFFD and only one byte is skipped, so a valid character starting at
        // the next byte is still read.
        if (!good || c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        PutCodePoint(out, c);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// Stricter than ToUtf16: a surrogate without its partner fails the conversion instead of being
// replaced. On false, out may hold the part converted so far.
bool ToUtf8(const std::u16string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
            // Reverses PutCodePoint: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The increment uses up the low half so the loop does not meet it alone.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

// The count that WriteText holds against its limits, not the byte length: a two-byte UTF-8
// character counts as 1.
size_t WireLength(const std::string& s) { return ToUtf16(s).size(); }

// The value must hold the alternative that kind names, since std::get throws otherwise; for Text,
// anything but a string is written as absent. On false, out is left as it was.
bool Encode(const std::optional<std::string>& key, RPCKind kind, const RPCValue& value, std::vector<uint8_t>& out) {
    ByteWriter w;
    w.U8(key ? 1 : 0);
    if (key && !WriteText(w, *key, kMaxKeyLength)) return false;
    switch (kind) {
        case RPCKind::None: break;
        case RPCKind::Int: w.VarI32(std::get<int32_t>(value)); break;
        case RPCKind::Float: w.F32(std::get<float>(value)); break;
        case RPCKind::Text:
            if (auto* s = std::get_if<std::string>(&value)) {
                w.U8(1);
                if (!WriteText(w, *s, kMaxTextLength)) return false;
            } else {
                w.U8(0);
            }
            break;
        case RPCKind::ULong: w.VarU64(std::get<uint64_t>(value)); break;
        case RPCKind::Bool: w.U8(std::get<bool>(value) ? 1 : 0); break;
        case RPCKind::Chat: {
            auto& chat = std::get<GameChat>(value);
            if (!WriteText(w, chat.Sender, kMaxTextLength) || !WriteText(w, chat.Message, kMaxTextLength)) return false;
            break;
        }
    }
    out = std::move(w.data());
    return true;
}

std::optional<Decoded> Decode(RPCKind kind, std::span<const uint8_t> payload) {
    ByteReader r(payload);
    Decoded d;
    uint8_t hasKey = r.U8();
    // Flag bytes other than 0 and 1 are refused, here and for texts and bools below.
    if (hasKey > 1) return std::nullopt;
    if (hasKey) {
        std::string key;
        if (!ReadText(r, kMaxKeyLength, key)) return std::nullopt;
        d.key = std::move(key);
    }
    switch (kind) {
        case RPCKind::None: break;
        case RPCKind::Int: d.value = r.VarI32(); break;
        case RPCKind::Float: d.value = r.F32(); break;
        case RPCKind::Text: {
            uint8_t present = r.U8();
            if (present > 1) return std::nullopt;
            if (present) {
                std::string s;
                if (!ReadText(r, kMaxTextLength, s)) return std::nullopt;
                d.value = std::move(s);
            }
            break;
        }
        case RPCKind::ULong: d.value = r.VarU64(); break;
        case RPCKind::Bool: {
            uint8_t b = r.U8();
            if (b > 1) return std::nullopt;
            d.value = b == 1;
            break;
        }
        case RPCKind::Chat: {
            GameChat chat;
            if (!ReadText(r, kMaxTextLength, chat.Sender) || !ReadText(r, kMaxTextLength, chat.Message))
                return std::nullopt;
            d.value = std::move(chat);
            break;
        }
    }
    // The number reads above are not tested one by one, so a payload that ended early is caught
    // here. Leftover bytes are refused too: the payload must match its kind exactly.
    if (!r.ok() || !r.AtEnd()) return std::nullopt;
    return d;
}

}  // namespace griya::net::rpc
