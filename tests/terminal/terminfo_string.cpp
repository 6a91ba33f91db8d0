/*
 * Loads a terminal type's terminfo entry, copies out one string capability, then frees the entry
 * and puts back the terminal curses had as current.
 */
#include "tests/terminal/terminfo_string.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

std::string terminfo_string(const char* term, const char* capability) {
    int status = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != OK) return {};
    char* value = tigetstr(const_cast<char*>(capability));
    std::string out = value && value != reinterpret_cast<char*>(-1) ? value : "";
    del_curterm(cur_term);
    set_curterm(saved);
    return out;
}
