#include "engine/content/ContentTypes.h"

#include <cstdio>

namespace engine::content {

ContentTypes& ContentTypes::Instance() {
    // Made on first use, so registrations from static objects anywhere find it ready.
    static ContentTypes types;
    return types;
}

bool ContentTypes::Add(ContentType type) {
    for (const auto& t : types_)
        if (t.folder == type.folder) {
            if (t.name == type.name) return true;
            clashes_.push_back(type.folder + ": " + t.name + " and " + type.name);
            // Registration runs before main, when the log may not be set up yet.
            std::fprintf(stderr, "engine: content folder '%s' is claimed twice; the first is kept\n",
                         type.folder.c_str());
            return false;
        }
    types_.push_back(std::move(type));
    return true;
}

const ContentType* ContentTypes::ForFile(std::string_view relative) const {
    const ContentType* best = nullptr;
    for (const auto& t : types_) {
        std::string_view f = t.folder;
        bool inside = relative.size() > f.size() && relative.starts_with(f) && relative[f.size()] == '/';
        bool same = relative == f || (relative.starts_with(f) && relative.substr(f.size()) == ".json");
        if ((inside || same) && (!best || f.size() > best->folder.size())) best = &t;
    }
    return best;
}

}  // namespace engine::content
