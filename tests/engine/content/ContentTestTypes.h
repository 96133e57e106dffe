/*
 * Supplies types that between them cover the field kinds the content tests need: numbers, text, an
 * enum, lists, nested structs, references, prefabs and assets. Each Visit hands its fields to a
 * visitor under the names used in the JSON, so the same list serves for reading, saving and
 * copying. Gate holds nearly all the kinds and also records what was already set when Awake ran.
 * Badge and Unlisted cover two special cases, a field name that collides with the document format
 * and a type that is not registered.
 */
#pragma once
// Components and definitions the content tests build from documents.
#include <string>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"

namespace contenttest {

enum class Kind { Plain, Fancy };

struct Snack {
    std::string Name;
    int Price = 0;
    // The names given here are the JSON keys. The definition's own "key" is not among them,
    // because it belongs to the entry that holds the snack.
    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Price", Price);
    }
};

// Puts a reference one level down, so resolving and remapping must descend into Gate::Main and
// into the elements of Gate::Slots.
struct Slot {
    int Index = -1;
    engine::Ref<engine::Transform> Anchor;
    template <class V>
    void Visit(V& v) {
        v("Index", Index);
        v("Anchor", Anchor);
    }
};

class Door : public engine::Behaviour {
public:
    float OpenSeconds = 1.5f;
    template <class V>
    void Visit(V& v) {
        v("OpenSeconds", OpenSeconds);
    }
};

class Gate : public engine::Behaviour {
public:
    float OpenSeconds = 1.5f;
    int64_t Price = 0;
    std::string Label = "gate";
    bool Locked = false;
    Kind Style = Kind::Plain;
    engine::Vec3 Offset{0.0f};
    engine::Color Tint = engine::Color::White();
    std::vector<int> Steps;
    Slot Main;
    std::vector<Slot> Slots;
    // The Ref's type decides what a path yields: {"path": "Leaf"} gives the object's Transform,
    // the GameObject itself or its Door.
    engine::Ref<engine::Transform> Sign;
    engine::Ref<engine::GameObject> Self;
    engine::Ref<Door> Leaf;
    engine::Ref<Gate> Other;
    std::vector<engine::Ref<engine::GameObject>> Lamps;
    engine::content::Prefab Spawn;
    engine::content::Asset<Snack> Food;
    std::vector<engine::content::Asset<Snack>> Menu;

    // What Awake saw: every field is set before it runs.
    bool signSetAtAwake = false;
    // Neither of these two fields is in Visit, so documents and copies cannot fill them; a value
    // on a clone comes from the clone's own Awake.
    float openAtAwake = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("OpenSeconds", OpenSeconds);
        v("Price", Price);
        v("Label", Label);
        v("Locked", Locked);
        v("Style", Style);
        v("Offset", Offset);
        v("Tint", Tint);
        v("Steps", Steps);
        v("Main", Main);
        v("Slots", Slots);
        v("Sign", Sign);
        v("Self", Self);
        v("Leaf", Leaf);
        v("Other", Other);
        v("Lamps", Lamps);
        v("Spawn", Spawn);
        v("Food", Food);
        v("Menu", Menu);
    }
    void Awake() override {
        signSetAtAwake = static_cast<bool>(Sign);
        openAtAwake = OpenSeconds;
    }
};

// A component with a field named like a member of the component document.
class Badge : public engine::Component {
public:
    // A plain "type" member in a component document names the component, so a value for this field
    // goes inside a "fields" object, as in {"type": "Badge", "fields": {"type": 3}}.
    int type = 0;
    std::string text;
    template <class V>
    void Visit(V& v) {
        v("type", type);
        v("text", text);
    }
};

// A component no document can name.
class Unlisted : public engine::Behaviour {};

}  // namespace contenttest

template <>
struct engine::data::EnumNames<contenttest::Kind> {
    static std::span<const EnumName> Get() {
        // The numbers must match the enumerators, because documents may also give the number:
        // "Style": 1 reads as Fancy.
        static const EnumName names[] = {{"Plain", 0}, {"Fancy", 1}};
        return names;
    }
};
