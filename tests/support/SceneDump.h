/*
 * Walks an object tree depth first and appends a line for each object, then its registered
 * components and their fields, then its children. DumpTree finds a component's type in the
 * registry and passes a Writer to the type's visit function, which calls the Field overload that
 * fits each field. Nothing is sorted, so a different order of components, children or list
 * elements gives a different text.
 */
#pragma once
// A canonical text of a built object tree: every object (path, tag, layer, active flag, local
// pose) and every registered component with its enabled flag and Visit fields, references
// written as the path of what they point at. Two trees built from different documents are
// the same scene when their texts are equal.
#include <cstdio>
#include <string>

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/data/Json.h"

namespace griya::test {

namespace scenedump {

// Written as a path and not as an address, so that two separately built trees can give equal text.
// A null reference has a text of its own and so differs from one that points somewhere.
inline std::string ObjectText(engine::Object* o) {
    if (!o) return "null";
    if (auto* go = dynamic_cast<engine::GameObject*>(o)) return "object " + go->transform().Path();
    if (auto* c = dynamic_cast<engine::Component*>(o)) {
        const auto* type = engine::content::ComponentRegistry::Instance().TypeOf(*c);
        return (type ? type->name : std::string("?")) + " of " + c->gameObject().transform().Path();
    }
    return "?";
}

class Writer final : public engine::content::FieldVisitor {
public:
    // The output string is held by reference and must outlive the writer; sub-writers append to
    // the same string.
    Writer(std::string& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}

#define GRIYA_DUMP_PLAIN(T) \
    void Field(const char* n, T& f) override { Line(n, engine::data::ToJson(f)); }
    // Expands to one override for each type in the list. A type added there is dumped without a
    // change here, as long as ToJson takes it.
    GRIYA_PLAIN_FIELD_TYPES(GRIYA_DUMP_PLAIN)
#undef GRIYA_DUMP_PLAIN

    void Field(const char* n, engine::content::EnumField& f) override { Line(n, std::to_string(f.Get())); }
    // The prefix grows with each level: a field Key inside a nested field Info is written as
    // "Info.Key = ...".
    void Field(const char* n, engine::content::NestedField& f) override {
        Writer sub(out_, prefix_ + n + ".");
        f.Visit(sub);
    }
    void Field(const char* n, engine::content::NestedListField& f) override {
        // The size is written first, so an empty list still leaves a line and differs from a
        // missing field.
        Line(n, "list of " + std::to_string(f.Size()));
        for (size_t i = 0; i < f.Size(); ++i) {
            Writer sub(out_, prefix_ + n + "[" + std::to_string(i) + "].");
            f.VisitElement(i, sub);
        }
    }
    void Field(const char* n, engine::content::RefField& f) override { Line(n, ObjectText(f.Get())); }
    void Field(const char* n, engine::content::RefListField& f) override {
        std::string v = "[";
        for (size_t i = 0; i < f.Size(); ++i) v += (i ? ", " : "") + ObjectText(f.Get(i));
        Line(n, v + "]");
    }
    // Just the key is written; the prefab's own content is not expanded.
    void Field(const char* n, engine::content::Prefab& f) override { Line(n, "prefab " + f.key()); }
    void Field(const char* n, std::vector<engine::content::Prefab>& f) override {
        std::string v = "[";
        for (size_t i = 0; i < f.size(); ++i) v += (i ? ", " : "") + f[i].key();
        Line(n, v + "]");
    }
    void Field(const char* n, engine::content::AssetField& f) override { Line(n, "asset " + f.Key()); }
    void Field(const char* n, engine::content::AssetListField& f) override {
        std::string v = "[";
        for (size_t i = 0; i < f.Size(); ++i) v += (i ? ", " : "") + f.Key(i);
        Line(n, v + "]");
    }

private:
    void Line(const char* n, const std::string& v) { out_ += "    " + prefix_ + n + " = " + v + "\n"; }
    std::string& out_;
    std::string prefix_;
};

}  // namespace scenedump

// Appends the text of `go` and its subtree to `out`.
inline void DumpTree(engine::GameObject& go, std::string& out) {
    engine::Transform& t = go.transform();
    out += t.Path() + " tag=" + go.tag + " layer=" + std::to_string(go.layer) +
           " active=" + (go.activeSelf() ? "1" : "0") + " pos=" + engine::data::ToJson(t.localPosition()) +
           " rot=" + engine::data::ToJson(t.localRotation()) + " scale=" + engine::data::ToJson(t.localScale()) + "\n";
    auto& registry = engine::content::ComponentRegistry::Instance();
    for (auto& c : go.components()) {
        const auto* type = registry.TypeOf(*c);
        // An unregistered component has no visit function and leaves no line, so a difference in
        // one does not show.
        if (!type) continue;
        std::string enabled;
        // Components that are not a Behaviour have no enabled flag, and their line ends after the
        // type name.
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) enabled = b->enabled() ? " enabled" : " disabled";
        out += "  " + type->name + enabled + "\n";
        scenedump::Writer w(out, "");
        type->visit(*c, w);
    }
    for (engine::Transform* child : t.children()) DumpTree(child->gameObject(), out);
}

inline std::string DumpTree(engine::GameObject& go) {
    std::string out;
    DumpTree(go, out);
    return out;
}

}  // namespace griya::test
