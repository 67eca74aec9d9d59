/*
 * Decides, before the toolkit starts, whether a display it would open answers. chooseDisplay takes
 * the requested platforms from QT_QPA_PLATFORM, or from a -platform or --platform argument, which
 * overrides it. It narrows them to X11 and Wayland, then probes DISPLAY through xcb and the
 * Wayland compositor by a bare socket connect. The result is a platform list, a sentence naming
 * the unset or silent variables, or nothing when another kind of platform was asked for.
 */
#include "host/qt/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace qthost {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "xcb;wayland:option" as the toolkit reads it: names separated by ";", options after ":".
std::vector<std::string> platformNames(const std::string& list) {
    std::vector<std::string> names;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) names.emplace_back(entry);
        // Without a further ";" the last entry was just read, so rest is emptied to end the loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return names;
}

// "DISPLAY and WAYLAND_DISPLAY are unset", "DISPLAY=:9 does not answer, WAYLAND_DISPLAY is unset"...
std::string describe(const std::vector<std::pair<std::string, std::string>>& asked) {
    std::vector<std::string> unset, silent;
    for (const auto& [name, value] : asked) {
        if (value.empty())
            unset.push_back(name);
        else
            silent.push_back(name + "=" + value);
    }
    const auto sentence = [](const std::vector<std::string>& who, const char* one, const char* many) {
        // The caller asks about at most two variables and passes only non-empty lists, so who
        // holds one or two names here.
        return who.size() == 1 ? who[0] + " " + one : who[0] + " and " + who[1] + " " + many;
    };
    std::string out;
    // Example: DISPLAY=":9" silent and WAYLAND_DISPLAY unset gives "DISPLAY=:9 does not answer,
    // WAYLAND_DISPLAY is unset".
    if (!silent.empty()) out = sentence(silent, "does not answer", "do not answer");
    if (!unset.empty()) out += (out.empty() ? "" : ", ") + sentence(unset, "is unset", "are unset");
    return out;
}

}  // namespace

bool x11Answers(const std::string& display) {
    if (display.empty()) return false;
    // xcb says nothing of a refusal on its own; Xlib would print the server's reason.
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

bool waylandAnswers(const std::string& name, const std::string& runtimeDir) {
    if (name.empty()) return false;
    std::string path = name;
    if (name.front() != '/') {
        if (runtimeDir.empty()) return false;
        path = runtimeDir + "/" + name;
    }
    sockaddr_un address{};
    // sun_path must also hold the terminating NUL copied below, so a path of its full length
    // cannot be addressed.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Only whether something accepts is tested; nothing is sent before the socket is closed.
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

DisplayChoice chooseDisplay(int argc, char** argv) {
    std::string chosen = env("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) chosen = argv[i + 1];
    const std::string display = env("DISPLAY"), wayland = env("WAYLAND_DISPLAY");
    const std::string runtimeDir = env("XDG_RUNTIME_DIR");
    // A Wayland client handed its connection needs no name.
    const bool handedSocket = !env("WAYLAND_SOCKET").empty();

    DisplayChoice choice;
    bool x11 = true, way = true;
    if (!chosen.empty()) {
        x11 = way = false;
        for (const std::string& n : platformNames(chosen)) {
            if (n == "xcb")
                x11 = true;
            else if (n.starts_with("wayland"))
                way = true;
            else
                return choice;  // a platform of the user's that needs no display of ours
        }
        // Reached only when the chosen list held no names at all, as with ";" or ":x".
        if (!x11 && !way) return choice;
    }
    // Unnamed, the compositor is the runtime folder's first, when the user asked for Wayland.
    const std::string compositor = wayland.empty() && !chosen.empty() ? "wayland-0" : wayland;
    const bool x11Ok = x11 && x11Answers(display);
    const bool waylandOk = way && (handedSocket || waylandAnswers(compositor, runtimeDir));
    if (x11Ok || waylandOk) {
        // Example: X silent, Wayland answering, nothing chosen: the toolkit is started on
        // "wayland" alone.
        if (chosen.empty()) choice.platform = x11Ok ? "xcb;wayland" : "wayland";
        return choice;
    }
    std::vector<std::pair<std::string, std::string>> asked;
    if (x11) asked.emplace_back("DISPLAY", display);
    if (way) asked.emplace_back("WAYLAND_DISPLAY", wayland);
    choice.problem = describe(asked);
    return choice;
}

}  // namespace qthost
