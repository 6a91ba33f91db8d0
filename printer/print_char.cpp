// One character to the printer device, opening it on first use, and the end
// of a job.
#include <cerrno>
#include <cstring>
#include <string>

#include "pc/pc.h"
#include "printer/printer.h"
#include "screen/keyboard.h"
#include "screen/output.h"

std::int16_t Output_Handle = -1;
std::int16_t Print_Column = 1;

namespace {

// The pc keeps the real descriptor; the handle only says the device is open
// (5 is the first handle DOS gives a program).
constexpr std::int16_t Open_Handle = 5;

// The write that failed in this job and was not stopped at the printer
// prompt (an errno), reported at the job's end.
int g_print_write_error = 0;

void print_show_failure(const std::string& text) {
    Error_Message(text);
    Mouse_Wanted keys_only(false);   // a click is not the answer to a message
    Get_Key();
}

// Opens the device for binary writes. DOS would also be asked to take the
// bytes raw (device information, function 44h); a Linux device or pipe
// already does, so there is nothing to ask.
bool print_open_device() {
    const int error = pc::printer_open();
    if (error != 0) {
        print_show_failure("Failed to Open Output DEVICE " + std::string(Printer_Device) + ", " +
                           std::strerror(error));
        Print_Abort = 1;
        return false;
    }
    Output_Handle = Open_Handle;
    g_print_write_error = 0;
    return true;
}

}  // namespace

void Print_Char(std::uint8_t character) {
    Printing = 1;
    // Cleared on every way out: a fault after this character is not a
    // printing fault.
    struct Print_Done {
        ~Print_Done() { Printing = 0; }
    } done;
    if (Print_Abort) return;
    if (Output_Handle == -1 && !print_open_device()) return;
    const char byte = static_cast<char>(character);
    // A fault has been answered at the printer prompt by now. Stop Print
    // has set Print_Abort: the rest goes silently. Ignore error fails the
    // write: the job stops too, and its end says it did not print. Esc
    // while the printer was waited on stops it as Stop Print does.
    const int error = pc::printer_write(std::string_view(&byte, 1));
    if (error != 0) {
        if (!Print_Abort && error != ECANCELED) g_print_write_error = error;
        Print_Abort = 1;
    }
}

void End_Print_Job() {
    if (Output_Handle == -1) return;
    // Handing the job over can take the spooler a moment: a wait, so the
    // screen shows what is going on.
    pc::present();
    std::string failure;
    if (Print_Abort) {
        // What went to a spooler before the stop is not printed at all.
        pc::printer_cancel();
    } else {
        // A job that the spooler refuses at its end is a printer fault too:
        // the printer prompt answers it.
        Printing = 1;
        failure = pc::printer_close();
        Printing = 0;
        if (Print_Abort) failure.clear();   // Stop Print: silently
    }
    Output_Handle = -1;
    if (failure.empty() && g_print_write_error != 0)
        failure = "Failed to Write Output DEVICE " + std::string(Printer_Device) + ", " +
                  std::strerror(g_print_write_error);
    g_print_write_error = 0;
    if (!failure.empty()) print_show_failure(failure);
}

void Reset_Printer() {
    if (Output_Handle != -1) pc::printer_cancel();
    Output_Handle = -1;
    Print_Column = 1;
    g_print_write_error = 0;
}
