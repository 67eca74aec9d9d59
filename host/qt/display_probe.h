// Whether the display the toolkit is to open answers, asked before the toolkit starts: given
// one that does not, the toolkit aborts with words about reinstalling.
#pragma once

#include <string>

namespace qthost {

struct DisplayChoice {
    // Why no display can be opened ("DISPLAY=:9 does not answer"); empty when one answers, or
    // when the user chose a platform of another kind (offscreen, a VNC server...).
    std::string problem;
    // The platforms to start the toolkit on, for QT_QPA_PLATFORM while it starts; empty to
    // leave the choice as it is. An X display is preferred to Wayland: the program places and
    // docks its own windows, which only X11 allows.
    std::string platform;
};

// Reads DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR, QT_QPA_PLATFORM and a -platform argument.
DisplayChoice chooseDisplay(int argc, char** argv);

// Whether the X server of a display name answers (and lets this user in).
bool x11Answers(const std::string& display);
// Whether a Wayland compositor takes connections on a display name: a socket path, or a name
// in the runtime folder (empty: none).
bool waylandAnswers(const std::string& name, const std::string& runtimeDir);

}  // namespace qthost
