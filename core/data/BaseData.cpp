#include "core/data/BaseData.h"

#include <exception>
#include <stdexcept>

#include "core/data/GameData.h"
#include "engine/base/Log.h"

namespace Solvane::Data {

namespace {

std::string Describe(const BaseData& r) { return "\"" + r.Name + "\" (" + r.Key + ")"; }

}  // namespace

engine::ListenerId BaseData::OnDataSaved(std::function<void()> callback, const engine::Object* owner) {
    return OnSaved.Add(owner, std::move(callback));
}

std::string BaseData::ToJson() const {
    if (!codec_) throw std::logic_error("Save record " + Describe(*this) + " is not bound to its class");
    // The kept text moves on past what savedText_ holds.
    encodeCache_.savedIsKept = false;
    return codec_->encode(*this);
}

engine::data::JsonStatus BaseData::FromJson(std::string_view text) {
    if (!codec_) throw std::logic_error("Save record " + Describe(*this) + " is not bound to its class");
    storeHolds_ = false;  // the record no longer matches what the store was known to hold
    auto status = codec_->decode(text, *this);
    if (status) OnLoaded();
    return status;
}

std::string BaseData::SideKey() const {
    // A free key, so text put aside earlier is not written over.
    const std::string base = Key + ".unreadable";
    std::string key = base;
    for (int n = 2; n <= 99 && GameData::SaveMethod->HasData(key); ++n) key = base + "." + std::to_string(n);
    return key;
}

bool BaseData::Save() {
    auto& store = *GameData::SaveMethod;
    auto& encoder = *GameData::Encoder;
    if (!encoder.Encode || (!store.Save && !store.SaveMany) || (unreadable_ && !store.HasData))
        throw std::logic_error("Save of " + Describe(*this) + ": the save hooks are not set");

    // Listeners run first (the cloud copy takes the text from the store's answer); one that
    // fails must not keep the record out of the local store.
    try {
        OnSaved.Invoke();
    } catch (const std::exception& ex) {
        engine::Log::Error("Save of " + Describe(*this) + ": a saved listener failed: " + ex.what());
    }

    std::string text;
    const std::string* encoded = &text;
    // The encode found every value as it was when savedText_ was written.
    bool asLastSaved = false;
    try {
        if (encoder.KeptText && codec_) {
            const bool wasKept = encodeCache_.savedIsKept;
            encodeCache_.savedIsKept = false;  // until savedText_ is this encode's text again
            bool differs = true;
            encoded = &codec_->encodeKept(*this, &differs);
            asLastSaved = !differs && wasKept;
        } else {
            text = encoder.Encode(*this);
        }
    } catch (const std::exception& ex) {
        engine::Log::Error("Save of " + Describe(*this) + " failed: the record could not be encoded: " + ex.what());
        return false;
    }
    std::optional<std::pair<std::string, std::string>> side;
    if (unreadable_) {
        try {
            side.emplace(SideKey(), std::move(*unreadable_));
        } catch (const std::exception& ex) {
            engine::Log::Error("Save of " + Describe(*this) + " failed: " + ex.what());
            return false;
        }
        unreadable_.reset();
        engine::Log::Warning("The unreadable stored text of " + Describe(*this) + " is kept under \"" + side->first +
                             "\" before saving over it");
    }
    const bool changed = side || !storeHolds_ || (!asLastSaved && *encoded != savedText_);
    if (changed) {
        if (encoded == &text) savedText_ = std::move(text);
        else savedText_.assign(*encoded);  // into the room of the last text
        storeHolds_ = false;
    }
    encodeCache_.savedIsKept = encoded != &text;
    return GameData::Stage(*this, std::move(side), changed);
}

engine::Status BaseData::Readable(const std::string& text) const {
    if (!codec_ || !codec_->clone || !GameData::Encoder->Decode) return {};
    auto copy = codec_->clone(*this);
    try {
        return GameData::Encoder->Decode(text, *copy);
    } catch (const std::exception& ex) {
        return engine::Status::Error(ex.what());
    }
}

bool BaseData::CheckStoredText() {
    auto& store = *GameData::SaveMethod;
    if (!store.HasData || !store.Load || !codec_ || !codec_->clone) return true;
    std::string why;
    try {
        if (!store.HasData(Key)) return true;
        std::string text = store.Load(Key);
        auto copy = codec_->clone(*this);
        engine::Status read = GameData::Encoder->Decode(text, *copy);
        if (read) return true;
        why = read.message();
    } catch (const std::exception& ex) {
        why = ex.what();
    }
    try {
        unreadable_ = store.Load(Key);
    } catch (const std::exception&) {
        return false;
    }
    engine::Log::Error("The stored text of " + Describe(*this) + " cannot be read (" + why +
                       "); it will be kept under \"" + Key + ".unreadable\" at the next save");
    return false;
}

bool BaseData::Load() {
    auto& store = *GameData::SaveMethod;
    auto& encoder = *GameData::Encoder;
    if (!store.HasData || !store.Load || !encoder.Decode)
        throw std::logic_error("Load of " + Describe(*this) + ": the save hooks are not set");

    if (!store.HasData(Key)) {
        if (!noData_) {
            OnNoData();
            noData_ = true;
        }
        return true;
    }

    std::string text = store.Load(Key);
    // Decode into a copy and apply it only when the whole text was read, so a bad text
    // never leaves the record half overwritten.
    std::unique_ptr<BaseData> copy = codec_ && codec_->clone ? codec_->clone(*this) : nullptr;
    engine::Status read;
    try {
        read = encoder.Decode(text, copy ? *copy : *this);
    } catch (const std::exception& ex) {
        // Even a decoder that breaks its contract must not cost the stored text.
        read = engine::Status::Error(ex.what());
    }
    if (!read) {
        unreadable_ = std::move(text);
        // A record of a game just started takes what a new save would have.
        if (savedText_.empty() && !noData_) {
            OnNoData();
            noData_ = true;
        }
        engine::Log::Error("Load of " + Describe(*this) + " failed: the stored text cannot be read (" +
                           read.message() + "); the record keeps its values and the text will be kept under \"" +
                           Key + ".unreadable\" at its next save");
        return false;
    }
    if (copy) codec_->assign(*this, *copy);
    unreadable_.reset();
    savedText_ = std::move(text);
    encodeCache_.savedIsKept = false;
    storeHolds_ = true;
    return true;
}

Encoder Encoder::Json() {
    Encoder e;
    e.Encode = [](BaseData& record) { return record.ToJson(); };
    e.KeptText = true;
    e.Decode = [](const std::string& text, BaseData& record) { return record.FromJson(text).ToStatus(); };
    return e;
}

}  // namespace Solvane::Data
