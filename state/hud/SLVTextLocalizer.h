#pragma once
// Keeps the text of its object in the selected language: while enabled it follows its
// string reference and the locale, writes each new text into the text widget and raises
// OnUpdateString with it.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/locale/LocalizedString.h"

class SLVTextLocalizer : public engine::Behaviour {
public:
    engine::locale::LocalizedString StringReference;
    engine::Event<const std::string&> OnUpdateString;

    template <class V>
    void Visit(V& v) {
        v("StringReference", StringReference);
    }

    void OnEnable() override;
    void OnDisable() override;
    void SetTable(const std::string& table);
    void SetEntry(const std::string& entry);
    void RefreshString();

private:
    engine::ListenerId listener_ = 0;
};
