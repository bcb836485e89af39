#pragma once

// Libraries the program loads the first time it calls them, not as it
// starts. Each such library has a file here that defines, with the library
// header's own prototypes, every function the program calls: the first call
// loads the library (by its SONAME) and looks the function up once, and every
// call goes on to the library's own. The definitions are hidden, so only the
// program's own calls reach them; the library, once loaded, calls itself.
//
// A library or function that cannot be loaded is warned about, and the
// call returns what the library returns for a failure (a null handle, a
// negative status), which the callers already report as unavailable.

namespace brx::lazy {

// The address of `name` in the library `soname`, loading the library on the
// first call for it; null when either is missing. Safe from any thread.
void* symbol(const char* soname, const char* name);

// The program's own library `fileName` (one it loads when it first needs
// it), loaded from the core library's folder; null, warned about, when it
// does not load. It stays loaded for the rest of the run.
void* besideCore(const char* fileName);

// symbol() as a pointer of the function's type.
template <typename Function> Function function(const char* soname, const char* name) {
    return reinterpret_cast<Function>(symbol(soname, name));
}

} // namespace brx::lazy

// The body of the program's own wrapper of the library function `name`: calls the library's
// own with the arguments, or returns `failed` when it cannot be loaded.
#define BRX_LAZY_CALL(soname, name, failed, ...)                                                             \
    static const auto real = ::brx::lazy::function<decltype(&::name)>(soname, #name);                        \
    return real ? real(__VA_ARGS__) : failed

// How such a wrapper is declared: C linkage, seen only inside the program.
#define BRX_LAZY extern "C" __attribute__((visibility("hidden")))
