// Keeps the program's windows within the learner's reach, whatever the window manager or a
// desktop's "show desktop" does to them.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

class QWidget;

namespace qthost {

// - A window that blocks others takes no minimise and no rolling up to its title bar: minimised
//   or rolled up, the learner would face windows that take no input and no way back to it.
// - A window without a taskbar entry follows the windows that have one: it goes down with the
//   last of them and comes back with the first, and when none is shown or minimised (it is the
//   only window there is) it cannot stay minimised, nor hidden by a "show desktop" that leaves
//   windows unminimised off the screen.
// Windows the model itself minimises are left alone. Whatever transient hints the windows
// carry, the outcome is the same.
class WindowKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    WindowKeeper();
    ~WindowKeeper() override;

    bool eventFilter(QObject* watched, QEvent* e) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void keep();

    // The window manager changes windows one by one ("show desktop" minimises each in turn):
    // the windows are looked at once they have settled.
    QTimer settle_;
};

}  // namespace qthost
