#pragma once
// One laundry request of a tenant: how many shirts, trousers, blankets and pairs of shoes.
struct PakaianData {
    int baju = 0;
    int celana = 0;
    int selimut = 0;
    int sepatu = 0;

    template <class V>
    void Visit(V& v) {
        v("baju", baju);
        v("celana", celana);
        v("selimut", selimut);
        v("sepatu", sepatu);
    }
};
