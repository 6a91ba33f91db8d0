/* The floor for start-up: one 4000-byte frame written at once, then a wait. */
#include <signal.h>
#include <string.h>
#include <unistd.h>

int main(void) {
    char frame[4000];
    memset(frame, 'x', sizeof frame);
    for (size_t done = 0; done < sizeof frame;) {
        ssize_t n = write(STDOUT_FILENO, frame + done, sizeof frame - done);
        if (n <= 0) return 1;
        done += (size_t)n;
    }
    pause();
    return 0;
}
