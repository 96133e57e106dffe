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
    return codec_->encode(*this);
}

engine::data::JsonStatus BaseData::FromJson(std::string_view text) {
    if (!codec_) throw std::logic_error("Save record " + Describe(*this) + " is not bound to its class");
    return codec_->decode(text, *this);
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
    if (!encoder.Encode || !store.Save || (unreadable_ && !store.HasData))
        throw std::logic_error("Save of " + Describe(*this) + ": the save hooks are not set");

    // Listeners run first (the cloud copy encodes the record itself); one that fails must
    // not keep the record out of the local store.
    try {
        OnSaved.Invoke();
    } catch (const std::exception& ex) {
        engine::Log::Error("Save of " + Describe(*this) + ": a saved listener failed: " + ex.what());
    }

    std::string text;
    try {
        text = encoder.Encode(*this);
    } catch (const std::exception& ex) {
        engine::Log::Error("Save of " + Describe(*this) + " failed: the record could not be encoded: " + ex.what());
        return false;
    }
    try {
        if (unreadable_) {
            const std::string side = SideKey();
            store.Save(side, *unreadable_);
            unreadable_.reset();
            engine::Log::Warning("The unreadable stored text of " + Describe(*this) + " was kept under \"" + side +
                                 "\" before saving over it");
        }
        store.Save(Key, text);
    } catch (const std::exception& ex) {
        engine::Log::Error("Save of " + Describe(*this) + " failed: " + ex.what());
        return false;
    }
    return true;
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
        engine::Log::Error("Load of " + Describe(*this) + " failed: the stored text cannot be read (" +
                           read.message() + "); the record keeps its values and the text will be kept under \"" +
                           Key + ".unreadable\" at its next save");
        return false;
    }
    if (copy) codec_->assign(*this, *copy);
    unreadable_.reset();
    return true;
}

Encoder Encoder::Json() {
    Encoder e;
    e.Encode = [](BaseData& record) { return record.ToJson(); };
    e.Decode = [](const std::string& text, BaseData& record) { return record.FromJson(text).ToStatus(); };
    return e;
}

}  // namespace Solvane::Data
