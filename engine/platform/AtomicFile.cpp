#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::platform {

namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool IsAtomicTempFile(const std::string& fileName) { return fileName.find(".tmp-") != std::string::npos; }

void SyncFiles(const std::vector<std::filesystem::path>& files) {
    // A file replaced several times since the last sync is synced once: each sync waits for
    // the disk, and a worker that falls behind is handed the same name again and again.
    std::vector<std::string_view> synced;
    synced.reserve(files.size());
    std::vector<std::filesystem::path> folders;
    for (const auto& f : files) {
        if (std::find(synced.begin(), synced.end(), std::string_view(f.native())) != synced.end()) continue;
        synced.emplace_back(f.native());
        int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        auto parent = f.parent_path();
        bool seen = false;
        for (const auto& p : folders) seen = seen || p == parent;
        if (!seen) folders.push_back(parent);
    }
    for (const auto& folder : folders) SyncFolder(folder);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error, bool sync,
                         OldFile old) {
    return WriteFileAtomically(target, {bytes}, error, sync, old);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                         std::string* error, bool sync, OldFile old) {
    std::filesystem::path temp = target;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp.string());
    for (std::string_view bytes : parts) {
        size_t written = 0;
        while (written < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                int saved = errno;
                ::close(fd);
                ::unlink(temp.c_str());
                errno = saved;
                return Fail(error, "cannot write " + temp.string());
            }
            written += static_cast<size_t>(n);
        }
    }
    if (sync && ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(error, "cannot flush " + temp.string());
    }
    ::close(fd);
    // Renaming over a file makes the file system write the new data out at once (it guards
    // against a power cut between the rename and the write-back), which costs milliseconds;
    // without waiting for the disk the old file is moved to its previous name first, and
    // removed once the new one is in place. A kill in between leaves the previous file,
    // which ReadReplacedFile reads.
    std::filesystem::path previous;
    if (!sync && old == OldFile::SetAside) {
        previous = PreviousOf(target);
        if (::rename(target.c_str(), previous.c_str()) != 0) previous.clear();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        if (!previous.empty()) ::rename(previous.c_str(), target.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + target.string());
    }
    if (!previous.empty()) ::unlink(previous.c_str());
    if (sync) SyncFolder(target.parent_path());
    return true;
}

std::filesystem::path PreviousOf(const std::filesystem::path& target) {
    std::filesystem::path previous = target;
    previous += ".previous";
    return previous;
}

bool ReadReplacedFile(const std::filesystem::path& file, std::string& out) {
    return ReadWholeFile(file, out) || ReadWholeFile(PreviousOf(file), out);
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace engine::platform
