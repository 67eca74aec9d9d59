/*
 * Tests that the Qt host's message boxes and popup menus open without blocking the caller and hand
 * their answer back later. Each case begins a box or popup through the host and finds the widget
 * Qt made active. It drives that widget with clicks, an Esc key or mouse events sent straight to
 * it, then pumps input with waitForInput(0) and reads the result. messageBoxResult and popupResult
 * stay empty while nothing is chosen, and each answer can be read only once. hostWindowAt is
 * checked to cover the open menus and box and nothing else.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "tests/qt/qt_fixture.h"

using namespace qttest;

namespace {

// The host's box is whatever Qt holds as the active modal widget; this is null when nothing modal
// is open or the modal widget is not a QMessageBox.
QMessageBox* openBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text();
    // Sorted so the comparison does not depend on the order Qt lays the buttons out in.
    out.sort();
    return out;
}

// Returns the first button whose caption matches exactly, or null when none does.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text) return b;
    return nullptr;
}

// A popup of "打开" and "更多", the latter a submenu holding "关于".
std::vector<forms::PopupItem> openOrMore(int openId, int aboutId) {
    // Only the two leaf items get ids; the "更多" entry that holds the submenu keeps its default id.
    std::vector<forms::PopupItem> items(2);
    items[0].caption = "打开";
    items[0].id = openId;
    items[1].caption = "更多";
    items[1].children.resize(1);
    items[1].children[0].caption = "关于";
    items[1].children[0].id = aboutId;
    return items;
}

}  // namespace

// Each case picks buttons, default button and icon through flags, then answers by clicking a
// button or, when press is empty, by Esc, and expects the listed numeric result.
TEST_F(QtHostTest, MessageBoxesAnswerWithoutBlocking) {
    struct Case {
        int flags;
        QStringList buttons;
        QString defaultButton;
        QMessageBox::Icon icon;
        QString press;  // empty: Esc
        int result;
    } cases[] = {
        {forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2,
         {"否", "是"},
         "否",
         QMessageBox::Question,
         "是",
         6},
        {forms::mb::YesNo | forms::mb::Exclamation, {"否", "是"}, "是", QMessageBox::Warning, "", 7},
        {forms::mb::OkCancel | forms::mb::Critical, {"取消", "确定"}, "确定", QMessageBox::Critical, "", 2},
        {forms::mb::OkOnly | forms::mb::Information, {"确定"}, "确定", QMessageBox::Information, "", 1},
    };
    for (const auto& c : cases) {
        host.beginMessageBox({"第一行\r\n第二行", "提示", c.flags});
        QMessageBox* box = openBox();
        ASSERT_NE(box, nullptr) << c.flags;
        EXPECT_EQ(box->text(), QStringLiteral("第一行\n第二行"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        EXPECT_EQ(buttonTexts(box), c.buttons) << c.flags;
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text(), c.defaultButton) << c.flags;
        // No answer exists before any input, and none appears after a pumping pass, so the box
        // neither blocks nor answers by itself.
        EXPECT_FALSE(host.messageBoxResult());
        host.waitForInput(0);
        EXPECT_FALSE(host.messageBoxResult());

        if (c.press.isEmpty()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Esc is sent straight to the box rather than through the window system; the case's
            // result, such as 1 for the OK-only box, is what Esc must map to.
            QCoreApplication::sendEvent(box, &esc);
        } else {
            ASSERT_NE(buttonNamed(box, c.press), nullptr);
            buttonNamed(box, c.press)->click();
        }
        // One pass delivers the click or key, so the answer can be read right after.
        host.waitForInput(0);
        EXPECT_EQ(host.messageBoxResult(), c.result) << c.flags;
        EXPECT_FALSE(host.messageBoxResult()) << "an answer is given once";
        // A further pass lets the box close, so no modal widget is left to confuse the next case's
        // openBox.
        host.waitForInput(0);
        EXPECT_EQ(openBox(), nullptr);
    }
}

// A word wider than the box (a deep folder's path) wraps at any of its characters, and only
// such a word: the box stays on the screen with nothing of its text cut or lost.
TEST_F(QtHostTest, AMessageBoxWrapsAWordWiderThanItself) {
    // Two 1300-character path segments, far wider than any screen, so only a break inside the word
    // can fit the box.
    const std::string folder = "/srv/" + std::string(1300, 'k') + "/" + std::string(1300, 'd') + "/ksdata";
    const struct {
        const char* name;
        std::string prompt;
        bool breaks;
    } cases[] = {
        {"a deep folder", "记录文件夹“" + folder + "”不能写入，本次练习的记录不会保存。", true},
        {"words that fit", "The folder /srv/quorvane/ksdata cannot be written; 本次练习的记录不会保存。", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.beginMessageBox({c.prompt, "系统提示", forms::mb::OkOnly | forms::mb::Exclamation});
        QMessageBox* box = openBox();
        ASSERT_NE(box, nullptr);
        // Lets the box lay itself out, so the label's width and the frame geometry below are
        // final.
        QCoreApplication::processEvents();
        const QString shown = box->text();
        // Zero-width spaces (U+200B) are the break points; they appear only in the case that needs
        // them.
        EXPECT_EQ(shown.contains(QChar(0x200B)), c.breaks);
        // With the break points taken out, the shown text equals the prompt exactly, so wrapping
        // changed nothing else.
        EXPECT_EQ(QString(shown).remove(QChar(0x200B)), QString::fromStdString(c.prompt));
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // The label's width must reach its minimum size hint; a narrower label would clip the
        // text.
        EXPECT_LE(label->minimumSizeHint().width(), label->width()) << "the text is cut at the box's edge";
        EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());
        // Nowhere but inside the long word: the closing quote stays with it.
        EXPECT_FALSE(shown.contains(QString(QChar(0x200B)) + QStringLiteral("”")));
        // The OK-only box is answered by its single "确定" button; the next two passes deliver the
        // answer and close the box.
        buttonNamed(box, QStringLiteral("确定"))->click();
        host.waitForInput(0);
        EXPECT_EQ(host.messageBoxResult(), forms::mb::ResultOk);
        host.waitForInput(0);
    }
}

// rt.msgBox runs its own loop until answered; the test shows that a form timer keeps ticking
// inside that loop.
TEST_F(QtHostTest, RuntimeMessageBoxKeepsTimersRunning) {
    forms::Timer timer(&form, "Timer1");
    int ticks = 0;
    QString clicked;
    timer.Tick = [&] {
        // Answer from inside the model's own loop, after a few ticks behind the open box.
        if (++ticks == 3)
            if (QMessageBox* box = openBox()) buttonNamed(box, QStringLiteral("取消"))->click();
    };
    timer.setInterval(20);
    timer.setEnabled(true);
    form.show();
    // msgBox can only return once the timer has clicked, so getting Cancel back proves ticks were
    // delivered while it waited.
    EXPECT_EQ(rt.msgBox("继续吗？", forms::mb::OkCancel), forms::mb::ResultCancel);
    EXPECT_GE(ticks, 3);
}

TEST_F(QtHostTest, PopupMenusReportTheChosenItemOrDismissal) {
    std::vector<forms::PopupItem> items(4);
    // The "&O" mnemonic marker is expected to stay in the action's text as written.
    items[0].caption = "打开(&O)";
    items[0].id = 0;
    // A "-" caption becomes a separator action instead of an item.
    items[1].caption = "-";
    items[2].caption = "更多";
    items[2].children.resize(1);
    items[2].children[0].caption = "关于";
    items[2].children[0].id = 1;
    items[3].caption = "退出";
    items[3].enabled = false;
    items[3].checked = true;
    items[3].id = 2;

    host.beginPopup({items, {150 * kTpp, 100 * kTpp}});
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pos(), QPoint(150, 100));
    auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("打开(&O)"));
    EXPECT_TRUE(actions[1]->isSeparator());
    ASSERT_NE(actions[2]->menu(), nullptr);
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_TRUE(actions[3]->isChecked());
    // While the menu is open no choice has been made.
    EXPECT_FALSE(host.popupResult());

    // As on a real click: the menu hides first, then the item triggers.
    QAction* about = actions[2]->menu()->actions().at(0);
    menu->hide();
    about->trigger();
    host.waitForInput(0);
    // The chosen item's own id comes back, here 1 from the submenu's "关于", even though the menu
    // was hidden first.
    EXPECT_EQ(host.popupResult(), 1);
    // The answer is consumed by the first read.
    EXPECT_FALSE(host.popupResult());

    host.beginPopup({items, {0, 0}});
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->hide();
    host.waitForInput(0);
    // Hiding the menu without choosing anything reports -1.
    EXPECT_EQ(host.popupResult(), -1);
}

TEST_F(QtHostTest, PopupItemsAreChosenByTheLeftButtonOnly) {
    const std::vector<forms::PopupItem> items = openOrMore(7, 8);

    struct Case {
        bool submenu;
        int id;
    } cases[] = {{false, 7}, {true, 8}};
    for (const auto& c : cases) {
        host.beginPopup({items, {50 * kTpp, 40 * kTpp}});
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        if (c.submenu) {
            // A left press on the entry opens its submenu.
            QAction* more = menu->actions().at(1);
            QPoint entry = menu->actionGeometry(more).center();
            send(menu, QEvent::MouseMove, entry, Qt::NoButton, Qt::NoButton);
            // The move first sets the active entry; the left press on it then opens its submenu,
            // which becomes the menu the rest of the case acts on.
            send(menu, QEvent::MouseButtonPress, entry, Qt::LeftButton, Qt::LeftButton);
            menu = more->menu();
            ASSERT_TRUE(menu->isVisible());
        }
        QAction* item = menu->actions().at(0);
        QPoint at = menu->actionGeometry(item).center();
        send(menu, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        // Right and middle press/release pairs on the item must neither choose it nor close the
        // menu.
        for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
            send(menu, QEvent::MouseButtonPress, at, b, b);
            send(menu, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
            host.waitForInput(0);
            EXPECT_FALSE(host.popupResult()) << c.id << " button " << b;
            EXPECT_TRUE(menu->isVisible()) << c.id;
        }
        send(menu, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(menu, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        // Two passes are pumped after the left release before the result is read.
        host.waitForInput(0);
        host.waitForInput(0);
        EXPECT_EQ(host.popupResult(), c.id);
        // Choosing an item closes every popup, the submenu's parent included.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(QtHostTest, HostWindowsCoverThePointsUnderThem) {
    const std::vector<forms::PopupItem> items = openOrMore(0, 1);
    // Converts a pixel point to twips at the fixture's kTpp, the units hostWindowAt takes.
    auto twips = [](QPoint p) { return forms::Point{p.x() * kTpp, p.y() * kTpp}; };

    // With nothing open, no host window covers this point.
    EXPECT_FALSE(host.hostWindowAt({60 * kTpp, 50 * kTpp}));
    host.beginPopup({items, {50 * kTpp, 40 * kTpp}});
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QMenu* sub = menu->actions().at(1)->menu();
    sub->popup(menu->geometry().topRight() + QPoint(40, 0));
    EXPECT_TRUE(host.hostWindowAt(twips(menu->geometry().topLeft())));
    EXPECT_TRUE(host.hostWindowAt(twips(menu->geometry().center())));
    EXPECT_TRUE(host.hostWindowAt(twips(sub->geometry().center())));
    // One pixel up and left of the menu's corner lies outside it.
    EXPECT_FALSE(host.hostWindowAt(twips(menu->geometry().topLeft() - QPoint(1, 1))));
    EXPECT_FALSE(host.hostWindowAt(twips(menu->geometry().topRight() + QPoint(20, 0))));
    // Kept before hiding, so the same point can be checked once the menu is gone.
    QPoint menuCentre = menu->geometry().center();
    sub->hide();
    menu->hide();
    host.waitForInput(0);
    EXPECT_EQ(host.popupResult(), -1);
    EXPECT_FALSE(host.hostWindowAt(twips(menuCentre)));

    host.beginMessageBox({"提示", "", forms::mb::OkOnly});
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    // Frame geometry includes the window decoration, so the centre is covered and one pixel past
    // the bottom-right corner is not.
    QRect r = box->frameGeometry();
    EXPECT_TRUE(host.hostWindowAt(twips(r.center())));
    EXPECT_FALSE(host.hostWindowAt(twips(r.bottomRight() + QPoint(1, 1))));
    box->buttons().at(0)->click();
    host.waitForInput(0);
    EXPECT_EQ(host.messageBoxResult(), forms::mb::ResultOk);
    // Once answered, the box no longer covers its old centre.
    EXPECT_FALSE(host.hostWindowAt(twips(r.center())));
}
