/*
 * Stores baked navmesh bytes in a cache file and gives them back only when the file proves to
 * belong to the caller's key. The key names the file through BakeFilePath and is also kept in the
 * header, which WriteBakeFile puts before the data and ReadBakeFile checks field by field.
 * Failures return false with a reason in `why`, which may be null.
 */
#include "engine/nav/BakeFile.h"

#include <recastnavigation/DetourNavMesh.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::nav {

namespace {

// Raised whenever the bake itself changes (settings read, Recast steps), so bakes made by
// an older game are baked again instead of loaded.
constexpr uint32_t kFormat = 1;
constexpr char kMarker[8] = {'g', 'r', 'i', 'y', 'a', 'n', 'a', 'v'};

struct Header {
    char marker[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t key;
    uint64_t size;
    uint64_t checksum;
};
// The struct goes to disk as raw memory: 8 + 4 + 4 + 8 + 8 + 8 = 40 bytes, so no padding slips in.
static_assert(sizeof(Header) == 40);

// The key goes into the starting value, so the same bytes under another key give another sum.
// After a change here, files already written would read as damaged.
uint64_t Checksum(uint64_t key, const unsigned char* p, size_t n) {
    uint64_t h = 1469598103934665603ull ^ key;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

std::filesystem::path FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

}  // namespace

// The first usable variable wins, and GRIYA_CACHE_DIR is taken without adding "griya". With none
// set the result is an empty path, not a relative "navmesh".
std::filesystem::path DefaultBakeFolder() {
    std::filesystem::path root = FromEnv("GRIYA_CACHE_DIR");
    if (root.empty()) {
        // A relative XDG folder is to be ignored (the base directory rules say so).
        std::filesystem::path xdg = FromEnv("XDG_CACHE_HOME");
        if (!xdg.empty() && xdg.is_absolute()) root = xdg / "griya";
    }
    if (root.empty()) {
        std::filesystem::path home = FromEnv("HOME");
        if (!home.empty()) root = home / ".cache" / "griya";
    }
    return root.empty() ? root : root / "navmesh";
}

// The key is padded to 16 hex digits, so 255 gives "00000000000000ff.navmesh".
std::filesystem::path BakeFilePath(const std::filesystem::path& folder, uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(key));
    return folder / name;
}

bool ReadBakeFile(const std::filesystem::path& file, uint64_t key, std::vector<unsigned char>& data, std::string* why) {
    data.clear();
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return Fail(why, "no file");
    Header h{};
    bool ok = std::fread(&h, sizeof(h), 1, f) == 1;
    if (!ok) {
        std::fclose(f);
        return Fail(why, "shorter than its header");
    }
    std::string problem;
    // The marker comes first because the other fields mean nothing without it. The size is limited
    // before the resize below, so a damaged header cannot ask for more than 2 GiB.
    if (std::memcmp(h.marker, kMarker, sizeof(kMarker)) != 0) problem = "not a navmesh bake";
    else if (h.format != kFormat || h.detourVersion != DT_NAVMESH_VERSION) problem = "made by another version";
    else if (h.key != key) problem = "the bake of other content";
    else if (h.size == 0 || h.size > (1ull << 31)) problem = "an impossible size";
    if (!problem.empty()) {
        std::fclose(f);
        return Fail(why, problem);
    }
    data.resize(static_cast<size_t>(h.size));
    ok = std::fread(data.data(), 1, data.size(), f) == data.size();
    // Bytes past the data mean the file is not what its header says either.
    const bool trailing = ok && std::fgetc(f) != EOF;
    std::fclose(f);
    if (!ok || trailing) problem = ok ? "longer than its header says" : "cut short";
    else if (Checksum(key, data.data(), data.size()) != h.checksum) problem = "damaged (checksum)";
    if (!problem.empty()) {
        data.clear();
        return Fail(why, problem);
    }
    return true;
}

bool WriteBakeFile(const std::filesystem::path& file, uint64_t key, const std::vector<unsigned char>& data,
                   std::string* why) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return Fail(why, "cannot make " + file.parent_path().string() + ": " + ec.message());
    Header h{};
    std::memcpy(h.marker, kMarker, sizeof(kMarker));
    h.format = kFormat;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = key;
    h.size = data.size();
    h.checksum = Checksum(key, data.data(), data.size());
    // A name of its own per writer, so two processes never write into one temporary file.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return Fail(why, "cannot write " + temp.string() + ": " + std::strerror(errno));
    bool ok = std::fwrite(&h, sizeof(h), 1, f) == 1 && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Each call stands before `&& ok` so that it runs even after an earlier failure; otherwise the
    // file could stay open. The data is synced before the rename, so the final name does not come
    // to stand for bytes still waiting to be written, and readers find either the old file or the
    // whole new one.
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return Fail(why, "cannot write " + file.string());
    }
    return true;
}

}  // namespace engine::nav
