/*
 * Ends the program after a failure with one line on standard error and a status from the
 * environment. Note_Menu_File keeps the name that Exit_After_Failure later puts before its
 * message, so it has to be called first for the name to appear.
 */
#include "menu/failure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/system.h"

namespace {

std::string g_menu_file;

}  // namespace

Error_Status_Setting Error_Status_From_Environment() {
    const char* value = std::getenv("ZORBEL_ERROR_STATUS");
    if (!value || !*value) return {};
    int status = 0;
    for (const char* c = value; *c; ++c) {
        // Testing the range before multiplying keeps long input from overflowing: "99999" is given
        // up at its fourth digit, with status at 999.
        if (*c < '0' || *c > '9' || status > 255) return {.Status = 0, .Ignored = true};
        status = status * 10 + (*c - '0');
    }
    // Catches "0" and three-digit numbers such as "256", which pass the loop.
    if (status < 1 || status > 255) return {.Status = 0, .Ignored = true};
    return {.Status = status, .Ignored = false};
}

void Note_Menu_File(std::string_view name) { g_menu_file = name; }

void Exit_After_Failure(std::string_view message, int line) {
    std::string text = "zorbel: ";
    if (!g_menu_file.empty()) {
        text += g_menu_file;
        if (line > 0) {
            text += ':';
            text += std::to_string(line);
        }
        text += ": ";
    }
    text += message;
    Write_Stderr_Line(text);
    Exit_Program(Error_Status_From_Environment().Status);
}

const char* Read_Failure_Reason(File_Result result) {
    switch (result) {
    case File_Result::Not_Found: return std::strerror(ENOENT);
    case File_Result::Is_Directory: return std::strerror(EISDIR);
    case File_Result::Denied: return std::strerror(EACCES);
    case File_Result::Too_Large: return std::strerror(EFBIG);
    default: return std::strerror(EIO);
    }
}
