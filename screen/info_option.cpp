/*
 * Looks through a program's arguments for a help or version request and answers it on standard
 * output, turning to standard error when that write fails.
 */
#include "screen/info_option.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "screen/outside_output.h"
#include "version.h"

bool Answer_Info_Option(int argc, const char* const* argv, std::string_view program,
                        std::string_view help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") return false;
        const bool wants_help = argument == "--help" || argument == "-h";
        // Unknown options and file names are passed over, so a request after them is still found.
        if (!wants_help && argument != "--version") continue;
        const std::string text =
            wants_help ? std::string(help)
                                 : std::string(program) + " " + Project_Version +
                                       "\nCopyright (C) 2026 Quarlan\nAll rights reserved.\n";
        if (!Write_Outside_Stdout(text)) {
            // The status stays 0: a calling script reads any other as a job.
            Write_Outside_Stderr(
                Outside_Text(std::string(program) + ": cannot write to standard output: " + std::strerror(errno)) +
                "\n");
        }
        // True even after a failed write, so the caller ends either way.
        return true;
    }
    return false;
}
