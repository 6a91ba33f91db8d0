// Which failures are the machine's (a device or medium that let the call
// down) and which are the caller's own, and asking the installed handler
// what to do about the former.
#include <cerrno>

#include "pc/pc.h"

namespace pc {

namespace {

CriticalHandler g_critical_handler = nullptr;

}  // namespace

void set_critical_handler(CriticalHandler handler) { g_critical_handler = handler; }

// Everything else (no space, no such file, no permission, too many files,
// ...) is what DOS reports to the caller as an error value.
int critical_code(int error, bool writing) {
    switch (error) {
    case EROFS: return 0;                                 // write-protected
    case ENXIO: case ENODEV: case ENOMEDIUM: return 2;    // drive not ready
    case EIO: return writing ? 10 : 11;                   // write or read fault
    case ESTALE: case ETIMEDOUT: case EREMOTEIO: case ENOLINK: return 12;
    default: return -1;
    }
}

bool critical_retry(int code) {
    if (!g_critical_handler) return false;
    switch (g_critical_handler(code)) {
    case Critical_Answer::Retry: return true;
    case Critical_Answer::End_Program:
        if (backend().quit) backend().quit();
        pc::exit(0);
    case Critical_Answer::Ignore:
    case Critical_Answer::Fail: return false;
    }
    return false;
}

}  // namespace pc
