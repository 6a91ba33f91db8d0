/*
 * Builds the ordered search list from environment settings, read again at each call. Whether a
 * folder exists is not checked.
 */
#include "menu/video_file_folders.h"

#include <cstdlib>
#include <string_view>

namespace {

// The setting, or empty when it is unset.
std::string_view folders_setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// Emptiness is tested first because front() on an empty view is undefined. "/etc/xdg" becomes
// "/etc/xdg/zorbel".
void folders_add(std::vector<std::string>& folders, std::string_view base) {
    if (base.empty() || base.front() != '/') return;
    folders.push_back(std::string(base) + "/zorbel");
}

}  // namespace

std::vector<std::string> Video_File_Folders() {
    std::vector<std::string> folders;
    const std::string_view config_home = folders_setting("XDG_CONFIG_HOME");
    if (config_home.starts_with('/')) {
        folders_add(folders, config_home);
    } else if (const std::string_view home = folders_setting("HOME"); !home.empty()) {
        folders_add(folders, std::string(home) + "/.config");
    }
    std::string_view config_dirs = folders_setting("XDG_CONFIG_DIRS");
    if (config_dirs.empty()) config_dirs = "/etc/xdg";
    while (!config_dirs.empty()) {
        const std::size_t colon = config_dirs.find(':');
        // Without a colon, substr takes the whole rest. "/a::b:/c" gives /a/zorbel and /c/zorbel:
        // the empty and the relative entry are dropped.
        folders_add(folders, config_dirs.substr(0, colon));
        config_dirs = colon == std::string_view::npos ? std::string_view() : config_dirs.substr(colon + 1);
    }
    return folders;
}
