// The widgets can be built from scene documents: each is registered by name and its enums
// can be written by name.
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "tests/support/Harness.h"

using namespace engine;

// Finds each widget by its string name in the shared component registry, adds it through the found
// type to one object, then asks the registry for the type of what was added. Both lookups must
// give the same entry. The last lines read the enum name tables by index, so they also pin the
// order of the names.
TEST(UiRegistration, EveryWidgetIsRegisteredByItsName) {
    griya::test::Harness h;
    auto* go = NewGameObject("W");
    auto& registry = content::ComponentRegistry::Instance();
    const char* names[] = {"RectTransform", "Canvas", "GraphicRaycaster", "CanvasGroup", "Image", "Text",
                           "Button", "Toggle", "ToggleGroup", "Slider", "InputField", "Dropdown",
                           "ScrollRect", "RectMask2D", "LayoutElement", "HorizontalLayoutGroup",
                           "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter"};
    for (const char* name : names) {
        const content::ComponentType* type = registry.Find(name);
        // Stops the test on an unknown name, since the next line calls through this pointer.
        ASSERT_NE(type, nullptr) << name;
        Component& c = type->add(*go);
        EXPECT_EQ(registry.TypeOf(c), type) << name;
    }
    EXPECT_EQ(data::EnumNames<ui::TextAnchor>::Get()[4].name, "MiddleCenter");
    EXPECT_EQ(data::EnumNames<ui::Image::FillMethod>::Get()[4].name, "Radial360");
    EXPECT_EQ(data::EnumNames<ui::ContentSizeFitter::FitMode>::Get()[2].name, "PreferredSize");
}
