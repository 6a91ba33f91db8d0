/*
 * Inserts before a position counted from 1; below 1 means the front, past the end appends.
 */
#include <algorithm>

#include "fields/edit_field.h"

std::string& Insert_Text(std::string_view text, std::string& target, int position) {
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(position - 1, 0)),
                                                 target.size());
    target.insert(at, text);
    return target;
}
