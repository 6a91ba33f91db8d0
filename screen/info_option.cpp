#include "screen/info_option.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "pc/pc.h"
#include "version.h"

namespace {

// The whole text to file descriptor 1, or false.
bool info_write_all(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool Answer_Info_Option(int argc, const char* const* argv, std::string_view program,
                        std::string_view help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") return false;
        const bool wants_help = argument == "--help" || argument == "-h";
        if (!wants_help && argument != "--version") continue;
        const std::string text =
            wants_help ? std::string(help)
                                 : std::string(program) + " " + Project_Version +
                                       "\nCopyright (C) 2026 Quarlan\nAll rights reserved.\n";
        if (!info_write_all(text)) {
            // The status stays 0: a calling script reads any other as a job.
            const std::string failed =
                pc::outside_text(std::string(program) + ": cannot write to standard output: " + std::strerror(errno)) +
                "\n";
            (void)!::write(STDERR_FILENO, failed.data(), failed.size());
        }
        return true;
    }
    return false;
}
