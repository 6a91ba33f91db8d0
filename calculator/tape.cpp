// The tape's lines: written, appended, released.
#include "calculator/tape.h"

#include <cstring>
#include <new>
#include <string>

#include "calculator/number_text.h"

Tape_Line* Tape_View = nullptr;

namespace {

void tape_release_oldest(Tape& tape) {
    Tape_Line* oldest = tape.First_Line;
    tape.First_Line = oldest->Next;
    tape.First_Line->Previous = nullptr;
    if (Tape_View == oldest) Tape_View = tape.First_Line;
    delete oldest;
    --tape.Line_Count;
}

// A new blank writing line behind the old one. Room is made by letting the
// oldest lines go, at the limit or when memory runs out; false when even
// that gave none.
bool tape_append(Tape& tape) {
    if (tape.Line_Count >= Tape_Line_Limit) tape_release_oldest(tape);
    Tape_Line* line = new (std::nothrow) Tape_Line;
    while (!line && tape.Line_Count > 1) {
        tape_release_oldest(tape);
        line = new (std::nothrow) Tape_Line;
    }
    if (!line) return false;
    line->Next = nullptr;
    line->Previous = tape.Writing_Line;
    std::memset(line->Text, ' ', Tape_Text_Width);
    line->Text[Tape_Text_Width] = '\0';
    tape.Writing_Line->Next = line;
    tape.Writing_Line = line;
    ++tape.Line_Count;
    return true;
}

}  // namespace

Tape::~Tape() { Release_Tape(*this); }

bool Start_Tape(Tape& tape) {
    Release_Tape(tape);
    Tape_Line* line = new (std::nothrow) Tape_Line;
    if (!line) return false;
    line->Next = line->Previous = nullptr;
    line->Text[0] = '\0';   // empty while the tape has never been written
    tape.First_Line = tape.Writing_Line = line;
    tape.Line_Count = 1;
    return true;
}

void Release_Tape(Tape& tape) {
    for (Tape_Line* line = tape.First_Line; line;) {
        Tape_Line* next = line->Next;
        if (Tape_View == line) Tape_View = nullptr;
        delete line;
        line = next;
    }
    tape.First_Line = tape.Writing_Line = nullptr;
    tape.Line_Count = 0;
}

void Add_Tape_Line(Tape& tape, Calculator_Number value, std::int16_t decimals, std::string_view mark,
                   int extra_lines) {
    std::string text;
    std::string shown_mark(mark.substr(0, 2));
    shown_mark.resize(2, ' ');
    if (!Number_Text(value, decimals, text)) shown_mark[0] = 'E';
    text += ' ' + shown_mark;
    std::memcpy(tape.Writing_Line->Text, text.data(), Tape_Text_Width);
    tape.Writing_Line->Text[Tape_Text_Width] = '\0';
    for (int i = 0; i <= extra_lines; ++i) {
        if (!tape_append(tape)) {
            // No room at all: this entry is lost from the tape.
            std::memset(tape.Writing_Line->Text, ' ', Tape_Text_Width);
            break;
        }
        Show_Tape(tape.Writing_Line);
    }
    Tape_View = tape.Writing_Line;
}
