#pragma once
// An authoring aid for the crazy man's mirror lines: each line of ReferenceText, without his
// talker marks ("Orang Gila : ", "Orang gila : "), written back to front into ResultText.
// Bytes are reversed whole characters at a time, so a line with non-ASCII letters stays
// readable text.
#include <string>

#include "engine/base/Component.h"

class ReverseText : public engine::Behaviour {
public:
    std::string ReferenceText;
    std::string ResultText;

    template <class V>
    void Visit(V& v) {
        v("ReferenceText", ReferenceText);
        v("ResultText", ResultText);
    }

    void Reverse() { ResultText = Reversed(ReferenceText); }
    static std::string Reversed(const std::string& text);
};
