#pragma once
// Component types by name, so scene and prefab documents can build them. Each registered
// type has a factory (adds a default-made component to an object) and a field visitor (its
// templated Visit routed through FieldVisitor, see FieldVisitor.h).
//
// Register a component once, at namespace scope in its .cpp, after the class:
//
//   class Gate : public engine::Behaviour { ... template <class V> void Visit(V& v) { ... } };
//   GRIYA_COMPONENT(Gate);          // registered as "Gate"
//
// The name is the short class name (namespaces dropped). A component without a Visit has no
// settable fields. Registering two types under one name is an error logged at start-up; the
// first stays, and Clashes() names it (the content test fails on any).
//
// Static libraries: the registration is a static object in the component's .cpp. A linker
// drops objects of a static library that nothing references, and with them such
// registrations. Every module made by griya_module (cmake/Griya.cmake) and the game library
// is therefore linked whole (WHOLE_ARCHIVE), so every registration in them reaches every
// executable that links the module. Code outside those libraries (a test's own .cpp) is
// linked anyway.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/content/FieldVisitor.h"

namespace engine::content {

struct ComponentType {
    std::string name;
    std::type_index type;
    // Adds a default-made component of this type to the object.
    Component& (*add)(GameObject& owner);
    // Visits the component's fields (it must be of this type).
    void (*visit)(Component& component, FieldVisitor& v);
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    bool Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>, "GRIYA_COMPONENT needs a Component type");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
        return Add(ComponentType{
            ShortName(name), typeid(T), [](GameObject& o) -> Component& { return o.AddComponent<T>(); },
            [](Component& c, FieldVisitor& v) {
                if constexpr (data::Visitable<T>) VisitFields(static_cast<T&>(c), v);
                else (void)c, (void)v;
            }});
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // The registered type of this component's dynamic class, or null.
    const ComponentType* TypeOf(const Component& c) const { return Find(std::type_index(typeid(c))); }
    // Every registered type, in registration order.
    const std::vector<std::unique_ptr<ComponentType>>& All() const { return types_; }

    // The names two types tried to register, one line each ("Gate: 2 types"), in order.
    const std::vector<std::string>& Clashes() const { return clashes_; }

    // "ns::Gate" -> "Gate".
    static std::string ShortName(std::string_view qualified);

private:
    bool Add(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::vector<std::string> clashes_;
    std::unordered_map<std::string_view, const ComponentType*> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine::content

#define GRIYA_COMPONENT_CAT2(a, b) a##b
#define GRIYA_COMPONENT_CAT(a, b) GRIYA_COMPONENT_CAT2(a, b)
#define GRIYA_COMPONENT(Type)                                                                 \
    [[maybe_unused]] static const bool GRIYA_COMPONENT_CAT(griyaComponentRegistered_, __LINE__) = \
        ::engine::content::ComponentRegistry::Instance().Register<Type>(#Type)
