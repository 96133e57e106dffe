#pragma once
// Little-endian byte packing for the wire: variable-length integers (7 bits a byte, signed
// ones zig-zagged), 4-byte floats, and texts as a count of two-byte characters followed by
// them. The reader never reads past its buffer: a short or over-long field fails it, and a
// failed reader stays failed, so a caller checks ok() once after reading every field.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

class ByteWriter {
public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void VarU64(uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<uint8_t>(v));
    }
    void VarI32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        VarU64((u << 1) ^ (v < 0 ? 0xFFFFFFFFu : 0u));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // A UTF-16 text: its count of code units, then each unit.
    void Text16(const std::u16string& s) {
        VarU64(s.size());
        for (char16_t c : s) {
            out_.push_back(static_cast<uint8_t>(c & 0xFF));
            out_.push_back(static_cast<uint8_t>(c >> 8));
        }
    }
    // A short UTF-8 text (relay codes, prefab keys): its byte count, then the bytes.
    void Text8(const std::string& s) {
        VarU64(s.size());
        Append(s.data(), s.size());
    }
    void Bytes(std::span<const uint8_t> b) { Append(b.data(), b.size()); }

    std::vector<uint8_t>& data() { return out_; }
    const std::vector<uint8_t>& data() const { return out_; }
    void Clear() { out_.clear(); }

private:
    void Append(const void* bytes, size_t n) {
        if (n == 0) return;
        size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, bytes, n);
    }
    std::vector<uint8_t> out_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}

    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == in_.size(); }
    size_t Remaining() const { return ok_ ? in_.size() - pos_ : 0; }
    std::span<const uint8_t> Rest() const { return ok_ ? in_.subspan(pos_) : std::span<const uint8_t>{}; }
    void Fail() { ok_ = false; }

    uint8_t U8() {
        if (!Need(1)) return 0;
        return in_[pos_++];
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_++]) << (8 * i);
        return v;
    }
    uint64_t VarU64() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Need(1)) return 0;
            uint8_t b = in_[pos_++];
            // The tenth byte may carry only the top bit of a 64-bit value.
            if (shift == 63 && b > 1) return FailWith<uint64_t>();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return FailWith<uint64_t>();
    }
    int32_t VarI32() {
        uint64_t u = VarU64();
        if (u > 0xFFFFFFFFull) return FailWith<int32_t>();
        uint32_t z = static_cast<uint32_t>(u);
        return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1u)));
    }
    float F32() {
        uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Fails when the count is above maxUnits or runs past the buffer.
    std::u16string Text16(size_t maxUnits) {
        uint64_t n = VarU64();
        if (!ok_ || n > maxUnits || n * 2 > Remaining()) return FailWith<std::u16string>();
        std::u16string s(static_cast<size_t>(n), u'\0');
        for (auto& c : s) {
            c = static_cast<char16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
            pos_ += 2;
        }
        return s;
    }
    std::string Text8(size_t maxBytes) {
        uint64_t n = VarU64();
        if (!ok_ || n > maxBytes || n > Remaining()) return FailWith<std::string>();
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return s;
    }

private:
    bool Need(size_t n) {
        if (!ok_ || in_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }
    template <class T>
    T FailWith() {
        ok_ = false;
        return T{};
    }
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace engine::net
