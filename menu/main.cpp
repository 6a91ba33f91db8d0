// zorbel: the menu program on the terminal.
#include <cstdio>
#include <string_view>

#include "menu/failure.h"
#include "menu/zorbel.h"
#include "pc/terminal/terminal.h"
#include "screen/info_option.h"
#include "screen/system.h"

namespace {

constexpr std::string_view Zorbel_Help =
    "Usage: zorbel MENU-FILE\n"
    "Show the main section of MENU-FILE as a full-screen menu and end with the\n"
    "number of the chosen option line as exit status, for the calling script\n"
    "to run that job and start zorbel again.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: the chosen line's number (its low 8 bits); 0 after Esc in the\n"
    "main menu and after every error (ZORBEL_ERROR_STATUS=N, 1 to 255, makes it N\n"
    "after an error). Colours come from ZORBEL.VID in the current directory, else\n"
    "in ~/.config/zorbel or /etc/xdg/zorbel; the saved path of choices from\n"
    "ZORBEL.HST in the current directory.\n"
    "A menu file named -h, --help or --version is given as ./-h.\n"
    "Keys and examples: zorbel(1); the menu and state files: zorbel(5).\n";

}  // namespace

// huepatch's main reads alike by design: the help and version answers, the
// terminal, then the program.
int main(int argc, char** argv) {
    if (Answer_Info_Option(argc, argv, "zorbel", Zorbel_Help)) return 0;
    const Error_Status_Setting setting = Error_Status_From_Environment();
    if (setting.Ignored) std::fputs(Error_Status_Ignored_Text.data(), stderr);
    pc::terminal::start(setting.Status);
    Exit_Program(Zorbel_Main(argc, argv));
}
