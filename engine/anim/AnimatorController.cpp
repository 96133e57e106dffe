#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentRoot.h"

namespace engine {

namespace {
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

AnimatorParameterType ParseType(const std::string& s) {
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Int") return AnimatorParameterType::Int;
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    throw std::runtime_error("unknown parameter type \"" + s + "\"");
}

AnimatorConditionMode ParseMode(const std::string& s) {
    static const std::map<std::string, AnimatorConditionMode> m = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
    auto it = m.find(s);
    if (it == m.end()) throw std::runtime_error("unknown condition mode \"" + s + "\"");
    return it->second;
}
}  // namespace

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

std::shared_ptr<const AnimatorController> AnimatorController::FromJsonText(const std::string& text,
                                                                           const std::string& name,
                                                                           std::string* error) {
    try {
        auto j = nlohmann::json::parse(text);
        auto c = std::make_shared<AnimatorController>();
        c->name = name;
        for (auto& p : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameterDef d;
            d.name = p.at("name").get<std::string>();
            d.type = ParseType(p.value("type", std::string("Float")));
            if (p.contains("default")) {
                const auto& v = p["default"];
                d.defaultValue = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
            }
            c->parameters.push_back(d);
        }
        for (auto& l : j.at("layers")) {
            AnimatorLayerDef layer;
            layer.name = l.value("name", std::string("Layer ") + std::to_string(c->layers.size()));
            layer.defaultWeight = l.value("weight", c->layers.empty() ? 1.0f : 1.0f);
            layer.defaultState = l.value("defaultState", std::string());
            for (auto& s : l.at("states")) {
                AnimatorStateDef st;
                st.name = s.at("name").get<std::string>();
                st.length = s.value("length", 1.0f);
                if (!(st.length > 0.0f)) throw std::runtime_error("state \"" + st.name + "\" needs a positive length");
                st.speed = s.value("speed", 1.0f);
                st.loop = s.value("loop", true);
                if (s.contains("blend")) {
                    st.blendParameter = s["blend"].at("parameter").get<std::string>();
                    for (auto& m : s["blend"].at("motions"))
                        st.motions.push_back({m.at("name").get<std::string>(), m.value("threshold", 0.0f)});
                    std::stable_sort(st.motions.begin(), st.motions.end(),
                                     [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
                }
                for (auto& e : s.value("events", nlohmann::json::array())) {
                    AnimationEventDef ev;
                    ev.time = e.value("time", 0.0f);
                    ev.functionName = e.at("function").get<std::string>();
                    ev.floatParameter = e.value("floatParameter", 0.0f);
                    ev.intParameter = e.value("intParameter", 0);
                    ev.stringParameter = e.value("stringParameter", std::string());
                    st.events.push_back(ev);
                }
                layer.states.push_back(std::move(st));
            }
            if (layer.states.empty()) throw std::runtime_error("layer \"" + layer.name + "\" has no states");
            if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0)
                throw std::runtime_error("layer \"" + layer.name + "\" has no default state \"" + layer.defaultState + "\"");
            for (auto& t : l.value("transitions", nlohmann::json::array())) {
                AnimatorTransitionDef tr;
                tr.from = t.value("from", std::string("Any"));
                tr.to = t.at("to").get<std::string>();
                tr.duration = t.value("duration", 0.25f);
                tr.hasExitTime = t.contains("exitTime");
                tr.exitTime = t.value("exitTime", 1.0f);
                if (layer.FindState(tr.to) < 0 || (tr.from != "Any" && layer.FindState(tr.from) < 0))
                    throw std::runtime_error("transition to \"" + tr.to + "\" names an unknown state");
                for (auto& cd : t.value("conditions", nlohmann::json::array())) {
                    AnimatorConditionDef cond;
                    cond.parameter = cd.at("parameter").get<std::string>();
                    cond.mode = ParseMode(cd.value("mode", std::string("If")));
                    cond.threshold = cd.value("threshold", 0.0f);
                    if (c->FindParameter(cond.parameter) < 0)
                        throw std::runtime_error("condition names an unknown parameter \"" + cond.parameter + "\"");
                    tr.conditions.push_back(cond);
                }
                layer.transitions.push_back(std::move(tr));
            }
            c->layers.push_back(std::move(layer));
        }
        return c;
    } catch (const std::exception& ex) {
        if (error) *error = ex.what();
        return nullptr;
    }
}

void AnimatorController::SetContentDirectory(std::string dir) {
    std::lock_guard<std::mutex> lock(Mutex());
    Dir() = std::move(dir);
    Loaded().clear();
}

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
        std::lock_guard<std::mutex> lock(Mutex());
        auto it = Loaded().find(key);
        if (it != Loaded().end()) return it->second;
    }
    std::string path = ContentDirectory() + "/anim/" + key + ".json";
    std::string text, error;
    if (!content::ReadContentText(path, text, error)) {
        Log::Error("Animator controller \"" + key + "\" not found (" + error + ")");
        return nullptr;
    }
    auto c = FromJsonText(text, key, &error);
    if (!c) {
        Log::Error("Animator controller \"" + key + "\": " + error);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    Loaded()[key] = c;
    return c;
}

}  // namespace engine
