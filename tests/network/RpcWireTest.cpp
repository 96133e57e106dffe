// The payload of a keyed call: what reads back, and what the host refuses before passing on.
#include <gtest/gtest.h>

#include <limits>

#include "engine/net/Bytes.h"
#include "network/rpc/RpcWire.h"
#include "tests/network/NetFixture.h"

namespace rpc = griya::net::rpc;
using griya::test::SameValue;

namespace {

// Builds bytes directly with the writer, so a case can hold values that Encode would refuse while
// counts and characters keep their real wire form.
std::vector<uint8_t> Payload(const std::function<void(engine::net::ByteWriter&)>& write) {
    engine::net::ByteWriter w;
    write(w);
    return w.data();
}

TEST(RpcWire, CallIdsNameTheirFamilyAndKind) {
    EXPECT_EQ(rpc::CallId(RPCFamily::Other, RPCKind::None), 876637657u);
    EXPECT_EQ(rpc::CallId(RPCFamily::Me, RPCKind::Text), 3988382423u);
    EXPECT_EQ(rpc::CallId(RPCFamily::Server, RPCKind::Chat), 1656238478u);
    // Every kind is tried under three families. If two pairs shared one id, the way back could
    // name only one of them and the other would fail here.
    for (int k = 0; k < kRPCKindCount; ++k)
        for (auto f : {RPCFamily::Other, RPCFamily::Me, RPCFamily::Server}) {
            auto back = rpc::KindOfCall(rpc::CallId(f, static_cast<RPCKind>(k)));
            ASSERT_TRUE(back);
            EXPECT_EQ(back->family, f);
            EXPECT_EQ(static_cast<int>(back->kind), k);
        }
    // An id that belongs to no pair gives an empty result, not a default kind.
    EXPECT_FALSE(rpc::KindOfCall(12345));
}

TEST(RpcWire, PayloadOrderIsKeyPresenceKeyThenValue) {
    std::vector<uint8_t> out;
    ASSERT_TRUE(rpc::Encode(std::string("K"), RPCKind::Chat, GameChat{"ab", "c"}, out));
    // presence, key "K", sender "ab", message "c": counts then two-byte characters
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 'K', 0, 2, 'a', 0, 'b', 0, 1, 'c', 0}));
    // The same vector is used again, so exactly two bytes also shows that Encode replaces old
    // contents instead of appending. The first 0 means no key, the second no text.
    ASSERT_TRUE(rpc::Encode(std::nullopt, RPCKind::Text, std::monostate{}, out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0}));
}

TEST(RpcWire, RefusesWhatDoesNotReadWholeWithinBounds) {
    // Each limit is tried at its edge: 64 passes and 65 fails for keys, 512 passes and 513 fails
    // for texts. The emoji case holds 512 characters but 511 + 2 = 513 units.
    std::string key64(64, 'k'), key65(65, 'k'), text512(512, 't'), text513(513, 't');
    std::vector<uint8_t> out;
    EXPECT_TRUE(rpc::Encode(key64, RPCKind::Text, text512, out));
    EXPECT_FALSE(rpc::Encode(key65, RPCKind::None, {}, out));
    EXPECT_FALSE(rpc::Encode(std::string("k"), RPCKind::Text, text513, out));
    EXPECT_FALSE(rpc::Encode(std::string("k"), RPCKind::Chat, GameChat{text513, "m"}, out));
    // A character outside the basic plane counts as two.
    EXPECT_FALSE(rpc::Encode(std::string("k"), RPCKind::Text, std::string(511, 't') + "\xF0\x9F\x98\x80", out));

    struct Case {
        const char* what;
        RPCKind kind;
        std::vector<uint8_t> bytes;
    };
    // Most payloads open with 0, no key, so that the refusal must come from reading the value.
    std::vector<Case> cases = {
        {"empty payload", RPCKind::None, {}},
        {"presence byte not 0 or 1", RPCKind::None, {2}},
        {"key count past the packet", RPCKind::None, {1, 5, 'a', 0}},
        {"key over 64 characters", RPCKind::None, Payload([](auto& w) {
             w.U8(1);
             w.Text16(std::u16string(65, u'k'));
         })},
        {"trailing byte", RPCKind::None, {0, 9}},
        {"int missing", RPCKind::Int, {0}},
        {"int over 32 bits", RPCKind::Int, Payload([](auto& w) {
             w.U8(0);
             // Complete and readable as a 64-bit number; only its size is wrong, since 2^33 does
             // not fit in 32 bits.
             w.VarU64(uint64_t{1} << 33);
         })},
        {"float short", RPCKind::Float, {0, 1, 2, 3}},
        {"text presence 2", RPCKind::Text, {0, 2}},
        {"text over 512 characters", RPCKind::Text, Payload([](auto& w) {
             w.U8(0);
             w.U8(1);
             w.Text16(std::u16string(513, u't'));
         })},
        {"text count far past the packet", RPCKind::Text, Payload([](auto& w) {
             w.U8(0);
             w.U8(1);
             // 400 is under the 512 limit, so the length check alone would let it through. The
             // count must also be compared with what is left, here a single byte.
             w.VarU64(400);
             w.U8('a');
         })},
        {"lone surrogate", RPCKind::Text, Payload([](auto& w) {
             w.U8(0);
             w.U8(1);
             // The count and bytes are right, but half a pair has no UTF-8 form.
             w.Text16(std::u16string(1, char16_t(0xD800)));
         })},
        {"ulong of eleven bytes",
         RPCKind::ULong,
         {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"bool 2", RPCKind::Bool, {0, 2}},
        {"chat without message", RPCKind::Chat, Payload([](auto& w) {
             w.U8(0);
             w.Text16(u"ab");
         })},
    };
    for (auto& c : cases) EXPECT_FALSE(rpc::Decode(c.kind, c.bytes)) << c.what;
}

TEST(RpcWire, TextsConvertBothWays) {
    // Holds UTF-8 sequences of one, two, three and four bytes.
    std::string s = "Halo dunia \xE2\x9C\x93 \xF0\x9F\x98\x80 \xC3\xA9";
    std::string back;
    ASSERT_TRUE(rpc::ToUtf8(rpc::ToUtf16(s), back));
    EXPECT_EQ(back, s);
    EXPECT_EQ(rpc::WireLength("\xF0\x9F\x98\x80"), 2u);
    // A broken byte is one replacement character, not a crash or a dropped text.
    EXPECT_EQ(rpc::ToUtf16("a\xFF"
                           "b"),
              (std::u16string{u'a', u'\uFFFD', u'b'}));
    // A character cut short gives one replacement per byte left, two here.
    EXPECT_EQ(rpc::ToUtf16("\xE2\x9C"), (std::u16string{u'\uFFFD', u'\uFFFD'}));
}

}  // namespace
