/*
 * Holds the non-template part of the registry: making short names from run-time type information,
 * and the per-run map that the header's templates file into and read from.
 */
#include "core/core/Instance.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/PerRun.h"

std::string Instance::ShortName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the returned buffer with malloc, so it is copied into a string and
    // then freed.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop template arguments, then every enclosing namespace or class.
    if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    // Template arguments must be gone by now: in a::Box<b::Item> the last "::" lies inside them.
    if (auto pos = full.rfind("::"); pos != std::string::npos) full.erase(0, pos + 2);
    return full;
}

std::map<std::string, Instance::Entry, std::less<>>& Instance::Instances() {
    static engine::PerRun<std::map<std::string, Entry, std::less<>>> instances;
    return *instances;
}

void Instance::Put(std::string name, Entry entry) { Instances()[std::move(name)] = std::move(entry); }

const Instance::Entry* Instance::Lookup(const std::string& name) {
    auto& all = Instances();
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
}

bool Instance::HasName(const std::string& name) { return Instances().count(name) > 0; }

void Instance::Clear() { Instances().clear(); }
