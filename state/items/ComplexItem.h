#pragma once
// An item whose every storage slot carries its own data text. The storage gives each such
// slot its own copy of the definition with the slot's text applied.
#include "state/items/InventoryItem.h"

class ComplexItem : public InventoryItem {
public:
    virtual std::string GetData() const = 0;
    virtual void SetData(const std::string& Data) = 0;
};
