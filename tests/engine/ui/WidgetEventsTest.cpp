// Value widgets: when their change events run, clamping, groups, typing rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestTree.h"
#include "tests/support/Harness.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using namespace engine::ui;
using griya::test::MakeCanvas;
using griya::test::MakeRect;

namespace {

// Builds value widgets on plain rectangles that also carry an Image, then changes them through
// setters, pointer clicks and driver calls that find a widget by its path from the canvas.
// Listeners append to local lists, so a test can compare which events ran, in which order and with
// which values. Setters marked as silent change the state without adding to those lists. Several
// tests clear the list between stages, so each comparison covers one stage only.
template <class W>
W& MakeWidget(const std::string& name, GameObject* parent, float x, float y, float w = 200, float h = 40) {
    auto* go = MakeRect(name, parent, x, y, w, h);
    go->AddComponent<Image>();
    return go->AddComponent<W>();
}

}  // namespace

TEST(Slider, ClampsRoundsAndNotifiesOnlyOnChange) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto& s = MakeWidget<Slider>("Volume", canvas, 100, 100);
    s.minValue = 10;
    s.maxValue = 60;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    s.SetValue(30.7f);
    s.SetValue(30.7f);  // same value: no event
    s.SetValue(100);    // clamped to 60
    s.SetValue(-5);     // clamped to 10
    s.SetValueWithoutNotify(20);
    // Five calls give three events: the repeated value and the silent setter add nothing, and
    // listeners receive the clamped value, not the one asked for.
    EXPECT_EQ(seen, (std::vector<float>{30.7f, 60, 10}));
    EXPECT_FLOAT_EQ(s.value(), 20);
    // The value is measured from the minimum: (20 - 10) / (60 - 10) = 0.2.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.2f);

    s.wholeNumbers = true;
    s.SetValue(30.7f);
    EXPECT_FLOAT_EQ(s.value(), 31);

    // A click sets the value from the pointer's place: 3/4 along 200 units.
    seen.clear();
    // Rounding must be off again, or the click below could not give a fraction.
    s.wholeNumbers = false;
    EventSystem::Current().Click({250, 120});
    ASSERT_EQ(seen.size(), 1u);
    // The slider starts at x = 100, so the pointer is 150 of 200 units along, and 10 + 0.75 * 50 =
    // 47.5.
    EXPECT_FLOAT_EQ(seen[0], 47.5f);
    // The driver drags to a value; the fill follows it.
    auto* fill = MakeRect("Fill", &s.gameObject(), 0, 0, 0, 0);
    s.fillRect = fill->GetComponent<RectTransform>();
    int released = 0;
    s.onPointerUp.AddListener([&] { ++released; });
    EXPECT_TRUE(SetSliderPath("Canvas/Volume", 35));
    EXPECT_NEAR(s.value(), 35, 1e-4);
    // 35 lies halfway between 10 and 60, so the fill's right anchor is at one half.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.5f);
    // The driver goes through a full press and release, so the pointer-up event runs exactly once.
    EXPECT_EQ(released, 1);
}

TEST(Toggle, FlipsNotifiesAndKeepsItsGroupExclusive) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto& group = canvas->AddComponent<ToggleGroup>();
    auto& a = MakeWidget<Toggle>("A", canvas, 0, 0);
    auto& b = MakeWidget<Toggle>("B", canvas, 0, 100);
    auto* check = MakeRect("Check", &b.gameObject(), 0, 0, 10, 10);
    // This image is the check mark; the toggle enables and disables it with its state.
    b.graphic = &check->AddComponent<Image>();
    std::vector<std::string> log;
    a.onValueChanged.AddListener([&](bool on) { log.push_back(std::string("A") + (on ? "+" : "-")); });
    b.onValueChanged.AddListener([&](bool on) { log.push_back(std::string("B") + (on ? "+" : "-")); });

    // Alone, a click flips it both ways.
    EXPECT_TRUE(ClickPath("Canvas/A"));
    EXPECT_TRUE(ClickPath("Canvas/A"));
    // Leaves A on without an event, which is the state it brings into the group below.
    a.SetIsOnWithoutNotify(true);
    a.SetIsOn(true);  // no change, no event
    EXPECT_EQ(log, (std::vector<std::string>{"A+", "A-"}));

    // In a group: switching B on switches A off; clicking the one that is on keeps it on.
    log.clear();
    // A joins while on and B while off, so the group starts with exactly one toggle on.
    a.SetGroup(&group);
    b.SetGroup(&group);
    EXPECT_TRUE(ClickPath("Canvas/B"));
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());
    EXPECT_TRUE(ClickPath("Canvas/B"));
    EXPECT_TRUE(b.isOn());
    // The toggle that loses its place reports before the new one does. The second click on B
    // changed nothing and so left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"A-", "B+"}));
    // Neither setter can switch off the last toggle that is on, not even the silent one. That
    // holds until allowSwitchOff is set.
    b.SetIsOn(false);  // the group needs one on
    b.SetIsOnWithoutNotify(false);
    EXPECT_TRUE(b.isOn());
    group.allowSwitchOff = true;
    EXPECT_TRUE(ClickPath("Canvas/B"));
    EXPECT_FALSE(b.isOn());
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
}

TEST(InputField, TypingFollowsContentTypeAndLimitThenSubmitEndsTheEdit) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto& name = MakeWidget<InputField>("Name", canvas, 0, 0);
    auto& age = MakeWidget<InputField>("Age", canvas, 0, 100);
    std::vector<std::string> log;
    name.onValueChanged.AddListener([&](const std::string& t) { log.push_back("change:" + t); });
    name.onSubmit.AddListener([&](const std::string& t) { log.push_back("submit:" + t); });
    name.onEndEdit.AddListener([&](const std::string& t) { log.push_back("end:" + t); });
    name.characterLimit = 4;

    // Code points count, not bytes: "é" is one character.
    EXPECT_TRUE(SubmitPath("Canvas/Name", "Réka!"));
    // The fifth character is refused and causes no change event. "Réka" takes five bytes in UTF-8,
    // so a limit of four bytes would have stopped at "Rék".
    EXPECT_EQ(name.text(), "Réka");
    // Each accepted character sends its own change event with the text so far. Submit then runs
    // before the end of the edit.
    EXPECT_EQ(log, (std::vector<std::string>{"change:R", "change:Ré", "change:Rék", "change:Réka", "submit:Réka",
                                             "end:Réka"}));
    EXPECT_FALSE(name.isFocused());

    struct Case {
        InputField::ContentType type;
        std::string typed, kept;
    };
    // Refused characters are skipped and typing goes on with the next one. A minus sign counts
    // only at the start of an integer, and a decimal number takes one point.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "-12-3a4", "-1234"},
        {InputField::ContentType::DecimalNumber, "1.5.2", "1.52"},
        {InputField::ContentType::Alphanumeric, "ab c_1", "abc1"},
        {InputField::ContentType::Pin, "12a3", "123"},
        {InputField::ContentType::EmailAddress, "a b@c.id", "ab@c.id"},
        {InputField::ContentType::Standard, "Kost <Baru>", "Kost <Baru>"},
    };
    for (const auto& c : cases) {
        // Empties the field so that text kept from the row before cannot mix with this one.
        age.SetTextWithoutNotify("");
        age.contentType = c.type;
        EXPECT_TRUE(TypePath("Canvas/Age", c.typed));
        EXPECT_EQ(age.text(), c.kept) << c.typed;
    }

    // A click elsewhere ends the edit of the focused field.
    log.clear();
    EXPECT_TRUE(ClickPath("Canvas/Name"));
    // The point lies outside both fields. Losing focus this way ends the edit but does not submit.
    EventSystem::Current().Click({1500, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"end:Réka"}));
    // SetText respects the limit; typing into an unfocused field does nothing.
    name.SetText("Panjang Sekali");
    EXPECT_EQ(name.text(), "Panj");
    // No field has the focus any more, so the typed text finds no taker and the call returns
    // false.
    EXPECT_FALSE(EventSystem::Current().Type("x"));
}

TEST(Dropdown, PicksClampedOptionsAndShowsTheCaption) {
    griya::test::Harness h;
    auto* canvas = MakeCanvas();
    auto& dd = MakeWidget<Dropdown>("Language", canvas, 0, 0);
    auto* caption = MakeRect("Label", &dd.gameObject(), 0, 0, 100, 40);
    // The caption is attached before the options are added, and adding them already writes the
    // first option into it.
    dd.captionText = &caption->AddComponent<Text>();
    dd.AddOptions(std::vector<std::string>{"Indonesia", "English"});
    std::vector<int> seen;
    dd.onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    EXPECT_EQ(caption->GetComponent<Text>()->text, "Indonesia");
    EXPECT_TRUE(SelectOptionPath("Canvas/Language", 1));
    EXPECT_FALSE(dd.IsExpanded());
    EXPECT_EQ(caption->GetComponent<Text>()->text, "English");
    // 7 becomes 1, the index already chosen, so listeners hear nothing.
    dd.SetValue(7);  // clamped to the last option: unchanged, no event
    dd.SetValueWithoutNotify(0);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // The driver refuses an index past the last option, whereas SetValue clamps it.
    EXPECT_FALSE(SelectOptionPath("Canvas/Language", 2));
    dd.ClearOptions();
    // Clearing the options also resets the choice and empties the caption.
    EXPECT_EQ(dd.value(), 0);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "");
}
