/* Asks for what a window manager or a desktop does to a window:
 *   close: the WM_DELETE_WINDOW message, as for a close box or Alt+F4 (the walks' X server
 *          mostly runs no window manager, and xdotool's windowclose destroys the window
 *          instead of asking);
 *   add|remove STATE: a change of the manager's state of the window, as a pager asks it
 *          (_NET_WM_STATE_SHADED rolls it up to its title bar);
 *   dock HEIGHT: a panel of that height along the top of the screen, which the manager keeps
 *          out of the work area, until the tool is ended (WINDOW is not used).
 * Usage: wm_request WINDOW close | wm_request WINDOW add|remove STATE | wm_request - dock HEIGHT */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const int closing = argc == 3 && strcmp(argv[2], "close") == 0;
    const int adding = argc == 4 && strcmp(argv[2], "add") == 0;
    const int docking = argc == 4 && strcmp(argv[2], "dock") == 0;
    if (!closing && !adding && !docking && !(argc == 4 && strcmp(argv[2], "remove") == 0)) {
        fprintf(stderr, "usage: wm_request WINDOW close | wm_request WINDOW add|remove STATE | wm_request - dock HEIGHT\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "wm_request: no display\n");
        return 1;
    }
    if (docking) {
        const long height = strtol(argv[3], NULL, 10);
        Window dock = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, (unsigned)DisplayWidth(d, DefaultScreen(d)),
                                          (unsigned)height, 0, 0, 0x336699);
        Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                        (unsigned char*)&type, 1);
        long strut[4] = {0, 0, height, 0}; /* left, right, top, bottom */
        XChangeProperty(d, dock, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                        (unsigned char*)strut, 4);
        XMapWindow(d, dock);
        XFlush(d);
        for (;;) pause();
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
