/*
 * Finds content files and turns them into JSON, with read and parse failures reported as messages
 * that hold the shown path. ReadContentText makes the file checks and the bounded read, the first
 * ReadJsonFile parses that text, and the second unpacks its Result into an out-parameter and an
 * error string. ListFiles supplies the sorted paths that loaders then read one by one.
 */
#include "engine/content/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/content/ContentRoot.h"

namespace engine::content {

bool ReadContentText(const std::filesystem::path& file, std::string& text, std::string& error) {
    // Opened without blocking (a FIFO would wait for a writer), then checked on the open
    // descriptor, so what is checked is what is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = DisplayPath(file) + ": cannot be read";
        return false;
    }
    // Closes the descriptor on every return below, failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = DisplayPath(file) + ": not a regular file";
        return false;
    }
    // Checked before the reserve, so an oversized file costs no memory; one of exactly 64 MB
    // (67108864 bytes) passes.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxContentFileBytes) {
        error = DisplayPath(file) + ": larger than " + std::to_string(kMaxContentFileBytes / (1024 * 1024)) + " MB";
        return false;
    }
    text.clear();
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt the read before any data arrives; that is retried, not reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = DisplayPath(file) + ": cannot be read";
            return false;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxContentFileBytes) {  // it grew while being read
            error = DisplayPath(file) + ": larger than " + std::to_string(kMaxContentFileBytes / (1024 * 1024)) + " MB";
            return false;
        }
    }
    return true;
}

Result<data::Json> ReadJsonFile(const std::filesystem::path& file) {
    std::string text, error;
    if (!ReadContentText(file, text, error)) return Status::Error(error);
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
    // Reached only on success, so a failed read leaves `out` as it was.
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
    // An error ends the walk without a message, so a missing folder gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && matches(it->path())) out.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the load order, and which duplicate key is met
    // first, repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::string DisplayPath(const std::filesystem::path& file) {
    const auto& root = ContentRoot();
    // Works on the path text alone. With root /g/content, /g/content/anim/Door.json shows as
    // content/anim/Door.json, while /g/x.json becomes ../x.json and is shown whole.
    auto rel = file.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") return "content/" + rel.generic_string();
    return file.generic_string();
}

}  // namespace engine::content
