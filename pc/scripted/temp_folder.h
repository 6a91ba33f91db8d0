// A fresh folder under TMPDIR (else /tmp), for a scripted run, a test or a
// benchmark; whoever makes it removes it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace pc::scripted {

// The new folder, named prefix-XXXXXX; an empty path (errno set) when none
// could be made.
inline std::filesystem::path make_temp_folder(std::string_view prefix) {
    std::error_code no_tmpdir;
    std::filesystem::path base = std::filesystem::temp_directory_path(no_tmpdir);
    if (no_tmpdir) base = "/tmp";
    std::string templ = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(templ.data())) return {};
    return templ;
}

}  // namespace pc::scripted
