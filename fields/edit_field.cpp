#include "fields/edit_field.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/text.h"
#include "screen/timing.h"

namespace {

// The field window and cursor during one call. X runs from F to L; S is the
// index of the value character shown in column F.
struct Edit_Window {
    int F = 1, R = 1;
    int W = 1;
    int L = 1, V = 1;
    bool scrolls = false;
    int X = 1, S = 0;
    int first_key = 1;
    bool ended = false;

    int index() const { return X - F + S; }
};

bool edit_option(std::uint8_t bit) { return (Field_Options & bit) != 0; }

int edit_length(const std::string& value) { return static_cast<int>(value.size()); }

void edit_draw(const Edit_Window& w, const std::string& value, int from, std::uint8_t attribute) {
    std::string_view shown(value);
    shown.remove_prefix(std::min<std::size_t>(static_cast<std::size_t>(from), shown.size()));
    Put_Text(w.F, w.R, attribute, Left_Justify(shown, w.V));
}

// The allowed characters as a refusal shows them: at most 50, a long list
// ending in "...".
std::string edit_allowed_shown(std::string_view allowed) {
    std::string shown = Left_Justify(allowed, 50);
    if (Is_Blank(shown[49]))
        Trim_Right(shown);
    else
        shown.replace(47, 3, "...");
    return shown;
}

// On the message line itself a refusal can only beep.
void edit_refuse(const Edit_Window& w, const std::string& message) {
    if (w.R == 25 && !Setup_Generation())
        Beep_Low();
    else
        Error_Message(message);
}

bool edit_is_character(int k) {
    return k > 0 && k <= 255 && k != Key_Enter && k != Key_Esc &&
           (k != Key_Tab || edit_option(Raw));
}

void edit_character(Edit_Window& w, std::string_view allowed, std::string& value) {
    int k = Last_Key;
    const std::string typed(1, static_cast<char>(k));
    if (!allowed.empty() && allowed.find(typed[0]) == std::string_view::npos) {
        edit_refuse(w, "Bad entry '" + typed + "', only '" + edit_allowed_shown(allowed) +
                           "' allowed.");
        return;
    }
    if ((k < 32 || k > 126) && !edit_option(Raw) && allowed.empty()) {
        edit_refuse(w, "Bad entry '" + typed + "', only printable set allowed.");
        // A refused control key does not use up the first-key state.
        if (w.first_key == 1 && !Setup_Generation()) w.first_key = 2;
        return;
    }
    if (w.first_key != 0 && edit_option(Clear_First)) {
        value.clear();
        w.S = 0;
    }
    if (edit_option(Upper_Case) && k >= 'a' && k <= 'z') {
        k -= 'a' - 'A';
        Last_Key = static_cast<std::int16_t>(k);
    }
    const int i = w.index();
    Overwrite_Text(std::string(1, static_cast<char>(k)), value, i + 1);
    if (edit_option(Auto_Exit) && i + 1 >= w.W) {
        w.ended = true;
        Last_Key = Key_Enter;
    }
    if (w.X - w.F + 1 < w.V)
        ++w.X;
    else if (i + 1 < w.W)
        ++w.S;
}

// End stands on the last character of a full field, else just behind the
// value; the window scrolls only as far as needed to show that place.
void edit_end_key(Edit_Window& w, std::string& value) {
    Trim_Right(value);
    const int n = edit_length(value);
    const int target = n < w.W ? n : w.W - 1;
    w.X = w.F + target;
    w.S = 0;
    if (w.X > w.L) {
        w.S = w.X - w.L;
        w.X = w.L;
    }
}

void edit_backspace(Edit_Window& w, std::string& value) {
    const int n = edit_length(value);
    const int i = w.index();
    const bool at_start = w.X == w.F;
    if (at_start && Setup_Generation()) return;
    if (w.W == 1 || (n == w.W && i == w.W - 1)) {
        // On the last place of a full field the character under the cursor goes.
        if (i < n) value.resize(static_cast<std::size_t>(i));
    } else if (!at_start) {
        Delete_Chars(value, i, 1);
        --w.X;
    } else if (w.S > 0) {
        Delete_Chars(value, w.S, 1);
        --w.S;
    }
}

void edit_key(Edit_Window& w, std::string_view allowed, std::string& value) {
    const int n = edit_length(value);
    const int i = w.index();
    switch (Last_Key) {
    case Key_Left:
        if (w.S > 0 && w.X == w.F) --w.S;
        if (w.X > w.F) --w.X;
        return;
    case Key_Right:
        if (w.X == w.L && w.scrolls && w.S + w.V < w.W && w.S < n) ++w.S;
        if (w.X < w.L) ++w.X;
        return;
    case Key_Home:
        w.X = w.F;
        w.S = 0;
        return;
    case Key_End:
        edit_end_key(w, value);
        return;
    case Key_Ins:
        if (n < w.W) {
            if (!edit_option(Raw)) Trim_Right(value);
            Insert_Text(" ", value, i + 1);
        }
        return;
    case Key_Del:
        if (n > i) Delete_Chars(value, i + 1, 1);
        return;
    case Key_Backspace:
        edit_backspace(w, value);
        return;
    case Key_Ctrl_Backspace:
        value.clear();
        w.X = w.F;
        w.S = 0;
        return;
    default:
        break;
    }
    if (edit_is_character(Last_Key))
        edit_character(w, allowed, value);
    else
        w.ended = true;
}

// A hook may edit the value, but not make it longer than the field allows.
bool edit_call_hook(const Edit_Window& w, std::string& value, std::size_t limit) {
    if (Edit_Field_Hook == nullptr) return true;
    const bool act =
        Edit_Field_Hook(value, &Field_Read_Key, static_cast<std::int16_t>(w.X - w.F)) != 0;
    if (value.size() > limit) value.resize(limit);
    return act;
}

}  // namespace

int Field_Last_Column(int column) {
    int last = 80;
    if (!Setup_Generation() && Field_Right_Margin != 0)
        last = std::min<int>(Field_Right_Margin, last);
    return std::max(last, column);
}

void Edit_Field(int width, std::string_view allowed, std::string& value) {
    // The text ends at its terminator; nothing behind it survives the edit.
    value.resize(std::strlen(value.c_str()));
    const bool setup = Setup_Generation();

    Edit_Window w;
    w.F = Cursor_Column();
    w.R = Cursor_Row();
    // A field specification without a width still edits one character.
    w.W = std::max(width, 1);
    const std::size_t limit = std::max(value.size(), static_cast<std::size_t>(w.W));
    w.L = w.F + w.W - 1;
    w.V = w.W;
    const int last = Field_Last_Column(w.F);
    if (w.L > last) {
        w.L = last;
        w.V = last - w.F + 1;
        w.scrolls = true;
    }
    w.X = w.F;
    edit_draw(w, value, 0, Colour_Set.Reverse);
    // A field that stores Ctrl+L gets it as a key rather than a redraw.
    std::optional<Form_Feed_Wanted> form_feed;
    if (edit_option(Raw) || allowed.find('\f') != std::string_view::npos) form_feed.emplace();

    while (!w.ended) {
        if (!edit_option(Raw)) Trim_Right(value);
        if (setup || Field_Read_Key != 0) Get_Key();
        // An error message stays up until the next key.
        if (setup || w.R != 25) Show_Message("");
        if (setup || edit_call_hook(w, value, limit)) {
            edit_key(w, allowed, value);
            if (!w.ended) {
                if (!edit_option(Raw)) Trim_Right(value);
                edit_draw(w, value, w.S, Colour_Set.Reverse);
                Set_Cursor(w.X, w.R);
            }
        }
        if (setup)
            w.first_key = 0;
        else if (w.first_key != 0)
            --w.first_key;
    }
    edit_draw(w, value, 0, Colour_Set.VidHigh);
}
