// huepatch: the colour-file editor on the terminal.
#include <cstdio>
#include <string_view>

#include "pc/terminal/terminal.h"
#include "screen/info_option.h"
#include "screen/system.h"
#include "setup/huepatch.h"

namespace {

constexpr std::string_view Huepatch_Help =
    "Usage: huepatch VIDEO-FILE\n"
    "Edit the colours of zorbel's 14-byte colour file VIDEO-FILE (zorbel reads\n"
    "ZORBEL.VID in its current directory) on one screen drawn in those colours,\n"
    "then ask for the snow setting and write the file.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Keys: the arrows choose an item, + and - step its colour, F1 shows\n"
    "HUEPATCH.HLP, Esc ends. Exit status: 0, or 2 for a wrong argument count.\n"
    "A colour file named -h, --help or --version is given as ./-h.\n"
    "More in huepatch(1); the file's bytes in zorbel(5).\n";

// The bytes as they are, and at once: the exit that may follow does not
// flush the C library's buffers.
void huepatch_write_plain(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

// zorbel's main reads alike by design: the help and version answers, the
// terminal, then the program.
int main(int argc, char** argv) {
    if (Answer_Info_Option(argc, argv, "huepatch", Huepatch_Help)) return 0;
    Exit_Program(Huepatch_Main(argc, argv, {pc::terminal::start, huepatch_write_plain}));
}
