#pragma once
// The designer-authored types by content folder: what every file below a folder of content/
// is read as. A type registers once, from its own .cpp:
//
//   GRIYA_DEFINITIONS(TimerRange);     // Definitions<TimerRange>, folder T::kContentPath
//   GRIYA_CONTENT_TYPE("anim", "AnimatorController", CheckController);   // its own reader
//
// The content test reads every file as the type of its folder (the deepest registered
// folder holding it): a file no type claims, or one its type refuses, fails there, as does a
// folder claimed twice. Scenes ("scenes/") and prefabs ("*.prefab.json") are the scene
// loader's and are not listed here.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/content/Definitions.h"

namespace engine::content {

struct ContentType {
    std::string folder;  // relative to the content root, "/"-separated ("tenants/timers")
    std::string name;    // the type, for messages
    // Reads one file of the folder as this type; false with `error` naming file, entry and field.
    bool (*check)(const std::filesystem::path& file, std::string& error) = nullptr;
};

class ContentTypes {
public:
    static ContentTypes& Instance();
    bool Add(ContentType type);
    // The type of a file given relative to the content root; null when no folder claims it.
    const ContentType* ForFile(std::string_view relative) const;
    const std::vector<ContentType>& All() const { return types_; }
    // "anim: AnimatorController and Other", one line per folder claimed twice.
    const std::vector<std::string>& Clashes() const { return clashes_; }

private:
    std::vector<ContentType> types_;
    std::vector<std::string> clashes_;
};

template <class T>
    requires HasContentPath<T>
bool RegisterDefinitions(std::string_view name) {
    return ContentTypes::Instance().Add(ContentType{
        T::kContentPath, std::string(name), [](const std::filesystem::path& file, std::string& error) {
            Definitions<T> one;
            return one.Load(file, error);
        }});
}

}  // namespace engine::content

#define GRIYA_CONTENT_TYPE_CAT2(a, b) a##b
#define GRIYA_CONTENT_TYPE_CAT(a, b) GRIYA_CONTENT_TYPE_CAT2(a, b)
#define GRIYA_DEFINITIONS(Type)                                                                    \
    [[maybe_unused]] static const bool GRIYA_CONTENT_TYPE_CAT(griyaContentTypeRegistered_, __LINE__) = \
        ::engine::content::RegisterDefinitions<Type>(#Type)
#define GRIYA_CONTENT_TYPE(Folder, Name, Check)                                                    \
    [[maybe_unused]] static const bool GRIYA_CONTENT_TYPE_CAT(griyaContentTypeRegistered_, __LINE__) = \
        ::engine::content::ContentTypes::Instance().Add(::engine::content::ContentType{Folder, Name, Check})
