// A printer that takes its job slowly: standard input at RATE bytes a
// second, a tenth of it every 100 ms, appended to FILE until the input
// ends.
//   slow_reader RATE FILE
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const long rate = std::atol(argv[1]);
    const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (rate <= 0 || out < 0) return 2;
    std::vector<char> buffer(static_cast<std::size_t>(std::max(1L, rate / 10)));
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n == 0) return 0;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 1;
        for (ssize_t done = 0; done < n;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (put < 0 && errno != EINTR) return 1;
            if (put > 0) done += put;
        }
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
    }
}
