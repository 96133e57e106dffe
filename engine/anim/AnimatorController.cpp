/*
 * Builds AnimatorController objects from JSON and shares them read-only through shared_ptr.
 * FromJsonText takes text in hand: it parses, fills the fields, validates, then normalises with
 * Finish, and its result stays out of the cache. Load takes a key, looks in a process-wide map
 * first, and on a miss reads the file, finishes a copy and stores it. One mutex guards both the
 * map and the folder override, and no function here may call another that locks it while holding
 * it.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ContentTypes.h"
#include "engine/content/Definitions.h"

namespace engine {

namespace {
// Function-local statics are built on first use, so the lock, the folder and the map also work
// when called during static initialisation elsewhere.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::string& Dir() {
    static std::string d;
    return d;
}
std::map<std::string, std::shared_ptr<const AnimatorController>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> m;
    return m;
}

}  // namespace

// Linear search by exact name; with duplicate names the lowest index wins. The -1 for a miss is
// what Validate tests with "< 0".
int AnimatorLayerDef::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Stops at the first fault and describes it in error, which is left untouched on success. It
// changes nothing in the controller, so it has to cope with the blanks that Finish fills in later.
bool AnimatorController::Validate(std::string& error) const {
    for (const auto& p : parameters)
        if (p.name.empty()) {
            error = "a parameter needs a \"name\"";
            return false;
        }
    if (layers.empty()) {
        error = "a controller needs \"layers\"";
        return false;
    }
    for (size_t li = 0; li < layers.size(); ++li) {
        const auto& layer = layers[li];
        // Finish has not named the layers yet, so the same fallback is worked out here: an unnamed
        // first layer is reported as "Layer 0".
        const std::string layerName = layer.name.empty() ? "Layer " + std::to_string(li) : layer.name;
        if (layer.states.empty()) {
            error = "layer \"" + layerName + "\" has no states";
            return false;
        }
        for (const auto& st : layer.states) {
            if (st.name.empty()) {
                error = "layer \"" + layerName + "\": a state needs a \"name\"";
                return false;
            }
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // lengths.
            if (!(st.length > 0.0f)) {
                error = "state \"" + st.name + "\" needs a positive length";
                return false;
            }
            for (const auto& m : st.motions)
                if (m.name.empty()) {
                    error = "state \"" + st.name + "\": a blend motion needs a \"name\"";
                    return false;
                }
            if (!st.motions.empty() && st.blendParameter.empty()) {
                error = "state \"" + st.name + "\": a blend needs a \"parameter\"";
                return false;
            }
            for (const auto& e : st.events)
                if (e.functionName.empty()) {
                    error = "state \"" + st.name + "\": an event needs a \"function\"";
                    return false;
                }
        }
        if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0) {
            error = "layer \"" + layerName + "\" has no default state \"" + layer.defaultState + "\"";
            return false;
        }
        for (const auto& tr : layer.transitions) {
            // An empty source means the same as "Any"; Finish later rewrites it to "Any". Such a
            // transition needs only its target to exist, while a named source must be found in
            // this same layer.
            const bool fromAny = tr.from.empty() || tr.from == "Any";
            if (layer.FindState(tr.to) < 0 || (!fromAny && layer.FindState(tr.from) < 0)) {
                error = "transition to \"" + tr.to + "\" names an unknown state";
                return false;
            }
            for (const auto& cond : tr.conditions)
                if (FindParameter(cond.parameter) < 0) {
                    error = "condition names an unknown parameter \"" + cond.parameter + "\"";
                    return false;
                }
        }
    }
    return true;
}

// Gives later code one form to deal with: named layers, ordered blend motions and an explicit
// "Any". Running it again changes nothing. It must come before the controller is shared, since
// callers only get a const pointer.
void AnimatorController::Finish() {
    for (size_t li = 0; li < layers.size(); ++li) {
        auto& layer = layers[li];
        if (layer.name.empty()) layer.name = "Layer " + std::to_string(li);
        // The stable sort keeps file order among equal thresholds: A 0.5, B 0, C 0.5 becomes B, A,
        // C.
        for (auto& st : layer.states)
            std::stable_sort(st.motions.begin(), st.motions.end(),
                             [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        for (auto& tr : layer.transitions)
            if (tr.from.empty()) tr.from = "Any";
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJsonText(const std::string& text,
                                                                           const std::string& name,
                                                                           std::string* error) {
    // Every failure leaves through here, so a null result comes with a message whenever the caller
    // passed a place for one.
    auto fail = [&](std::string message) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    data::Json doc;
    if (auto status = data::json_detail::Parse(text, doc); !status) return fail(status.ToString());
    auto c = std::make_shared<AnimatorController>();
    if (auto status = data::FromContentJsonValue(doc, *c); !status) return fail(status.ToString());
    if (std::string why; !c->Validate(why)) return fail(why);
    c->Finish();
    // Visit does not bind the controller's name, so it cannot come from the document and is set by
    // hand.
    c->name = name;
    return c;
}

// Cached controllers came from the previous folder, so they are dropped together with the change
// and the next Load of a key reads again. Animators still holding one keep it alive through their
// shared_ptr. An empty dir returns to the content root.
void AnimatorController::SetContentDirectory(std::string dir) {
    std::lock_guard<std::mutex> lock(Mutex());
    Dir() = std::move(dir);
    Loaded().clear();
}

// Returns a copy, because a reference would be read after the lock is gone.
std::string AnimatorController::ContentDirectory() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (!Dir().empty()) return Dir();
    return content::ContentRoot().string();
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& key) {
    // Keys are plain names: no folders, so a scene cannot reach outside the content folder.
    if (key.empty() || key.find("..") != std::string::npos || key.find('/') != std::string::npos ||
        key.find('\\') != std::string::npos) {
        Log::Error("Animator controller key \"" + key + "\" is not a plain name");
        return nullptr;
    }
    {
        // This lock ends with its block: ContentDirectory below locks the same non-recursive mutex
        // and would deadlock otherwise. It also keeps file reading outside the lock, so two
        // threads may load the same key at once; each gets a usable controller and the later store
        // stays in the map.
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Loaded().find(key);
        if (it != Loaded().end()) return it->second;
    }
    const auto file = std::filesystem::path(ContentDirectory()) / kContentPath / (key + ".json");
    // Failures are not remembered, so a file that appears or is corrected later is picked up by
    // the next Load of its key.
    if (!std::filesystem::exists(file)) {
        Log::Error("Animator controller \"" + key + "\" not found (" + file.string() + ")");
        return nullptr;
    }
    content::Definitions<AnimatorController> one;
    std::string error;
    if (!one.Load(file, error) || one.size() != 1) {
        Log::Error("Animator controller \"" + key + "\": " + error);
        return nullptr;
    }
    // The definition is copied out because the table that owns it is local and ends with this
    // call.
    auto c = std::make_shared<AnimatorController>(one.Entries()[0]->value);
    c->Finish();
    c->name = key;
    std::lock_guard<std::mutex> lock(Mutex());
    Loaded()[key] = c;
    return c;
}

}  // namespace engine

GRIYA_DEFINITIONS(engine::AnimatorController);
