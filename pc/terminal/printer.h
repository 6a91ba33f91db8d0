// The printer device "LPT1" on Linux: a parallel or USB printer device when
// one is writable, else a pipe into the system's lp command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

struct Printer_Places {
    std::vector<std::string> devices = {"/dev/usb/lp0", "/dev/lp0"};
    std::string command = "lp";      // looked up on PATH
};

bool printer_open_at(const Printer_Places& places);
bool printer_open_default();
int printer_write_bytes(std::string_view bytes);   // 0 or errno
void printer_close_device();

}  // namespace pc::terminal
