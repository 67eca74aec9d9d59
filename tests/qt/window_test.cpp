#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <memory>
#include <vector>

#include "tests/qt/qt_fixture.h"

using namespace qttest;

namespace {

struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++hides;
        return false;
    }
};

}  // namespace

TEST_F(QtHostTest, TopmostChangesWithoutHidingTheWindow) {
    form.show();
    host.sync();
    QWidget* w = host.windowOf(form);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    HideCounter counter;
    w->installEventFilter(&counter);

    for (bool on : {true, false, true}) {
        form.setTopmost(on);
        host.sync();
        EXPECT_TRUE(w->isVisible()) << on;
        EXPECT_EQ(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), on);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(bool(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint), on);
    }
    EXPECT_EQ(counter.hides, 0);
    w->removeEventFilter(&counter);
}

TEST_F(QtHostTest, ModalFormsAreModalAboveTheFormActiveWhenShown) {
    form.show();
    host.sync();
    QWidget* owner = host.windowOf(form);
    ASSERT_NE(owner, nullptr);

    TestForm dialog(rt);
    forms::Timer timer(&dialog, "Timer1");
    bool seen = false;
    timer.Tick = [&] {
        timer.setEnabled(false);
        QWidget* w = host.windowOf(dialog);
        ASSERT_NE(w, nullptr);
        seen = true;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), owner->windowHandle());
        dialog.hide();
    };
    timer.setInterval(10);
    timer.setEnabled(true);
    dialog.show();  // a handler may show the form before it shows it modally
    dialog.show(true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Shown again without a modal loop, it is an ordinary window.
    dialog.show();
    host.sync();
    QWidget* w = host.windowOf(dialog);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_EQ(w->windowHandle()->transientParent(), nullptr);
}

// Whatever the window manager does with a dialog's hints, a window that blocks others does not
// stay minimised: neither a form shown modally nor a message box. A window that blocks
// nothing minimises as asked.
TEST_F(QtHostTest, WindowsThatBlockOthersComeBackWhenMinimised) {
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i) host.waitForInput(0);
    };
    form.show();
    host.sync();

    TestForm dialog(rt);
    dialog.setFormBorderStyle(1);
    forms::Timer timer(&dialog, "Timer1");
    int ticks = 0;
    bool restored = false;
    timer.Tick = [&] {
        QWidget* w = host.windowOf(dialog);
        ASSERT_NE(w, nullptr);
        if (++ticks == 1) w->setWindowState(Qt::WindowMinimized);
        if (ticks < 4) return;
        timer.setEnabled(false);
        restored = w->isVisible() && !w->isMinimized();
        dialog.hide();
    };
    timer.setInterval(20);
    timer.setEnabled(true);
    dialog.show(true);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(restored);

    host.beginMessageBox({"提示", "", forms::mb::OkOnly});
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isMinimized());
    box->buttons().front()->click();
    settle();
    EXPECT_EQ(host.messageBoxResult(), forms::mb::ResultOk);

    QWidget* plain = host.windowOf(form);
    plain->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_TRUE(plain->isMinimized());
}

// A window without a taskbar entry follows the windows that have one: minimised alone it comes
// back, it goes down with the last of them and comes back with the first; alone on the screen
// it cannot stay minimised. One the model minimises stays so.
TEST_F(QtHostTest, AWindowWithoutATaskbarEntryFollowsTheWindowsThatHaveOne) {
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i) host.waitForInput(0);
    };
    TestForm panel(rt);
    panel.setShowInTaskbar(false);
    form.show();
    panel.show();
    host.sync();
    QWidget* main = host.windowOf(form);
    QWidget* tool = host.windowOf(panel);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->windowType(), Qt::Tool);

    tool->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_FALSE(tool->isMinimized()) << "minimised while its owner is shown";

    main->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_TRUE(main->isMinimized());
    EXPECT_TRUE(tool->isMinimized()) << "left on the screen without its owner";
    main->setWindowState(Qt::WindowNoState);
    main->show();
    settle();
    EXPECT_FALSE(tool->isMinimized()) << "not back with its owner";
    EXPECT_TRUE(tool->isVisible());

    // The only window shown: nothing would bring it back.
    form.hide();
    settle();
    tool->setWindowState(Qt::WindowMinimized);
    settle();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(tool->isMinimized()) << "the only window stays minimised";

    panel.setWindowState(1);
    host.sync();
    settle();
    EXPECT_TRUE(tool->isMinimized()) << "the model's minimise is undone";
}

// The window manager shows a window's caption, and the program's title where it has none.
TEST_F(QtHostTest, AWindowWithoutACaptionShowsTheProgramsTitle) {
    rt.appTitle = "品牌练习系统——huitu模块";
    form.show();
    host.sync();
    QWidget* w = host.windowOf(form);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("品牌练习系统——huitu模块"));
    form.setCaption("自己的标题");
    host.sync();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("自己的标题"));
    form.setCaption("");
    host.sync();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("品牌练习系统——huitu模块"));
}

// A fixed single border is a dialog's, shown modal or not: a title and a close button, nothing
// to minimise or maximise, and a size that only the model changes.
TEST_F(QtHostTest, AFixedSingleBorderIsAFixedDialog) {
    form.show();
    host.sync();
    TestForm dialog(rt);
    dialog.setFormBorderStyle(1);
    dialog.setCaption("提示");
    const auto expectFixedDialog = [&](const char* when) {
        SCOPED_TRACE(when);
        QWidget* w = host.windowOf(dialog);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowCloseButtonHint, Qt::CustomizeWindowHint})
            EXPECT_TRUE(flags & hint) << hint;
        for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::FramelessWindowHint})
            EXPECT_FALSE(flags & hint) << hint;
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->flags(), flags);
        EXPECT_EQ(w->minimumSize(), host.clientRectPx(dialog).size());
        EXPECT_EQ(w->maximumSize(), host.clientRectPx(dialog).size());
        EXPECT_EQ(w->size(), host.clientRectPx(dialog).size());
    };

    dialog.show();
    host.sync();
    expectFixedDialog("shown");
    dialog.move(dialog.left(), dialog.top(), 260 * kTpp, 190 * kTpp);
    host.sync();
    expectFixedDialog("resized by the model");
    dialog.hide();

    forms::Timer timer(&dialog, "Timer1");
    bool seen = false;
    timer.Tick = [&] {
        timer.setEnabled(false);
        expectFixedDialog("shown modal");
        seen = true;
        dialog.hide();
    };
    timer.setInterval(10);
    timer.setEnabled(true);
    dialog.show(true);
    EXPECT_TRUE(seen);
}

TEST_F(QtHostTest, AMaximisedWindowIsMirroredInTheModel) {
    form.setFormBorderStyle(1);
    form.show();
    host.sync();
    QWidget* w = host.windowOf(form);
    ASSERT_NE(w, nullptr);
    QRect avail = w->screen()->availableGeometry();
    forms::Rect bounds = host.maximisedBounds(form);
    EXPECT_EQ(bounds.left, avail.x() * kTpp);
    EXPECT_EQ(bounds.width, avail.width() * kTpp);
    EXPECT_EQ(bounds.height, avail.height() * kTpp);

    form.setWindowState(2);
    host.sync();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isMaximized());
    // The platform's frame is not the one the model assumes; the model follows the real window
    // so that its client area, and so its hit testing, is exactly the window's.
    QRect real = w->geometry();
    EXPECT_EQ(host.clientRectPx(form), real);
    EXPECT_EQ(form.clientSize().width, real.width() * kTpp);
    EXPECT_EQ(form.clientSize().height, real.height() * kTpp);
    forms::HitResult corner = rt.hitTest({real.right() * kTpp, real.bottom() * kTpp});
    EXPECT_EQ(corner.form, &form);

    // Other changes to the form leave the window manager's geometry alone.
    form.setCaption("最大化");
    form.move(0, 0, 200 * kTpp, 150 * kTpp);
    host.sync();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->geometry(), real);
    EXPECT_EQ(host.clientRectPx(form), real);

    // Restored, it goes back to where the model last placed it.
    form.setWindowState(0);
    host.sync();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(form.width(), 200 * kTpp);
    EXPECT_EQ(w->geometry(), host.clientRectPx(form));
}

// Whichever side minimises a window or shows it again, the form's state follows: a form the
// desktop shows again takes input, and the program's own minimise still works after.
TEST_F(QtHostTest, TheFormsStateFollowsMinimisingByTheDesktop) {
    form.show();
    host.sync();
    QWidget* w = host.windowOf(form);
    ASSERT_NE(w, nullptr);
    const forms::Point inside{(100 + 10) * kTpp, (80 + 10) * kTpp};
    const auto desktop = [&](Qt::WindowStates state) {
        w->setWindowState(state);
        QCoreApplication::processEvents();
        host.sync();
    };

    form.setWindowState(1);  // the program's own minimise
    host.sync();
    ASSERT_TRUE(w->isMinimized());
    desktop(Qt::WindowNoState);  // a taskbar shows it again
    EXPECT_EQ(form.windowState(), 0);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(rt.hitTest(inside).form, &form);
    form.setWindowState(1);
    host.sync();
    EXPECT_TRUE(w->isMinimized());
    desktop(Qt::WindowNoState);

    desktop(Qt::WindowMinimized);  // the desktop's own minimise
    EXPECT_EQ(form.windowState(), 1);
    EXPECT_EQ(rt.hitTest(inside).form, nullptr);
    form.setWindowState(0);  // the program shows it again
    host.sync();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(rt.hitTest(inside).form, &form);

    // A maximised form minimised by the desktop comes back maximised, where it was.
    form.setWindowState(2);
    host.sync();
    QCoreApplication::processEvents();
    const forms::Rect maximised = form.rect();
    desktop(Qt::WindowMinimized | Qt::WindowMaximized);
    EXPECT_EQ(form.windowState(), 1);
    desktop(Qt::WindowMaximized);
    EXPECT_EQ(form.windowState(), 2);
    EXPECT_EQ(form.rect(), maximised);
    EXPECT_EQ(w->size(), host.clientRectPx(form).size());
}

// Every window has a fixed size, maximised ones the screen's; a maximise or a full screen the
// program did not ask for is undone.
TEST_F(QtHostTest, WindowsRefuseSizesTheProgramDidNotAsk) {
    form.show();
    host.sync();
    QWidget* w = host.windowOf(form);
    ASSERT_NE(w, nullptr);
    const QSize size = host.clientRectPx(form).size();
    EXPECT_EQ(w->minimumSize(), size);
    EXPECT_EQ(w->maximumSize(), size);
    for (Qt::WindowState asked : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(asked);
        w->setWindowState(asked);
        QCoreApplication::processEvents();
        host.sync();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowNoState);
        EXPECT_EQ(form.windowState(), 0);
        EXPECT_EQ(w->size(), size);
    }

    form.setWindowState(2);
    host.sync();
    QCoreApplication::processEvents();
    const QSize screen = host.clientRectPx(form).size();
    EXPECT_EQ(w->minimumSize(), screen);
    EXPECT_EQ(w->maximumSize(), screen);
    w->setWindowState(Qt::WindowFullScreen);
    QCoreApplication::processEvents();
    host.sync();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_FALSE(w->isFullScreen());
    EXPECT_EQ(form.windowState(), 2);
}

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

// A pointer tick moves a dozen lines and a shape; each move invalidates the form, and the
// window must still be painted once per tick, not once per move.
TEST_F(QtHostTest, ATickThatMovesManyControlsRepaintsOnce) {
    std::vector<std::unique_ptr<forms::Line>> lines;
    for (int i = 0; i < 14; ++i) lines.push_back(std::make_unique<forms::Line>(&form, "Line1", i));
    forms::Shape marker(&form, "Shape1");
    forms::Timer timer(&form, "Timer1");
    timer.setInterval(30);
    PaintCounter counter;
    std::vector<int> paintsAtTick;
    int step = 0;
    timer.Tick = [&] {
        paintsAtTick.push_back(counter.paints);
        ++step;
        for (int i = 0; i < 14; ++i)
            lines[static_cast<std::size_t>(i)]->setPoints(step * kTpp, i * kTpp, step * kTpp + 90, i * kTpp + 90);
        marker.moveTo(step * kTpp, 60 * kTpp);
        if (step == 5) timer.setEnabled(false);
    };
    form.show();
    host.sync();
    QWidget* w = host.windowOf(form);
    ASSERT_NE(w, nullptr);
    w->installEventFilter(&counter);
    timer.setEnabled(true);
    for (int i = 0; i < 100 && step < 5; ++i) rt.pump(50);
    for (int i = 0; i < 3; ++i) rt.pump(20);
    ASSERT_EQ(paintsAtTick.size(), 5u);
    // Before the first tick the window may still be painting its show.
    for (std::size_t t = 1; t < paintsAtTick.size(); ++t) EXPECT_EQ(paintsAtTick[t] - paintsAtTick[t - 1], 1) << t;
    EXPECT_EQ(counter.paints - paintsAtTick.back(), 1);
    w->removeEventFilter(&counter);
}

TEST_F(QtHostTest, WhereTheDesktopPlacesWindowsAToolWindowIsTheTransientOfTheProgramsWindow) {
    host.setWindowsStayPut(false);
    form.setShowInTaskbar(true);
    TestForm panel(rt);
    panel.setShowInTaskbar(false);
    // The panel is shown first, as a practice does.
    panel.show();
    form.show();
    host.sync();
    QWidget* main = host.windowOf(form);
    QWidget* tool = host.windowOf(panel);
    ASSERT_TRUE(main && tool);
    ASSERT_TRUE(main->windowHandle() && tool->windowHandle());
    EXPECT_EQ(tool->windowHandle()->transientParent(), main->windowHandle());
    EXPECT_EQ(main->windowHandle()->transientParent(), nullptr);
}

TEST(QtWindowSize, AFractionalScaleKeepsTheSkinsLastDevicePixel) {
    qthost::QtHost host;
    forms::Runtime rt{host};
    TestForm form{rt};
    struct Case {
        int twipsWide;
        qreal ratio;
        int logical;  // the window's width
    } cases[] = {
        {5550, 1.0, 370}, {5550, 1.5, 370}, {5550, 2.0, 370},
        {5545, 1.5, 370},  // 369.67 pixels: 554.5 device pixels, so 555
        {4995, 1.25, 334},  // 416.25 device pixels: 333 give 416, 334 give 418
        {5545, 1.0, 369}, {5545, 2.0, 369},  // whole scales stay as they are
    };
    for (const auto& c : cases) {
        form.move(0, 0, c.twipsWide, 3750);
        const QSize size = host.windowSize(form, c.ratio);
        EXPECT_EQ(size.width(), c.logical) << c.twipsWide << " at " << c.ratio;
        if (c.ratio != std::floor(c.ratio)) {
            EXPECT_GE(std::lround(size.width() * c.ratio), std::lround(std::ceil(c.twipsWide / 15.0 * c.ratio - 1e-6)));
        }
    }
}
