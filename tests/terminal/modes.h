// The terminal's modes after a program ended.
#pragma once

#include "harness/pty_process.h"

// The terminal's modes equal those of a fresh pseudo-terminal.
void expect_modes_restored(const pty::Process& p);
