/*
 * Lets a skin read parts from a temporary hidden copy of its model, pick them by lower-cased name
 * pieces, and put their mesh and materials on scene renderers. The copy lives only while the
 * callback runs, so the matching has to happen inside it.
 */
#include "site/upkeep/SkinParts.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/Instantiate.h"

namespace griya::site {

namespace {
std::string Lower(std::string s) {
    // Taking unsigned char matters: std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void WithModel(engine::GameObject& owner, const engine::content::Prefab& model,
               const std::function<void(engine::GameObject*)>& use) {
    if (!model.valid()) {
        use(nullptr);
        return;
    }
    engine::GameObject* holder = engine::NewGameObject("SkinSource", &owner.transform());
    // Switched off before the model is built, so the copy is never under an active parent.
    holder->SetActive(false);
    engine::GameObject* copy = engine::content::Instantiate(model, &holder->transform());
    // The callback must not keep this pointer or its parts; the holder is destroyed right after.
    use(copy);
    engine::Runtime::Current().DestroyImmediate(holder);
}

std::string PartNameAfterFirstSegment(const std::string& objectName) {
    const std::string lower = Lower(objectName);
    const auto at = lower.find('_');
    return at == std::string::npos ? lower : lower.substr(at + 1);
}

std::string PartNameLastWord(const std::string& objectName) {
    const std::string lower = Lower(objectName);
    const auto at = lower.rfind('_');
    // A name ending in "_" gives an empty word.
    return at == std::string::npos ? lower : lower.substr(at + 1);
}

void MatchRenderer(engine::MeshRenderer* target, const engine::MeshRenderer* reference) {
    if (!target || !reference) {
        engine::Log::Info(std::string("MatchRenderer: ") + (target ? "" : "no target renderer ") +
                          (reference ? "" : "no reference renderer"));
        return;
    }
    target->SetMesh(reference->primitive);
    target->SetSharedMaterials(reference->sharedMaterials());
}

}  // namespace griya::site
