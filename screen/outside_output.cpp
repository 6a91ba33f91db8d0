#include "screen/outside_output.h"

#include <unistd.h>

#include <cerrno>

#include "pc/cp437.h"
#include "pc/pc.h"

namespace {

bool outside_write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool Write_Outside_Stdout(std::string_view text) { return outside_write_all(STDOUT_FILENO, text); }

void Write_Outside_Stderr(std::string_view text) { (void)outside_write_all(STDERR_FILENO, text); }

std::string Outside_Text(std::string_view bytes) { return pc::outside_text(bytes); }

std::string Cp437_As_Utf8(std::string_view bytes) { return pc::cp437_to_utf8(bytes); }
