/* Asks the window manager to add or remove a state of a window (_NET_WM_STATE_SHADED rolls it
 * up to its title bar), as a desktop's window menu or a pager does.
 * Usage: wm_state WINDOW add|remove STATE */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[2], "add") != 0 && strcmp(argv[2], "remove") != 0)) {
        fprintf(stderr, "usage: wm_state WINDOW add|remove STATE\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wm_state: no display\n");
        return 1;
    }
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = strcmp(argv[2], "add") == 0 ? 1 : 0;
    e.xclient.data.l[1] = (long)XInternAtom(d, argv[3], False);
    e.xclient.data.l[3] = 2; /* asked by a pager: the user's own wish */
    const Status sent =
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return sent ? 0 : 1;
}
