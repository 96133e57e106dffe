/*
 * Passes each key to the current localisation service and returns the text found; when the service
 * gives none, Missing logs the key and supplies the fixed fallback, so callers need no check of
 * their own.
 */
#include "core/core/SLVLocalizer.h"

#include "engine/base/Log.h"

namespace {

std::string Missing(std::string_view key) {
    engine::Log::Info("<color=#eb3443>No Translation Found For </color> : " + std::string(key));
    return SLVLocalizer::kMissing;
}

}  // namespace

std::string SLVLocalizer::Localized(std::string_view key) {
    return Localized(key, engine::locale::Localization::kDefaultTable);
}

std::string SLVLocalizer::Localized(std::string_view key, std::string_view table) {
    if (auto text = engine::locale::Localization::Current().Find(table, key)) return *text;
    return Missing(key);
}

std::string SLVLocalizer::LocalizedExtra(std::string_view key, const std::vector<std::string>& args) {
    auto& service = engine::locale::Localization::Current();
    // Arguments are filled in by the service's lookup; the fallback text ignores them.
    if (auto text = service.FindFormatted(engine::locale::Localization::kDefaultTable, key, args)) return *text;
    return Missing(key);
}
