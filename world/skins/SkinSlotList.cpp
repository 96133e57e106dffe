/*
 * Fills and wires the slots and preview that the skin menus share, holding no state of its own.
 * Panel parts are found by child position, and a missing part is skipped, so a menu with an
 * incomplete panel still lists its skins.
 */
#include "world/skins/SkinSlotList.h"

#include "core/core/SolvaneTransformExtension.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace SkinSlotList {
namespace {
// Only the upper end is checked, so i must be 0 or more.
engine::Transform* Child(engine::Transform* t, int i) { return t && i < t->childCount() ? t->GetChild(i) : nullptr; }
}  // namespace

engine::GameObject* UseButton(engine::Transform* preview) {
    engine::Transform* t = Child(preview, 2);
    return t ? &t->gameObject() : nullptr;
}

void Preview(engine::Transform* preview, const std::string& name, const std::string& icon) {
    if (auto* t = Child(preview, 0))
        if (auto* text = t->gameObject().GetComponent<engine::ui::Text>()) text->text = name;
    if (auto* t = Child(preview, 1))
        if (auto* image = t->gameObject().GetComponent<engine::ui::Image>()) image->sprite = icon;
}

void Bind(engine::ui::Button* slotTemplate, engine::Transform* preview, std::function<void()> onUse) {
    // The template is a live object that serves only as the source for clones, which is why
    // AddSlot has to switch each clone on.
    if (slotTemplate) slotTemplate->gameObject().SetActive(false);
    // Every call adds another listener, so Bind belongs in one-time setup such as a menu's Start;
    // bound twice, one press would run onUse twice.
    if (auto* use = UseButton(preview))
        if (auto* button = use->GetComponent<engine::ui::Button>()) button->onClick.AddListener(std::move(onUse));
}

void Clear(engine::Transform* container, engine::Transform* preview) {
    if (container) SolvaneTransformExtension::ClearChild(*container);
    // After a clear nothing is picked, so there is nothing to use.
    if (auto* use = UseButton(preview)) use->SetActive(false);
}

engine::GameObject* AddSlot(engine::ui::Button* slotTemplate, engine::Transform* container, const std::string& key,
                            const std::string& icon, std::function<void()> onPick) {
    if (!slotTemplate || !container) return nullptr;
    engine::GameObject* slot = engine::content::Instantiate(slotTemplate->gameObject(), container);
    if (!slot) return nullptr;
    slot->name = "Slot_" + key;
    slot->SetActive(true);
    if (auto* t = Child(&slot->transform(), 0))
        if (auto* image = t->gameObject().GetComponent<engine::ui::Image>()) image->sprite = icon;
    if (auto* button = slot->GetComponent<engine::ui::Button>()) button->onClick.AddListener(std::move(onPick));
    return slot;
}

}  // namespace SkinSlotList
