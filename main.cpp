// The program on the desktop: the Qt host and the real services around the system's code.
#include <QApplication>
#include <cstdio>

#include "app/program.h"
#include "host/qt/bus_probe.h"
#include "host/qt/display_probe.h"
#include "host/qt/input_methods.h"
#include "host/qt/qt_host.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "platform/shell.h"

int main(int argc, char** argv) {
    // Without a display that answers the toolkit aborts with words about reinstalling; say what
    // is missing.
    const qthost::DisplayChoice display = qthost::chooseDisplay(argc, argv);
    if (!display.problem.empty()) {
        std::fprintf(stderr,
                     "quorvane: no X11 or Wayland display (%s): start it from a desktop session, with DISPLAY set "
                     "or under xvfb-run, or with QT_QPA_PLATFORM=offscreen for a headless run\n",
                     display.problem.c_str());
        return 1;
    }
    // The toolkit's input context and theme connect to the session bus as it starts.
    qthost::keepSessionBusOnlyIfItAnswers();
    const bool pick = !display.platform.empty();
    if (pick) qputenv("QT_QPA_PLATFORM", display.platform.c_str());
    QApplication app(argc, argv);
    if (pick) qunsetenv("QT_QPA_PLATFORM");  // not for the programs it starts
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
