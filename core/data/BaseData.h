#pragma once
// The base of every save record: a plain object that knows its storage key and saves and
// loads itself through the hooks of GameData (GameData::Encoder, GameData::SaveMethod).
//
//   class CurrencyData : public BaseData, public IGooglePlayGameData, public IInstancedData {
//   public:
//       int64_t Money = 750000;
//       CurrencyData() { Key = "Currency"; Name = "Mata Uang"; }
//       template <class V> void Visit(V& v) { v("Money", Money); }
//   };
//
// A save stores nothing when the record encodes to the text the local store already holds
// for it (an idle auto-save writes nothing). Encoding writes again only the parts of the
// record that changed since its last encode (engine/data/JsonCache.h), however they were
// changed; the text is the same as a whole encode's. Saves made while a GameData::SaveGroup is open
// are stored together, in one transaction, when the group closes.
//
// Loading never half-overwrites a record: the stored text is decoded into a copy that is
// applied only when the whole text was read. A stored text that cannot be read leaves the
// record as it was (a record not loaded or saved yet gets its new-game values, OnNoData
// included), is logged, and is kept under "<Key>.unreadable" by the next save before that
// save writes over it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/data/IGooglePlayGameData.h"
#include "core/data/IInstancedData.h"
#include "engine/base/Event.h"
#include "engine/base/Status.h"
#include "engine/data/Json.h"
#include "engine/data/JsonCache.h"

namespace Solvane::Data {

class GameData;

class BaseData {
public:
    // Storage key; each record's constructor sets its own.
    std::string Key = "NewData";
    // Display name used in load messages.
    std::string Name = "Data Baru";

    virtual ~BaseData() = default;

    // Called when a load finds no stored entry for the key, once per record object.
    virtual void OnNoData() {}
    // Called after a text was decoded over the record, from any source: brings values a
    // damaged or edited save may hold back into their range.
    virtual void OnLoaded() {}

    // Adds a listener to this record's saves (run at the start of every save).
    engine::ListenerId OnDataSaved(std::function<void()> callback, const engine::Object* owner = nullptr);

    // Raises the saved event, then encodes and stores the record. False (with a log line)
    // when the record could not be encoded or stored; an empty hook throws std::logic_error.
    bool Save();
    // Decodes the stored text over the record, or calls OnNoData (once) when there is none.
    // False (with a log line, the record unchanged) when the stored text cannot be read; an
    // empty hook throws std::logic_error.
    bool Load();

    // Whether `text` reads as this record, decoded into a copy (the record is untouched);
    // the failure names the field. A record that cannot be copied is not checked (ok).
    engine::Status Readable(const std::string& text) const;

    // True while the last load met a stored text that could not be read and no save has
    // put it aside yet.
    bool HasUnreadableText() const { return unreadable_.has_value(); }

    // The record's fields as JSON, and JSON decoded over them (see engine/data/Json.h).
    // They need the record's class: GameData binds the records listed in it, other records
    // are bound with Bind. Throws std::logic_error for an unbound record.
    std::string ToJson() const;
    engine::data::JsonStatus FromJson(std::string_view text);

    template <class T>
    static void Bind(T& record) {
        static_assert(std::is_base_of_v<BaseData, T>, "Bind needs a save record");
        static_assert(engine::data::Visitable<T>, "a save record lists its fields with Visit");
        static const Codec codec = MakeCodec<T>();
        static_cast<BaseData&>(record).codec_ = &codec;
    }
    bool IsBound() const { return codec_ != nullptr; }

    // The text of this record's last save (what the store was given or already held).
    const std::string& SavedText() const { return savedText_; }
    // After loading: checks the stored text alone and keeps an unreadable one for the next
    // save to put aside (a record loaded from elsewhere never reads its stored text).
    // False when the stored text cannot be read.
    bool CheckStoredText();

protected:
    BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData& operator=(const BaseData&) = default;

    engine::Event<> OnSaved;

private:
    struct Codec {
        std::string (*encode)(const BaseData&);
        // The record's text as kept by its last encode, brought up to date (no copy);
        // `changed` tells whether it differs from the text of the previous encode.
        const std::string& (*encodeKept)(const BaseData&, bool* changed);
        engine::data::JsonStatus (*decode)(std::string_view, BaseData&);
        // A copy to decode into, and applying it back (none for a record that cannot be copied).
        std::unique_ptr<BaseData> (*clone)(const BaseData&);
        void (*assign)(BaseData& to, const BaseData& from);
    };

    template <class T>
    static const std::string& EncodeKept(const BaseData& r, bool* changed) {
        struct Kept final : EncodeCache {
            engine::data::JsonCache<T> json;
        };
        if (!r.encodeCache_.kept) r.encodeCache_.kept = std::make_unique<Kept>();
        return static_cast<Kept&>(*r.encodeCache_.kept).json.Encode(static_cast<const T&>(r), changed);
    }

    template <class T>
    static Codec MakeCodec() {
        Codec c{};
        c.encodeKept = &EncodeKept<T>;
        c.encode = [](const BaseData& r) { return std::string(EncodeKept<T>(r, nullptr)); };
        c.decode = [](std::string_view text, BaseData& r) {
            return engine::data::FromSaveJson(text, static_cast<T&>(r));
        };
        if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
            c.clone = [](const BaseData& r) -> std::unique_ptr<BaseData> {
                return std::make_unique<T>(static_cast<const T&>(r));
            };
            c.assign = [](BaseData& to, const BaseData& from) {
                static_cast<T&>(to) = static_cast<const T&>(from);
            };
        }
        return c;
    }

    friend class GameData;
    std::string SideKey() const;

    // The text of the last encode and the values it was written from. A copy of the record
    // starts without one; an assigned record keeps its own (it only speeds up the encode).
    struct EncodeCache {
        virtual ~EncodeCache() = default;
    };
    struct EncodeCacheSlot {
        EncodeCacheSlot() = default;
        EncodeCacheSlot(const EncodeCacheSlot&) {}
        EncodeCacheSlot& operator=(const EncodeCacheSlot&) {
            savedIsKept = false;  // savedText_ comes from the other record
            return *this;
        }
        std::unique_ptr<EncodeCache> kept;
        // savedText_ is the text of the kept cache's last encode: a save whose encode
        // changed nothing needs neither a copy nor a comparison of the text.
        bool savedIsKept = false;
    };
    mutable EncodeCacheSlot encodeCache_;

    bool noData_ = false;
    std::string savedText_;
    bool storeHolds_ = false;  // the local store holds savedText_ for this record
    std::optional<std::string> unreadable_;
    const Codec* codec_ = nullptr;
};

}  // namespace Solvane::Data
