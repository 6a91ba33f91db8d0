/*
 * Checks a pseudo-terminal's local flags, input flags and VMIN against those of a new one, opened
 * just to run /bin/true; the output and control flags are not compared.
 */
#include "tests/terminal/modes.h"

#include <gtest/gtest.h>
#include <termios.h>

namespace {

// The pseudo-terminal's modes as a new one has them.
termios modes_fresh() {
    pty::Process p;
    pty::Options o;
    o.argv = {"/bin/true"};
    termios t{};
    if (pty::spawn(p, o)) tcgetattr(p.master, &t);
    return t;
}

}  // namespace

void expect_modes_restored(const pty::Process& p) {
    termios now{}, want = modes_fresh();
    ASSERT_EQ(tcgetattr(p.master, &now), 0);
    EXPECT_EQ(now.c_lflag, want.c_lflag);
    EXPECT_EQ(now.c_iflag, want.c_iflag);
    EXPECT_EQ(now.c_cc[VMIN], want.c_cc[VMIN]);
}
