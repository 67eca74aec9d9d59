// The program on the desktop: the Qt host and the real services around the system's code.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "host/qt/bus_probe.h"
#include "host/qt/input_methods.h"
#include "host/qt/qt_host.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/shell.h"

namespace {

// Without a display the toolkit aborts with words about reinstalling; say what is missing.
bool displayChosen(int argc, char** argv) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayChosen(argc, argv)) {
        std::fputs("quorvane: no X11 or Wayland display (DISPLAY and WAYLAND_DISPLAY are unset): start it from a "
                   "desktop session, with DISPLAY set or under xvfb-run, or with QT_QPA_PLATFORM=offscreen for a "
                   "headless run\n",
                   stderr);
        return 1;
    }
    // The toolkit's input context and theme connect to the session bus as it starts.
    qthost::keepSessionBusOnlyIfItAnswers();
    // The program places and docks its own windows, which only X11 allows: an X display
    // (XWayland on a Wayland desktop) is preferred to Wayland, unless the user chose.
    const bool pickX11 = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY");
    if (pickX11) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    if (pickX11) qunsetenv("QT_QPA_PLATFORM");  // not for the programs it starts
    qthost::QtHost host;
    platform::CurlHttpClient http;
    platform::SystemShell shell;
    platform::SettingsStore settings(platform::defaultSettingsPath());
    qthost::InputMethods keyboard;

    qz::Services services;
    services.host = &host;
    services.http = &http;
    services.shell = &shell;
    services.settings = &settings;
    services.keyboard = &keyboard;
    services.programFolder = platform::programFolder();
    host.setProgramFolder(services.programFolder);

    qz::Program program(services);
    program.run();
    return 0;
}
