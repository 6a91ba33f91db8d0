// Print jobs on the printer device "LPT1": the job's bytes are kept until it
// is delivered, so that trying again after a fault sends all of it once
// more, to a freshly opened device or a new lp.
#include <cerrno>
#include <cstring>
#include <string>

#include "pc/pc.h"

namespace pc {

namespace {

std::string g_printer_job;   // every byte of the job now open

int printer_backend_open() {
    const Backend& b = backend();
    return b.printer_open ? b.printer_open() : ENOENT;
}

int printer_backend_write(std::string_view bytes) {
    const Backend& b = backend();
    return b.printer_write ? b.printer_write(bytes) : EIO;
}

// The backend's job ends undelivered.
void printer_backend_drop() {
    const Backend& b = backend();
    if (b.printer_cancel) b.printer_cancel();
    else if (b.printer_close) b.printer_close();
}

// The whole job from its start, on a fresh device or lp: 0 or an errno.
int printer_resend() {
    printer_backend_drop();
    const int error = printer_backend_open();
    return error != 0 ? error : printer_backend_write(g_printer_job);
}

// The printer prompt, answered Try again: the prompt leaves the screen
// before the job is sent again, which may take a while.
bool printer_try_again() {
    if (!critical_retry(kPrinterOffLine)) return false;
    present();
    return true;
}

}  // namespace

int printer_open() {
    g_printer_job.clear();
    return printer_backend_open();
}

int printer_write(std::string_view bytes) {
    g_printer_job.append(bytes);
    int error = printer_backend_write(bytes);
    // A job the user stopped is not asked about.
    while (error != 0 && error != ECANCELED && printer_try_again()) error = printer_resend();
    return error;
}

std::string printer_close() {
    const Backend& b = backend();
    std::string failure = b.printer_close ? b.printer_close() : std::string();
    while (!failure.empty() && printer_try_again()) {
        const int error = printer_resend();
        if (error == ECANCELED) {
            printer_backend_drop();
            failure.clear();
            break;
        }
        if (error != 0) failure = std::string("The printer device failed: ") + std::strerror(error);
        else failure = b.printer_close ? b.printer_close() : std::string();
    }
    // A resend that failed may have left a job open.
    if (!failure.empty()) printer_backend_drop();
    g_printer_job.clear();
    return failure;
}

void printer_cancel() {
    printer_backend_drop();
    g_printer_job.clear();
}

}  // namespace pc
