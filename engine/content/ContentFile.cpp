#include "engine/content/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/ContentRoot.h"

namespace engine::content {

Result<data::Json> ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error(DisplayPath(file) + ": cannot be read");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Status::Error(DisplayPath(file) + ": cannot be read");
    data::Json doc;
    auto status = data::json_detail::Parse(text, doc);
    if (!status) return status.ToStatus().Within(DisplayPath(file));
    return doc;
}

bool ReadJsonFile(const std::filesystem::path& file, data::Json& out, std::string& error) {
    auto doc = ReadJsonFile(file);
    if (!doc) {
        error = doc.status().message();
        return false;
    }
    out = std::move(*doc);
    return true;
}

std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view suffix) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    auto matches = [&](const std::filesystem::path& p) {
        std::string name = p.filename().string();
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (std::filesystem::is_regular_file(folder, ec)) {
        if (matches(folder)) out.push_back(folder);
        return out;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && matches(it->path())) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string DisplayPath(const std::filesystem::path& file) {
    const auto& root = ContentRoot();
    auto rel = file.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return "content/" + rel.generic_string();
    return file.generic_string();
}

}  // namespace engine::content
