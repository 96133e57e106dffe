/*
 * Puts the stored kost name on the gate's sign, filtering it first and writing it back only when
 * the filter removed something.
 */
#include "site/gate/Gerbang.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"

GRIYA_COMPONENT(Gerbang);

void Gerbang::Start() {
    if (!data) data = Instance::Find<Solvane::Data::OtherData>();
    UpdateKostName();
}

// Works byte by byte, so a multi-byte UTF-8 letter is dropped whole: "Kos-12 A!" becomes "Kos12
// A".
std::string Gerbang::MakeAlphanumericWithSpace(const std::string& input) {
    std::string out;
    for (char c : input)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') out.push_back(c);
    return out;
}

void Gerbang::UpdateKostName() {
    // Looked up here too, because a skin change can call this before Start has run.
    if (!data) data = Instance::Find<Solvane::Data::OtherData>();
    if (!data) return;
    const std::string clean = MakeAlphanumericWithSpace(data->kosName);
    if (clean != data->kosName) {
        data->kosName = clean;
        data->Save();
    }
    if (KostNameText) KostNameText->SetText(data->kosName);
}
