#pragma once
// The slot list and preview every skin menu shares. The menu's designer parts: a container
// of slots, a slot template (a button whose first child is an image) and a preview panel
// whose children are 0 the name text, 1 the icon image and 2 the use button. Listing clears
// the slots and hides the use button, shows the skin in use in the preview and adds one slot
// per offered skin (named "Slot_" + key, showing its icon) that runs the menu's pick.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"

namespace SkinSlotList {

// The preview's use button (child 2), or null.
engine::GameObject* UseButton(engine::Transform* preview);
void Preview(engine::Transform* preview, const std::string& name, const std::string& icon);
// Hides the template and binds the use button's press.
void Bind(engine::ui::Button* slotTemplate, engine::Transform* preview, std::function<void()> onUse);

// Destroys every slot and hides the use button.
void Clear(engine::Transform* container, engine::Transform* preview);
// One slot cloned from the template under the container; null when either is missing.
engine::GameObject* AddSlot(engine::ui::Button* slotTemplate, engine::Transform* container, const std::string& key,
                            const std::string& icon, std::function<void()> onPick);

template <class Skin>
void Preview(engine::Transform* preview, const Skin* skin) {
    Preview(preview, skin ? skin->Name : std::string(), skin ? skin->Icon : std::string());
}

// Lists `skins` with `shown` in the preview; a press on a slot calls pick(skin).
template <class Skin, class Pick>
void Generate(engine::Transform* container, engine::ui::Button* slotTemplate, engine::Transform* preview,
              const Skin* shown, const std::vector<const Skin*>& skins, Pick pick) {
    Preview(preview, shown);
    Clear(container, preview);
    for (const Skin* skin : skins)
        if (skin) AddSlot(slotTemplate, container, skin->Key, skin->Icon, [pick, skin] { pick(*skin); });
}

}  // namespace SkinSlotList
