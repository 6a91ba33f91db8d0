// The printer device "LPT1" on Linux: a parallel or USB printer device when
// one is writable, else a pipe into the system's lp command. One open to
// close is one print job.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

// Devices are opened for appending, tried in order; then the command runs.
struct Printer_Places {
    std::vector<std::string> devices = {"/dev/usb/lp0", "/dev/lp0"};
    // The program (looked up on PATH unless it names a folder) and its
    // arguments; empty for none.
    std::vector<std::string> command = {"lp"};
    // How long the end of a job waits for lp while it takes nothing of what
    // is left in its pipe; once it has all, it is waited for as it runs.
    int lp_wait_ms = 5000;
    bool create = false;             // a device that is not there is made as a file
    int stall_ms = 5000;             // a printer that takes nothing this long has failed
};

// The environment setting that names the printer.
inline constexpr const char* Printer_Setting = "ZORBEL_PRINTER";
// Where the setting's value sends the output; null or empty: the defaults.
Printer_Places printer_places_for(const char* setting);

int printer_open_at(const Printer_Places& places);   // 0 or errno
int printer_open_default();                          // as ZORBEL_PRINTER says
// 0 or errno. Never blocks: it waits on the printer together with the
// terminal (whose bytes go to the keyboard's pending input) and the signal
// pipe, so a quit or a lost terminal ends the program. ETIMEDOUT when the
// printer took nothing for the stall time (a reader that takes bytes from
// a full pipe is taking them); ECANCELED when Esc was typed during a wait.
int printer_write_bytes(std::string_view bytes);
// Empty when the job went through, else one printable line saying why not.
// A program that reads the job is waited for while it keeps reading (the
// stall rule holds), and Esc then stops the job: ended, and empty returned.
// A program that has read it all is waited for until it ends or a key comes:
// the job counts as delivered, and the program is left to finish.
std::string printer_close_device();
// Ends the job without handing it over: lp's whole process group is killed
// before it sees the end of its input, so it submits nothing, and a file
// is cut back to where the job began.
void printer_cancel_device();
// The same for a program that ends now, in any state; async-signal-safe.
void printer_abandon_now();

}  // namespace pc::terminal
