#pragma once
// Shared steps of the site's part-copying skins (outdoor toilet, gate): a skin model is built
// once, hidden, under a holder so its parts can be read, and one part's look (mesh and
// materials) is copied onto a renderer of the scene object.
#include <functional>
#include <string>

#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"
#include "engine/render/MeshRenderer.h"

namespace griya::site {

// Builds the model under an inactive holder below `owner`, runs `use` with its root (null
// when the model is not set or not known) and removes the copy again.
void WithModel(engine::GameObject& owner, const engine::content::Prefab& model,
               const std::function<void(engine::GameObject*)>& use);
// The lower-cased name without its first segment ("Skin_Toilet_LOD0" -> "toilet_lod0");
// the whole lower-cased name when it has no "_".
std::string PartNameAfterFirstSegment(const std::string& objectName);
// The last "_"-separated word of the lower-cased name ("Gate_Main_LOD1" -> "lod1").
std::string PartNameLastWord(const std::string& objectName);
// Copies the reference's mesh and materials onto the target; logs which one is missing.
void MatchRenderer(engine::MeshRenderer* target, const engine::MeshRenderer* reference);

}  // namespace griya::site
