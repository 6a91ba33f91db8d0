// The printer device "LPT1" on Linux: a parallel or USB printer device when
// one is writable, else a pipe into the system's lp command. One open to
// close is one print job.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

struct Printer_Places {
    std::vector<std::string> devices = {"/dev/usb/lp0", "/dev/lp0"};
    std::string command = "lp";      // looked up on PATH
    int lp_wait_ms = 5000;           // how long the end of a job waits for lp
};

int printer_open_at(const Printer_Places& places);   // 0 or errno
int printer_open_default();
int printer_write_bytes(std::string_view bytes);     // 0 or errno
// Empty when the job went through, else one printable line saying why not.
std::string printer_close_device();

}  // namespace pc::terminal
