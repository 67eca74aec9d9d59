// The two windows that lay steps out differ in two rules: the simulated window clears a
// picture before loading the next one and notes every picture id it loads, the player keeps the
// picture it showed when the next one cannot be loaded and notes nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/demo/player_fixture.h"
#include "tests/support/picture_id.h"

namespace playertest {
namespace {

class StepLayoutRules : public PlayerTest {};

TEST_F(StepLayoutRules, APictureIsKeptOrClearedAndItsIdNotedByTheWindowsRules) {
    struct Case {
        const char* what;
        bool player;
        bool present;
    } cases[] = {{"simulated window, picture present", false, true},
                 {"simulated window, picture missing", false, false},
                 {"player, picture present", true, true},
                 {"player, picture missing", true, false}};
    folder.writePicture("100001", 40, 30);
    folder.writePicture("100002", 20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string next = c.present ? "100002" : "100009";
        // Step 1 shows a picture on the second image, step 2 another one on it.
        session({Rec("0001").image(2, 150, 250, "100001"), Rec("0001").image(2, 150, 250, next), Rec("9999")});
        forms::Image* image = &sim().Image2;
        if (c.player) image = &begin().Image2;
        const forms::PicturePtr first = image->picture();
        ASSERT_EQ(testsupport::pictureId(first), "100001");
        g().QuestionPictures[1][2] = "noted before";

        if (c.player) {
            y().PlayerStep = 2;
            y().setData();
        } else {
            g().CurrentStep = 2;
            sim().setData();
        }

        if (c.present) {
            EXPECT_EQ(testsupport::pictureId(image->picture()), "100002");
        } else if (c.player) {
            EXPECT_EQ(image->picture(), first);
        } else {
            EXPECT_FALSE(image->picture());
        }
        EXPECT_TRUE(image->visible());
        EXPECT_EQ(g().QuestionPictures[1][2], c.player ? "noted before" : next);
    }
}

}  // namespace
}  // namespace playertest
