/*
 * Writes straight to the process's standard output and standard error, and prepares text for them.
 * Both writers share one loop that carries on after a partial write, but only the standard output
 * one reports failure to its caller. The two text routines only convert and write nothing
 * themselves.
 */
#include "screen/outside_output.h"

#include <unistd.h>

#include <cerrno>

#include "pc/cp437.h"
#include "pc/pc.h"

namespace {

bool outside_write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // A signal came before any byte was written, so the same text is tried again.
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

void Append_Cp437_As_Utf8(std::string& out, std::string_view bytes) {
    // Printable ASCII is its own UTF-8, and most text is nothing else.
    bool other = false;
    // The subtraction wraps round, so one comparison finds both ends: 0x1F becomes 0xFF and 0x7F
    // becomes 0x5F, while 0x7E becomes 0x5E and passes.
    for (const char c : bytes) other |= static_cast<unsigned char>(c - 0x20) >= 0x5F;
    if (!other) {
        out.append(bytes);
        return;
    }
    out += pc::cp437_to_utf8(bytes);
}
