#pragma once
// The calling thread's stack as text, one frame a line, innermost first:
//   "  at griya::Foo::Bar()+0x1c (griya)" — the function when the binary names it (the game
// executable exports its symbols for this), else the binary and the offset into it, which
// `addr2line -e <binary>` turns into a source line. Frames of the developer log itself are
// left out. Built on glibc's backtrace/backtrace_symbols, with the C++ names demangled.
#include <string>

namespace engine {

// `skip`: further innermost frames to leave out (the caller's own helpers).
std::string CurrentStackTrace(int skip = 0);

}  // namespace engine
