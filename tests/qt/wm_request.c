/* Asks for what a window manager or a desktop does to a window:
 *   close: the WM_DELETE_WINDOW message, as for a close box or Alt+F4 (the walks' X server
 *          mostly runs no window manager, and xdotool's windowclose destroys the window
 *          instead of asking);
 *   add|remove STATE: a change of the manager's state of the window, as a pager asks it
 *          (_NET_WM_STATE_SHADED rolls it up to its title bar).
 * Usage: wm_request WINDOW close | wm_request WINDOW add|remove STATE */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    const int closing = argc == 3 && strcmp(argv[2], "close") == 0;
    const int adding = argc == 4 && strcmp(argv[2], "add") == 0;
    if (!closing && !adding && !(argc == 4 && strcmp(argv[2], "remove") == 0)) {
        fprintf(stderr, "usage: wm_request WINDOW close | wm_request WINDOW add|remove STATE\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wm_request: no display\n");
        return 1;
    }
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.format = 32;
    Status sent;
    if (closing) {
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    } else {
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.data.l[0] = adding;
        e.xclient.data.l[1] = (long)XInternAtom(d, argv[3], False);
        e.xclient.data.l[3] = 2; /* asked by a pager: the user's own wish */
        sent = XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XSync(d, False);
    XCloseDisplay(d);
    return sent ? 0 : 1;
}
