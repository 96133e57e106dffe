/*
 * Supplies the clip and mixer code behind the cutscene tracks. Register stores factories by kind
 * name; a kind then turns clip data into behaviours, whose ProcessFrame finds the manager from the
 * track's binding and acts on it. Camera and show code do one-time work on their first frame and
 * undo it in Reset, which pause, graph stop and destruction all reach. Text clips keep no such
 * state and rewrite the dialogue each frame.
 */
#include "core/cutscenes/tracks/CutsceneTracks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/cutscenes/CutsceneManager.h"
#include "engine/base/Frame.h"
#include "engine/base/Transform.h"
#include "engine/data/Json.h"
#include "engine/locale/Localization.h"

namespace Solvane::Gameplay::Cutscenes {
namespace {

// Clip data decodes by the content rules (a misspelt field is refused); a track kind
// reports a fault by throwing.
template <class T>
std::unique_ptr<T> ReadClip(const engine::TimelineClip& clip) {
    auto b = std::make_unique<T>();
    // A clip without data keeps the behaviour's default values.
    if (clip.data.is_null()) return b;
    if (auto status = engine::data::FromContentJsonValue(clip.data, *b); !status)
        throw std::runtime_error("clip " + clip.name + ": " + status.ToString());
    return b;
}

// Scans once from left to right and does not look again at inserted text, so a name that itself
// contains "PLAYER" is not expanded again. The search text must not be empty, since an empty match
// would not move the index on.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// Byte length of a UTF-8 character from its first byte: 0xC3 shifted right by 5 is 6, so 2. A byte
// that cannot start a character counts as 1, which keeps the caller moving.
size_t CharLength(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1; }

class CameraTrack : public engine::TrackKind {
public:
    std::unique_ptr<engine::ClipBehaviour> CreateClip(const engine::TimelineClip& clip) override {
        return ReadClip<CameraBehaviour>(clip);
    }
    bool SupportsBlending() const override { return true; }
    std::unique_ptr<engine::TrackMixer> CreateTrackMixer(int) override { return std::make_unique<CameraMixer>(); }
};

class ShowTrack : public engine::TrackKind {
public:
    // Clip data is ignored here; only the clip's timing matters.
    std::unique_ptr<engine::ClipBehaviour> CreateClip(const engine::TimelineClip&) override {
        return std::make_unique<ShowBehaviour>();
    }
};

class TextTrack : public engine::TrackKind {
public:
    std::unique_ptr<engine::ClipBehaviour> CreateClip(const engine::TimelineClip& clip) override {
        return ReadClip<TextBehaviour>(clip);
    }
};

}  // namespace

void CameraMixer::ProcessFrame(const std::vector<engine::MixerInput>& inputs, engine::Object* bound) {
    Manager = CutsceneManager::FromBinding(bound);
    if (!Manager || !Manager->Camera) return;
    engine::Transform& cam = *Manager->Camera;
    // The camera's own pose is saved once, before the first blended pose overwrites it, so Reset
    // can put it back.
    if (!firstFrameHappened) {
        defaultPosition = cam.position();
        defaultRotation = cam.eulerAngles();
        cam.gameObject().SetActive(true);
        firstFrameHappened = true;
    }
    float sum = 0.0f;
    engine::Vec3 position(0.0f);
    engine::Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    for (const auto& input : inputs) {
        const auto* clip = dynamic_cast<const CameraBehaviour*>(input.behaviour);
        if (!clip) continue;
        float w = input.frame.weight;
        sum += w;
        // A running weighted average: weights 0.25 and 0.75 give t = 1 and then 0.75, leaving a
        // quarter of the first pose and three quarters of the second. The check avoids dividing by
        // a zero sum.
        float t = std::clamp(sum != 0.0f ? w / sum : w, 0.0f, 1.0f);
        position += (clip->Position - position) * t;
        engine::Quat target = engine::math::Euler(clip->Rotation);
        // A quaternion and its negative are the same rotation, so flipping the sign changes only
        // the path of the blend.
        if (glm::dot(rotation, target) < 0.0f) target = -target;  // the short way round
        // A weighted sum of two unit quaternions is generally shorter than one, so it is
        // normalized before further use.
        rotation = glm::normalize(rotation * (1.0f - t) + target * t);
    }
    cam.SetPosition(position);
    cam.SetEulerAngles(engine::math::EulerAngles(rotation));
}

// May run several times in a row; each call switches the camera off and writes the saved pose
// again. Clearing the flag makes the next frame save a new pose.
void CameraMixer::Reset() {
    firstFrameHappened = false;
    if (Manager && Manager->Camera) {
        engine::Transform& cam = *Manager->Camera;
        cam.gameObject().SetActive(false);
        cam.SetPosition(defaultPosition);
        cam.SetEulerAngles(defaultRotation);
    }
}

void ShowBehaviour::ProcessFrame(const engine::ClipFrame&, engine::Object* bound) {
    Manager = CutsceneManager::FromBinding(bound);
    // The panel is opened once per run of the clip, not every frame.
    if (!Manager || firstFrameHappened) return;
    firstFrameHappened = true;
    Manager->OpenPanel();
}

void ShowBehaviour::Reset() {
    firstFrameHappened = false;
    // Manager is null if the clip was never processed, and the panel is then left alone.
    if (Manager) Manager->ClosePanel();
}

const std::string& TextBehaviour::TextFor(const std::string& localeId) const {
    // The default locale uses Text directly; otherwise the first matching translation wins, and a
    // locale without one falls back to Text.
    if (!localeId.empty() && localeId != DefaultLocalCode) {
        for (const auto& t : Translations)
            if (t.LocalCode == localeId) return t.Text;
    }
    return Text;
}

std::string TextBehaviour::Reveal(const std::string& text, double fraction) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        i += std::max<size_t>(1, CharLength(static_cast<unsigned char>(text[i])));
    }
    double f = std::clamp(fraction, 0.0, 1.0);
    // Ten characters at fraction 0.25 give 2.5, rounded up to 3. Taking off 1e-9 stops a product a
    // hair above a whole number from showing one character too many.
    size_t count = std::min(starts.size(), static_cast<size_t>(std::ceil(f * static_cast<double>(starts.size()) - 1e-9)));
    if (count >= starts.size()) return text;
    // starts holds byte offsets, so the cut falls in front of a whole character.
    return text.substr(0, starts[count]);
}

void TextBehaviour::ProcessFrame(const engine::ClipFrame& frame, engine::Object* bound) {
    Manager = CutsceneManager::FromBinding(bound);
    if (!Manager) return;
    // Stays empty without a runtime or a selected locale, which makes TextFor return the default
    // text.
    std::string locale;
    if (engine::Runtime::HasCurrent())
        if (const auto* l = engine::locale::Localization::Current().SelectedLocale()) locale = l->Identifier();
    std::string name = CutsceneManager::PlayerName ? CutsceneManager::PlayerName() : std::string("PlayerName");
    // The name goes in before Reveal, so its letters are typed out and counted like the rest.
    std::string text = ReplaceAll(TextFor(locale), "PLAYER", name);
    std::string talker = ReplaceAll(Talker, "PLAYER", name);
    // A clip of zero length shows its whole line at once instead of dividing by zero.
    double fraction = frame.duration > 0.0 ? frame.time / frame.duration : 1.0;
    Manager->SetDialogue(talker, Reveal(text, fraction));
}

void CutsceneTracks::Register() {
    engine::TrackKinds::Register("CutsceneCameraTrack", [] { return std::make_unique<CameraTrack>(); });
    engine::TrackKinds::Register("CutsceneShowTrack", [] { return std::make_unique<ShowTrack>(); });
    engine::TrackKinds::Register("CutsceneTextTrack", [] { return std::make_unique<TextTrack>(); });
}

}  // namespace Solvane::Gameplay::Cutscenes
