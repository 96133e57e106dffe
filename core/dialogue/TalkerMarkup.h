#pragma once
// The talker markup of dialogue texts:
//   [NAME]      starts a page spoken by NAME (PLAYER, NPC, NPC<n>, ALL, ALLNPC, or "NPC,NPC2")
//   {Anim}      the page's animation (for the player: "a,b,c", one drawn at random)
//   @Target     whom the page's speakers look at; removed with one blank after it
//   <Tag>       replaced by the tag's value, or by the bare name when it has none
// Hand-written scanners with the same matching rules as the patterns the authors write
// against; every function here is total (no throw, no hang) and linear in the input.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Solvane::Gameplay::Dialogue {

using TextTagValues = std::map<std::string, std::string, std::less<>>;

// One page of a text: a talker tag and the words up to the next one.
struct DialogueTalker {
    std::string TalkerName;   // the tag's name ("PLAYER", "NPC1", ...)
    std::string Dialogue;     // the page text: animation and look-at tags removed, text tags replaced
    std::string Anim;         // the first animation tag's text, empty when none
    std::string Lookat = "PLAYER";
    bool IsPlayer = false;
    std::string DisplayName;  // the name shown over the page
};

struct MarkupSpan {
    size_t begin = 0;  // index of the opening mark
    size_t end = 0;    // one past the closing mark (and the blank eaten after a look-at tag)
    std::string group;
};

class TalkerMarkup {
public:
    static std::vector<MarkupSpan> FindTalkerTags(std::string_view text);
    static std::vector<MarkupSpan> FindAnimationTags(std::string_view text);
    static std::vector<MarkupSpan> FindLookatTags(std::string_view text);
    static std::vector<MarkupSpan> FindTextTags(std::string_view text);

    // Every text tag replaced in one pass; inserted values are never scanned again.
    static std::string ReplaceTextTags(std::string_view text, const TextTagValues& tags);
    static std::string RemoveSpans(std::string_view text, const std::vector<MarkupSpan>& spans);

    // The name shown for a talker tag, with the conversation's talker list. Names that fit
    // none of the known forms, and talker indexes beyond the list, show the tag's own name.
    static std::string DisplayName(std::string_view talker, const std::vector<std::string>& talkers,
                                   std::string_view playerName);

    // Cuts a dialogue text into its pages. `tags` must hold the player's name under
    // "PLAYER_NAME" (it names the player's pages).
    static std::vector<DialogueTalker> CutPages(std::string_view text, const std::vector<std::string>& talkers,
                                                const TextTagValues& tags);

    static std::string ToLower(std::string_view s);
    static std::string ToUpper(std::string_view s);
    static std::vector<std::string> Split(std::string_view s, char separator);
};

}  // namespace Solvane::Gameplay::Dialogue
