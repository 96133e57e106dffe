/*
 * Pins down how a dialogue text is cut into pages and how talker tags become the names on display.
 * CutPages gets the text, the talker list and the tag values, and the tests read speaker,
 * animation, look-at target and words from the pages it returns. The smaller scanners are also
 * called directly on malformed input. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/dialogue/TalkerMarkup.h"

using namespace Solvane::Gameplay::Dialogue;

namespace {

TEST(TalkerMarkup, CutsPagesWithAnimationLookatAndTags) {
    TextTagValues tags{{"PLAYER_NAME", "Budi"}, {"ITEM", "kasur"}};
    auto pages = TalkerMarkup::CutPages("[NPC]{Talking}@NPC1 Mau beli <ITEM>?\n[PLAYER]{Agree,Talking}Ya, <b>mau</b>.",
                                        {"Bu Sri", "Pak Joko"}, tags);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].TalkerName, "NPC");
    EXPECT_EQ(pages[0].DisplayName, "Bu Sri");
    EXPECT_EQ(pages[0].Anim, "Talking");
    EXPECT_EQ(pages[0].Lookat, "NPC1");
    // The blank after @NPC1 goes with the tag, while the newline before the next talker tag stays
    // at the end of this page.
    EXPECT_EQ(pages[0].Dialogue, "Mau beli kasur?\n");
    EXPECT_FALSE(pages[0].IsPlayer);
    EXPECT_EQ(pages[1].DisplayName, "Budi");
    EXPECT_TRUE(pages[1].IsPlayer);
    EXPECT_EQ(pages[1].Anim, "Agree,Talking");
    EXPECT_EQ(pages[1].Lookat, "PLAYER");
    EXPECT_EQ(pages[1].Dialogue, "Ya, bmau/b.");  // unknown tags become their bare names
}

TEST(TalkerMarkup, DisplayNames) {
    const std::vector<std::string> t{"A", "B"};
    const std::pair<const char*, const char*> cases[] = {
        {"NPC", "A"},      {"NPC0", "A"},           {"NPC1", "B"},         {"npc1", "B"},
        {"PLAYER", "Budi"}, {"player", "Budi"},     {"ALLNPC", "A,  B"},   {"ALL", "Budi,  A,  B"},
        {"NPC,NPC1", "A,  B"}, {"NPC,PLAYER", "A,  Budi"},
        {"NPC7", "NPC7"},  // beyond the talker list: the tag's own name
        {"GURU", "GURU"},  {"NPC,NPC9", "A,  NPC9"},
    };
    for (const auto& [tag, shown] : cases) EXPECT_EQ(TalkerMarkup::DisplayName(tag, t, "Budi"), shown) << tag;
}

TEST(TalkerMarkup, PlayerNameIsInsertedAsPlainText) {
    // A name that looks like markup must neither start pages nor be read as tags.
    TextTagValues tags{{"PLAYER_NAME", "[NPC1]{Agree}<ITEM>@x"}, {"ITEM", "kasur"}};
    auto pages = TalkerMarkup::CutPages("[NPC]Halo <PLAYER_NAME>!", {"A", "B"}, tags);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].Dialogue, "Halo [NPC1]{Agree}<ITEM>@x!");
    EXPECT_EQ(pages[0].Anim, "");

    // Text without talker tags is cut at blank lines, so the name's own blank line would make a
    // second page if names were inserted before the cutting.
    auto untagged = TalkerMarkup::CutPages("Halo <PLAYER_NAME>", {"A"}, {{"PLAYER_NAME", "x\n\ny"}});
    EXPECT_EQ(untagged.size(), 1u);
}

TEST(TalkerMarkup, TextsWithoutTalkersOrWithStrayParts) {
    // Untagged pages go to the talkers in turn, so page 2 of two talkers is back at "A". The four
    // newlines before "Tiga" cut once and leave no empty page between.
    auto pages = TalkerMarkup::CutPages("Satu\n\nDua\n\n\n\nTiga", {"A", "B"}, {});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].DisplayName, "A");
    EXPECT_EQ(pages[1].DisplayName, "B");
    EXPECT_EQ(pages[2].DisplayName, "A");
    EXPECT_EQ(pages[2].Lookat, "PLAYER");
    EXPECT_NE(pages[0].TalkerName, pages[1].TalkerName);  // the speaker changes

    // Words before the first tag stay (spoken by the first talker); an empty page is dropped
    // without shifting the later pages onto the wrong speakers.
    auto stray = TalkerMarkup::CutPages("Hai [NPC1][PLAYER]Ya", {"A", "B"}, {{"PLAYER_NAME", "Budi"}});
    ASSERT_EQ(stray.size(), 2u);
    EXPECT_EQ(stray[0].DisplayName, "A");
    EXPECT_EQ(stray[0].Dialogue, "Hai ");
    EXPECT_EQ(stray[1].DisplayName, "Budi");
    EXPECT_EQ(stray[1].Dialogue, "Ya");
}

TEST(TalkerMarkup, ScannersFollowThePatternRules) {
    // A tag needs at least one character and a closing bracket, so "[]" and "[c" are passed over.
    // A match runs from the first [ to the next ], which keeps the inner [ in the group.
    auto talkers = TalkerMarkup::FindTalkerTags("[] [a[b] [c");
    ASSERT_EQ(talkers.size(), 1u);
    EXPECT_EQ(talkers[0].group, "a[b");
    auto looks = TalkerMarkup::FindLookatTags("@ @x1  @y");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].group, "x1");
    EXPECT_EQ(looks[0].end, 6u);  // one blank eaten, not two
    EXPECT_EQ(TalkerMarkup::ReplaceTextTags("<> <a<b> <c", {{"a<b", "X"}}), "<> X <c");
}

}  // namespace
