// zorbel: the menu program on the terminal.
#include <cstdio>
#include <string>
#include <string_view>

#include "menu/check_files.h"
#include "menu/failure.h"
#include "menu/zorbel.h"
#include "pc/terminal/terminal.h"
#include "screen/info_option.h"
#include "screen/outside_output.h"
#include "screen/system.h"

namespace {

constexpr std::string_view Zorbel_Help =
    "Usage: zorbel MENU-FILE\n"
    "  or:  zorbel --check MENU-FILE...\n"
    "Show the main section of MENU-FILE as a full-screen menu and end with the\n"
    "number of the chosen option line as exit status, for the calling script\n"
    "to run that job and start zorbel again.\n"
    "\n"
    "  -c, --check    check each MENU-FILE (- for standard input) without a\n"
    "                 terminal: FILE:LINE:COLUMN: error, warning or note, then\n"
    "                 a count per file; status 0 without errors, 1 with, 2 when\n"
    "                 a file cannot be read\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: the chosen line's number (its low 8 bits); 0 after Esc in the\n"
    "main menu and after every error (ZORBEL_ERROR_STATUS=N, 1 to 255, makes it N\n"
    "after an error). Colours come from ZORBEL.VID in the current directory, else\n"
    "in ~/.config/zorbel or /etc/xdg/zorbel; the saved path of choices from\n"
    "ZORBEL.HST in the current directory.\n"
    "A menu file whose name begins with - is given as ./-c.\n"
    "Keys and examples: zorbel(1); the menu and state files: zorbel(5).\n";

constexpr std::string_view Zorbel_Usage_Line = "Usage: zorbel MENU-FILE  or  zorbel --check MENU-FILE...\n";

}  // namespace

// huepatch's main reads alike by design: the help and version answers, the
// terminal, then the program.
int main(int argc, char** argv) {
    if (Answer_Info_Option(argc, argv, "zorbel", Zorbel_Help)) return 0;
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--check" || first == "-c") return Check_Menu_Files(argc - 2, argv + 2);
    const Error_Status_Setting setting = Error_Status_From_Environment();
    if (setting.Ignored) std::fputs(Error_Status_Ignored_Text.data(), stderr);
    // In menu mode every status but the failure status is a job: an
    // option the program does not know must not run one.
    if (argc == 2 && first.size() > 1 && first.front() == '-') {
        Write_Outside_Stderr("zorbel: unknown option " + Outside_Text(first) + "\n" + std::string(Zorbel_Usage_Line));
        return setting.Status;
    }
    pc::terminal::start(setting.Status);
    Exit_Program(Zorbel_Main(argc, argv));
}
