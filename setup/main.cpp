// huepatch: the colour-file editor on the terminal.
#include <cstdio>

#include "pc/terminal/terminal.h"
#include "screen/system.h"
#include "setup/huepatch.h"

int main(int argc, char** argv) {
    // Before the terminal is taken over, so it reads the same in any
    // terminal, at any size, and without one.
    if (argc != 2) {
        std::fwrite(Missing_Video_File_Text.data(), 1, Missing_Video_File_Text.size(), stdout);
        return Huepatch_Usage_Status;
    }
    pc::terminal::start();
    Exit_Program(Huepatch_Main(argc, argv));
}
