#include "engine/base/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// "/path/bin(_ZN3fooEv+0x1c) [0x55...]" -> "foo()+0x1c (bin)"; "/path/bin(+0x1234) [..]" -> "bin+0x1234".
std::string Describe(std::string_view symbol) {
    const size_t open = symbol.find('(');
    const size_t close = symbol.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) return std::string(symbol);
    std::string_view module = symbol.substr(0, open);
    if (const size_t slash = module.rfind('/'); slash != std::string_view::npos) module.remove_prefix(slash + 1);
    std::string_view inside = symbol.substr(open + 1, close - open - 1);
    const size_t plus = inside.rfind('+');
    std::string_view name = inside.substr(0, plus);
    std::string_view offset = plus == std::string_view::npos ? std::string_view() : inside.substr(plus);
    if (name.empty()) return std::string(module) + std::string(offset);
    std::string mangled(name);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    std::string function = status == 0 && demangled ? std::string(demangled.get()) : mangled;
    return function + std::string(offset) + " (" + std::string(module) + ")";
}

}  // namespace

std::string CurrentStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    if (!symbols) return out;
    std::vector<std::string> lines;
    for (int i = 1 + skip; i < n; ++i) lines.push_back(Describe(symbols.get()[i]));  // frame 0 is this function
    // The developer log's own frames (named, or its inner helpers between them) say nothing
    // about where the line came from: everything up to its last named frame near the top goes.
    size_t first = 0;
    for (size_t i = 0; i < lines.size() && i < 12; ++i)
        if (lines[i].rfind("engine::Log", 0) == 0) first = i + 1;
    for (size_t i = first; i < lines.size(); ++i) out += "  at " + lines[i] + "\n";
    return out;
}

}  // namespace engine
