#pragma once
// A tenant's saved identity, held in the running rent of a room.
#include <string>

enum class Gender { Male = 0, Female = 1 };

struct TenantData {
    std::string Name;
    ::Gender Gender = ::Gender::Male;
    int ModelIndex = 0;
    bool IsSpecialNPC = false;

    TenantData GetCopy() const { return {Name, Gender, ModelIndex, false}; }

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Gender", Gender);
        v("ModelIndex", ModelIndex);
        v("IsSpecialNPC", IsSpecialNPC);
    }
};
