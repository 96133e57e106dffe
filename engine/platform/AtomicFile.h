#pragma once
// Crash-safe file replacement: the new content goes to a temporary file beside the target,
// is flushed to the disk, and is renamed over the target, so a reader (or the next run after
// a kill) sees either the whole old file or the whole new one, never a mix.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// False (with `error` filled) when the file could not be written; the old file is then
// untouched. With `sync` false the file is replaced without waiting for the disk: a killed
// process still leaves the whole old or the whole new file, only a power cut may bring back
// the old one until SyncFiles ran over it; the old file then goes to its previous name
// (PreviousOf) until the new one is in place, so read such a file with ReadReplacedFile.
// A caller that keeps the old file under a name of its own until the new one is on the disk
// moves it away first and says so (MovedByCaller): there is then no old file to set aside.
enum class OldFile { SetAside, MovedByCaller };
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr,
                         bool sync = true, OldFile old = OldFile::SetAside);
// The same with the content given in parts, written one after the other (a header and a big
// body need not be joined in memory first).
bool WriteFileAtomically(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                         std::string* error = nullptr, bool sync = true, OldFile old = OldFile::SetAside);

// Makes the files (and the folders that hold them) reach the disk; missing files are skipped.
void SyncFiles(const std::vector<std::filesystem::path>& files);

// The file name of a temporary file WriteFileAtomically leaves when it is killed midway.
bool IsAtomicTempFile(const std::string& fileName);

// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);

// Where WriteFileAtomically without sync keeps the old file while it replaces it.
std::filesystem::path PreviousOf(const std::filesystem::path& target);
// A file WriteFileAtomically replaces without sync: the file, or the old one when a kill
// came between moving it to its previous name and putting the new one in place.
bool ReadReplacedFile(const std::filesystem::path& file, std::string& out);

}  // namespace engine::platform
