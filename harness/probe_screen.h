// The terminal probe's screen as a watcher reads it, for its tests and the
// terminal benchmark.
#pragma once

#include <string>

#include "harness/probe.h"
#include "harness/screen_process.h"

namespace probe {

// The probe's whole first screen is there: the message on the last row and
// the toggle line.
inline bool first_screen_shown(const ScreenProcess& s) {
    return s.row(25).find(kMessage) != std::string::npos && s.row(kToggleRow).find("toggle") != std::string::npos;
}

}  // namespace probe
