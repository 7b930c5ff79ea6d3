// The look-up behind the stubs that cmake/LazyLibraryStubs.cmake writes: `serpentine` uses the
// physics library through them, so the dynamic loader neither maps nor relocates that library
// (thousands of symbols) at start. It is opened at the first call into it, when a scene first
// makes its physics world; a run that stays in the lobby never opens it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace app {

/// A copy the program keeps of one of the libraries' objects (a vtable or a type record that
/// inline code refers to), filled from the library's own when the libraries are opened.
struct LazyLibraryCopy {
    void* copy; // null ends the table
    const char* name;
    std::int32_t library;
    std::int32_t size;
};

} // namespace app

// Defined in the stubs' file, and called from it.
extern "C" {
/// The libraries' names, each ended by a NUL, the list by an empty name.
extern const char LazyLibraryNames[];
extern const app::LazyLibraryCopy LazyLibraryCopies[];
/// Called by a stub's first call with its slot; returns the function's address.
void* LazyLibraryResolve(void** slot);
}

namespace {

// A stub's slot as the stubs' file lays it out: the address (0 until looked up), then the
// library's index into LazyLibraryNames (32 bits), then the function's symbol, NUL-ended.
constexpr std::size_t kLibraryOffset = sizeof(void*);
constexpr std::size_t kNameOffset = kLibraryOffset + sizeof(std::int32_t);
constexpr std::size_t kMaxLibraries = 8;

/// The process cannot go on without the library; the exit handlers still run, so the saved
/// game is written before it ends, as on any other exit.
[[noreturn]] void Fail(const char* what, const char* name, const char* why) {
    std::fprintf(stderr, "serpentine: cannot %s %s: %s\n", what, name,
                 why != nullptr ? why : "unknown reason");
    std::exit(127);
}

void* Find(void* library, const char* symbol) {
    void* address = ::dlsym(library, symbol);
    if (address == nullptr) {
        Fail("find", symbol, ::dlerror());
    }
    return address;
}

/// Opens every library and fills the copies, once. Loaded libraries belong to the process, as
/// the dynamic loader's own records do.
const std::array<void*, kMaxLibraries>& Libraries() {
    static const std::array<void*, kMaxLibraries> libraries = [] {
        std::array<void*, kMaxLibraries> opened{};
        const char* name = LazyLibraryNames;
        for (std::size_t i = 0; *name != '\0'; ++i, name += std::strlen(name) + 1) {
            if (i == kMaxLibraries) {
                Fail("open", name, "too many libraries for the stubs");
            }
            opened[i] = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (opened[i] == nullptr) {
                Fail("open", name, ::dlerror());
            }
        }
        for (const app::LazyLibraryCopy* entry = LazyLibraryCopies; entry->copy != nullptr;
             ++entry) {
            std::memcpy(entry->copy,
                        Find(opened[static_cast<std::size_t>(entry->library)], entry->name),
                        static_cast<std::size_t>(entry->size));
        }
        return opened;
    }();
    return libraries;
}

} // namespace

void* LazyLibraryResolve(void** slot) {
    const std::array<void*, kMaxLibraries>& libraries = Libraries();
    // Two first calls of one function find the same address; the second store changes nothing.
    const char* bytes = reinterpret_cast<const char*>(slot);
    std::int32_t index = 0;
    std::memcpy(&index, bytes + kLibraryOffset, sizeof index);
    const char* symbol = bytes + kNameOffset;
    if (index < 0 || static_cast<std::size_t>(index) >= kMaxLibraries ||
        libraries[static_cast<std::size_t>(index)] == nullptr) {
        Fail("find the library of", symbol, "its stub names none");
    }
    void* address = Find(libraries[static_cast<std::size_t>(index)], symbol);
    __atomic_store_n(slot, address, __ATOMIC_RELEASE);
    return address;
}
