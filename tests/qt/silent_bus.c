/* A session bus that takes connections and never answers: silent says nothing at all, greet
 * accepts the authentication and then says nothing more. Every connection stays open.
 * Usage: silent_bus PATH silent|greet */
#include <poll.h>
#include <stdio.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#define MAX_CLIENTS 64

int main(int argc, char** argv) {
    if (argc != 3 || (strcmp(argv[2], "silent") != 0 && strcmp(argv[2], "greet") != 0)) {
        fprintf(stderr, "usage: silent_bus PATH silent|greet\n");
        return 2;
    }
    /* Gone with the walk that started it. */
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int greet = strcmp(argv[2], "greet") == 0;
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un un = {0};
    un.sun_family = AF_UNIX;
    snprintf(un.sun_path, sizeof un.sun_path, "%s", argv[1]);
    unlink(argv[1]);
    if (listener < 0 || bind(listener, (struct sockaddr*)&un, sizeof un) != 0 || listen(listener, 16) != 0) {
        perror("silent_bus");
        return 1;
    }
    struct pollfd fds[MAX_CLIENTS + 1];
    int greeted[MAX_CLIENTS + 1] = {0};
    int count = 1;
    fds[0].fd = listener;
    fds[0].events = POLLIN;
    for (;;) {
        if (poll(fds, (nfds_t)count, -1) < 0) continue;
        if ((fds[0].revents & POLLIN) && count <= MAX_CLIENTS) {
            const int fd = accept(listener, NULL, NULL);
            if (fd >= 0) {
                fds[count].fd = fd;
                fds[count].events = POLLIN;
                greeted[count] = 0;
                ++count;
            }
        }
        for (int i = 1; i < count; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[512];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                fds[i].events = 0; /* closed by the client: kept, never read again */
                continue;
            }
            if (greet && !greeted[i] && memchr(buf, '\n', (size_t)n)) {
                static const char ok[] = "OK 0123456789abcdef0123456789abcdef\r\n";
                greeted[i] = 1;
                if (write(fds[i].fd, ok, sizeof ok - 1) < 0) fds[i].events = 0;
            }
        }
    }
}
