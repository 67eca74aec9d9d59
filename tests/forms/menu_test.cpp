// Menu arrays loaded at run time under a parent menu, and what a popup offers.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/forms/form_fixture.h"
#include "tests/support/popup_captions.h"

namespace formstest {
namespace {

using testsupport::captionsOf;

// Collects the captions of the items directly under m, in the parent's order, so a test can
// compare the whole layout as one vector.
Names captionsOf(const forms::MenuItem& m) {
    Names out;
    for (const auto* it : m.items) out.push_back(it->caption);
    return out;
}

// A parent menu as a window designs it: a fixed item, the array's element 0, a fixed item.
struct ArrayUnderParent {
    // Element 0 is loaded while the parent holds only first, and last is pushed after it, so every
    // case starts from first, m0, last.
    ArrayUnderParent() {
        first.caption = "first";
        last.caption = "last";
        parent.items.push_back(&first);
        load(0);
        parent.items.push_back(&last);
    }
    // Each loaded element is captioned "m" plus its index; load(3) gives "m3", so expected lists
    // name elements by index and not by position.
    void load(int k) { arr.load(k).caption = "m" + std::to_string(k); }
    // "+3" loads element 3, "-3" unloads it.
    void run(const std::string& ops) {
        std::istringstream in(ops);
        std::string op;
        while (in >> op) {
            // The index is everything after the sign, so "+12" loads 12. Any step not starting
            // with '+' unloads.
            int k = std::stoi(op.substr(1));
            if (op[0] == '+') load(k);
            else arr.unload(k);
        }
    }
    // parent is declared before arr, which keeps its address, so parent is built first and
    // destroyed after arr.
    forms::MenuItem parent{"mnuPopup"};
    forms::MenuItem first{"mnuFirst"};
    forms::MenuItem last{"mnuLast"};
    forms::MenuArray arr{"mnuItem", &parent};
};

struct OrderCase {
    const char* what;
    const char* ops;
    Names expected;
};

class MenuArrayOrder : public ::testing::TestWithParam<OrderCase> {};

// Each case replays its ops on a fresh parent and compares the full caption list, which checks
// both which elements are present and where they sit.
TEST_P(MenuArrayOrder, PlacedInParentByIndex) {
    ArrayUnderParent m;
    m.run(GetParam().ops);
    EXPECT_EQ(captionsOf(m.parent), GetParam().expected);
}

// Worked case "+1 +5 +3": 1 goes after 0, 5 after 1, and 3 after 1, the highest loaded index below
// it, giving m0 m1 m3 m5. In "+4 -0 +2" nothing below 2 is loaded, so 2 goes before 4. In "-0 +2"
// the array is empty and 2 lands after last.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuArrayOrder,
    ::testing::Values(
        OrderCase{"design_time_element_only", "", {"first", "m0", "last"}},
        OrderCase{"loaded_in_order", "+1 +2 +3", {"first", "m0", "m1", "m2", "m3", "last"}},
        OrderCase{"loaded_out_of_order", "+3 +1 +2", {"first", "m0", "m1", "m2", "m3", "last"}},
        OrderCase{"gap_goes_after_highest_below", "+1 +5 +3", {"first", "m0", "m1", "m3", "m5", "last"}},
        OrderCase{"none_below_goes_before_lowest", "+4 -0 +2", {"first", "m2", "m4", "last"}},
        OrderCase{"empty_array_appends_to_parent", "-0 +2", {"first", "last", "m2"}},
        OrderCase{"unload_leaves_the_parent", "+1 +2 +3 -2 -0", {"first", "m1", "m3", "last"}},
        OrderCase{"reload_returns_to_its_place", "+1 +2 +3 -2 +2", {"first", "m0", "m1", "m2", "m3", "last"}},
        OrderCase{"unload_of_missing_is_a_no_op", "-7", {"first", "m0", "last"}}),
    CaseName());

// The array lives in an inner scope so its destructor runs before the last check; keep, which is
// not the array's, must stay.
TEST(MenuArrayParent, DestroyingTheArrayTakesItsElementsOutOfTheParent) {
    forms::MenuItem parent{"mnuPopup"};
    forms::MenuItem keep{"mnuKeep"};
    parent.items.push_back(&keep);
    {
        forms::MenuArray arr{"mnuItem", &parent};
        arr.load(0);
        arr.load(1);
        // keep plus elements 0 and 1.
        EXPECT_EQ(parent.items.size(), 3u);
    }
    EXPECT_EQ(parent.items, (std::vector<forms::MenuItem*>{&keep}));
}

class MenuPopup : public FormsTest {
protected:
    // Shows the popup from a right click on the label, choosing `choice`.
    void popupFrom(forms::MenuItem& root, const std::string& choice) {
        MainForm& f = shownMain();
        // The popup opens from the label's MouseUp. The host is told which caption to pick before
        // the click that opens it.
        f.on["lbl.MouseUp"] = [&f, &root] { f.popupMenu(root); };
        host.choosePopup(choice);
        host.click(f.lbl, forms::buttons::Right);
        host.runUntilIdle();
    }
};

TEST_F(MenuPopup, ARequestBuiltAfterLoadsAndUnloadsShowsTheLivingElements) {
    ArrayUnderParent m;
    // Records the index passed to Click. Choosing "m3" must arrive as index 3, not as its menu
    // position 2 among first, m1, m3, last.
    m.arr.onClick = [this](int k) { rec.add("mnuItem.Click " + std::to_string(k)); };
    // Leaves elements 1 and 3 loaded, since 2 and 0 are unloaded after loading.
    m.run("+1 +2 +3 -2 -0");
    popupFrom(m.parent, "m3");
    ASSERT_EQ(host.popups.size(), 1u);
    EXPECT_EQ(captionsOf(host.popups[0].items), (Names{"first", "m1", "m3", "last"}));
    EXPECT_EQ(rec.count("mnuItem.Click 3"), 1);
}

TEST_F(MenuPopup, ASubmenuWithEveryItemHiddenIsNotOffered) {
    forms::MenuItem root{"mnuPopup"};
    forms::MenuItem hiddenSub{"mnuHiddenSub"}, shownSub{"mnuShownSub"}, leaf{"mnuLeaf"};
    hiddenSub.caption = "hiddenSub";
    shownSub.caption = "shownSub";
    leaf.caption = "leaf";
    forms::MenuArray hiddenKids{"mnuA", &hiddenSub}, shownKids{"mnuB", &shownSub};
    for (int k = 0; k < 2; ++k) {
        // Both children of hiddenSub are hidden. shownKids loses element 0 below, so only b1 stays
        // visible under shownSub.
        hiddenKids.load(k).visible = false;
        shownKids.load(k).caption = "b" + std::to_string(k);
    }
    shownKids(0).visible = false;
    shownKids.onClick = [this](int k) { rec.add("mnuB.Click " + std::to_string(k)); };
    root.items = {&hiddenSub, &shownSub, &leaf};
    popupFrom(root, "b1");
    ASSERT_EQ(host.popups.size(), 1u);
    const auto& items = host.popups[0].items;
    EXPECT_EQ(captionsOf(items), (Names{"shownSub", "leaf"}));
    EXPECT_EQ(captionsOf(items[0].children), (Names{"b1"}));
    // In the request a submenu has id -1, while a choosable item has an id of 0 or more.
    EXPECT_EQ(items[0].id, -1);
    EXPECT_GE(items[1].id, 0);
    EXPECT_EQ(rec.count("mnuB.Click 1"), 1);
}

}  // namespace
}  // namespace formstest
