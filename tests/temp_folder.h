// A fresh folder for one test under TMPDIR (else /tmp); the test removes it
// when it ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The new folder, or an empty path when none could be made.
inline std::filesystem::path Make_Temp_Folder(const std::string& prefix) {
    std::error_code no_tmpdir;
    std::filesystem::path base = std::filesystem::temp_directory_path(no_tmpdir);
    if (no_tmpdir) base = "/tmp";
    std::string templ = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(templ.data())) return {};
    return templ;
}
