#pragma once
// One unlocked garden and the item keys in its seven slots.
#include <string>

struct TamanData {
    std::string Key = "Taman_1";
    std::string Tree;
    std::string Fountain;
    std::string Flower = "Taman_Flower_Default";
    std::string Bush;
    std::string Bench;
    std::string Swing;
    std::string TrashCan;

    template <class V>
    void Visit(V& v) {
        v("Key", Key);
        v("Tree", Tree);
        v("Fountain", Fountain);
        v("Flower", Flower);
        v("Bush", Bush);
        v("Bench", Bench);
        v("Swing", Swing);
        v("TrashCan", TrashCan);
    }
};
