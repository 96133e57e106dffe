#pragma once
// The kost gate with the name sign. The sign shows OtherData.kosName; a name that still holds
// characters a sign cannot show (anything but ASCII letters, digits and blanks) is cleaned,
// stored and saved once when the gate shows it.
#include <string>

#include "engine/base/Component.h"
#include "engine/ui/Text.h"

namespace Solvane::Data {
class OtherData;
}

class Gerbang : public engine::Behaviour {
public:
    bool IsOpen = false;
    engine::Ref<engine::ui::Text> KostNameText;

    template <class V>
    void Visit(V& v) {
        v("IsOpen", IsOpen);
        v("KostNameText", KostNameText);
    }

    Solvane::Data::OtherData* data = nullptr;

    void Start() override;
    void UpdateKostName();
    static std::string MakeAlphanumericWithSpace(const std::string& input);
};
