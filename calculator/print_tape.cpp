// P: the whole tape, framed, on the printer, as one print job.
#include <string>

#include "calculator/tape.h"
#include "printer/printer.h"
#include "screen/keyboard.h"
#include "screen/output.h"

void Print_Tape(const Tape& tape) {
    // A key that dismissed a printer message is not a calculator key.
    const std::int16_t key = Last_Key;
    const std::string border = "+" + std::string(22, '-') + "+";
    Show_Message("Now printing the calculator's tape");
    Print_At_Column(0, 0, "");
    Print_At_Column(1, 1, border);
    for (const Tape_Line* line = tape.First_Line; line && line != tape.Writing_Line; line = line->Next) {
        Print_At_Column(1, 0, "|");
        Print_At_Column(2, 0, line->Text);
        Print_At_Column(24, 1, "|");
    }
    Print_At_Column(1, 1, border);
    // The spooler prints a job only when its input ends.
    End_Print_Job();
    Show_Message("");
    Last_Key = key;
}
