#pragma once
// The registry of single objects of the current run, keyed by short class name (no
// namespace). It lives on the current engine::Runtime, so a new run starts with it empty.
//
//   Instance::Set(this);                  // filed under this object's own class name
//   Instance::Set<AudioManager>(this);    // filed under "AudioManager" (a subclass is found
//                                         // under its library name)
//   auto* audio = Instance::Get<AudioManager>();
//
// Filing again under a name replaces the entry; entries are never removed, so Has stays
// true for a name whose object has gone. Scene objects are held by weak handle: once such an
// object is destroyed its entry reads as none, never as a dangling pointer. Plain objects
// (save records) are filed by shared pointer and kept alive by the registry.
//
// Get of a name that was never filed throws InstanceNotFound; Find gives null instead, for
// callers that may meet absence (a scene without that service). Either gives null for an
// entry whose object has gone or that is not a T. A plain object is found as its
// own run-time class and as the class it was filed through (or any base of that).
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/base/Object.h"

class InstanceNotFound : public std::runtime_error {
public:
    explicit InstanceNotFound(const std::string& name)
        : std::runtime_error("Instance: nothing is filed under \"" + name + "\""), name_(name) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class Instance {
public:
    // The short name of a class: "Solvane::UI::MenuManager" -> "MenuManager".
    static std::string ShortName(const std::type_info& type);
    // Worked out once per class.
    template <class T>
    static const std::string& NameOf() {
        static const std::string name = ShortName(typeid(T));
        return name;
    }

    // Scene objects (anything deriving engine::Object), held by weak handle. Without T the
    // object is filed under the name of its own run-time class, with T under T's name.
    template <class T = void, class U>
        requires std::is_base_of_v<engine::Object, U> && (std::is_void_v<T> || std::is_base_of_v<T, U>)
    static void Set(U* object) {
        if (!object) return;
        Put(KeyFor<T>(*object), MakeObjectEntry(object));
    }

    // Plain objects (save records), kept alive by the registry.
    template <class T = void, class U>
        requires(std::is_void_v<T> || std::is_base_of_v<T, U>)
    static void Set(std::shared_ptr<U> object) {
        if (!object) return;
        std::string key = KeyFor<T>(*object);
        Put(std::move(key), MakePlainEntry(std::move(object)));
    }

    template <class T>
    static T* Get() {
        const Entry* e = Lookup(NameOf<T>());
        if (!e) throw InstanceNotFound(NameOf<T>());
        return Cast<T>(*e);
    }
    // As Get, but null when nothing is filed under T's name.
    template <class T>
    static T* Find() {
        const Entry* e = Lookup(NameOf<T>());
        return e ? Cast<T>(*e) : nullptr;
    }
    // Looks the entry up as Get does (a missing name throws before the callback runs) and
    // hands it to the callback.
    template <class T>
    static void Get(const std::function<void(T*)>& callback) {
        T* found = Get<T>();
        if (callback) callback(found);
    }

    template <class T>
    static bool Has() {
        return HasName(NameOf<T>());
    }
    template <class U>
    static bool Has(const U& object) {
        return HasName(ShortName(DynamicType(object)));
    }
    static bool HasName(const std::string& name);

    // Forgets every entry of this run.
    static void Clear();

private:
    struct Entry {
        bool isObject = false;
        engine::Ref<engine::Object> object;
        std::shared_ptr<void> plain;
        // Throws the plain object's pointer as its filed type, so a catch clause can test it
        // against any class the caller asks for (the language's own base-class matching).
        void (*thrower)(void*) = nullptr;
        // The whole object and its run-time class, so an exact ask for that class is met
        // even when the object was filed through a base pointer.
        void* mostDerived = nullptr;
        const std::type_info* dynamicType = nullptr;
        mutable std::map<std::type_index, void*> casts;
    };

    template <class T, class U>
    static std::string KeyFor(const U& object) {
        if constexpr (std::is_void_v<T>) return ShortName(DynamicType(object));
        else return NameOf<T>();
    }
    template <class U>
    static const std::type_info& DynamicType(const U& object) {
        if constexpr (std::is_polymorphic_v<U>) return typeid(object);
        else return typeid(U);
    }
    template <class U>
    static Entry MakeObjectEntry(U* object) {
        Entry e;
        e.isObject = true;
        e.object = engine::Ref<engine::Object>(static_cast<engine::Object*>(object));
        return e;
    }
    template <class U>
    static Entry MakePlainEntry(std::shared_ptr<U> object) {
        Entry e;
        e.plain = std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<U>>(object));
        e.thrower = [](void* p) { throw static_cast<U*>(p); };
        if constexpr (std::is_polymorphic_v<U>) {
            e.mostDerived = const_cast<void*>(dynamic_cast<const void*>(object.get()));
            e.dynamicType = &typeid(*object);
        }
        return e;
    }
    template <class T>
    static T* Cast(const Entry& e) {
        if (e.isObject) {
            engine::Object* o = e.object.get();
            if (!o) return nullptr;
            if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<T*>(o);
            else return nullptr;
        }
        if (!e.plain) return nullptr;
        auto key = std::type_index(typeid(T));
        if (auto it = e.casts.find(key); it != e.casts.end()) return static_cast<T*>(it->second);
        T* result = nullptr;
        if (e.dynamicType && *e.dynamicType == typeid(T)) {
            result = static_cast<T*>(e.mostDerived);
            e.casts.emplace(key, result);
            return result;
        }
        try {
            e.thrower(e.plain.get());
        } catch (T* p) {
            result = p;
        } catch (...) {
        }
        e.casts.emplace(key, result);
        return result;
    }

    static void Put(std::string name, Entry entry);
    static const Entry* Lookup(const std::string& name);
    static std::map<std::string, Entry, std::less<>>& Instances();
};
