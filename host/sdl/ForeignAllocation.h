#pragma once

// GCC names an AddressSanitizer build one way, clang another.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_FOREIGN_LEAKS_IGNORED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_FOREIGN_LEAKS_IGNORED 1
#endif
#endif
#if defined(VORN_FOREIGN_LEAKS_IGNORED)
#include <sanitizer/lsan_interface.h>
#endif

namespace Vorn::host {

// SDL's video and audio start may connect to the D-Bus session bus (found through the X display),
// and libdbus keeps that memory until a dbus_shutdown SDL 2.26 never calls; the GL driver does the
// like. The leak checker of test builds is told to let such foreign memory be (only around those
// calls); everything else stays checked.
struct ForeignAllocationScope {
#if defined(VORN_FOREIGN_LEAKS_IGNORED)
    ForeignAllocationScope() { __lsan_disable(); }
    ~ForeignAllocationScope() { __lsan_enable(); }
#else
    ForeignAllocationScope() {}
    ~ForeignAllocationScope() {}
#endif
    ForeignAllocationScope(const ForeignAllocationScope&) = delete;
    ForeignAllocationScope& operator=(const ForeignAllocationScope&) = delete;
};

} // namespace Vorn::host
