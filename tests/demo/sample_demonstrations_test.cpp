// Every question of the sample's units demonstrated on the virtual clock, from the middle of
// a practice: the player lays the question's run out in order to its end, its hint seen whole
// on the way, and the session comes back exactly as it was, with no file touched and nothing
// reported.
#include <filesystem>
#include <map>

#include "platform/textfile.h"
#include "simwindow/step_record.h"
#include "tests/demo/player_fixture.h"
#include "tests/support/hint_seen.h"
#include "tests/support/laid_out_record.h"
#include "tests/support/temp_dir.h"

namespace playertest {
namespace {

// Maps every regular file under the folder, at any depth, to its bytes. A missing folder gives an
// empty map, so before and after compare equal if it is never created.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().string()] = testsupport::readFileBytes(e.path().string());
    return files;
}

TEST_F(PlayerTest, EverySampleQuestionIsDemonstratedToItsEndAndHandsBack) {
    // Every set 20 to 39 whose steps file exists is demonstrated; missing sets are skipped.
    folder.installSampleBank();
    int demonstrated = 0;
    for (int set = 20; set <= 39; ++set) {
        const std::string steps = folder.dataFile("2888" + std::to_string(set) + ".mxy");
        if (!std::filesystem::exists(steps)) continue;
        const std::vector<std::string> lines = platform::readLines(steps);
        std::vector<long> firsts;
        for (long n = 1, first = 1; n <= static_cast<long>(lines.size()); ++n)
            if (qz::steps::stepCode(lines[static_cast<std::size_t>(n - 1)]) == "9999") {
                firsts.push_back(first);
                first = n + 1;
            }
        // A fresh harness per set at 15 twips per pixel, so each set starts from its own shared
        // state.
        h = std::make_unique<ProgramHarness>(folder, 15);
        qz::Shared& s = g();
        h->p().computeScale();
        s.DataDir = folder.dataDir();
        s.ProgramFolder = folder.path();
        s.ModuleName = "XYmodule";
        s.ListMode = 5;
        s.StepsFilePath = steps;
        s.TextsFilePath = folder.dataFile("288890.mxy");
        // Each set's question file is numbered 50 above its steps file.
        s.QuestionFilePath = folder.dataFile("2888" + std::to_string(set + 50) + ".mxy");
        s.QuestionCount = static_cast<std::int16_t>(firsts.size());
        s.InteractionMode = 2;
        for (std::size_t q = 0; q < firsts.size(); ++q) {
            // Question numbers are 1-based, and every question starts at step 1.
            s.FirstStepLine[q + 1] = static_cast<std::int32_t>(firsts[q]);
            s.ResumeStep[q + 1] = 1;
        }
        for (std::size_t q = 1; q <= firsts.size(); ++q) {
            SCOPED_TRACE("set " + std::to_string(set) + " question " + std::to_string(q));
            s.CurrentQuestion = static_cast<std::int16_t>(q);
            // The simulated window and the practice window are shown once per set, before its
            // first question.
            if (q == 1) {
                sim().show();
                tm().show();
            }
            // Loads the question, then lets 300 ms of virtual time settle it.
            tm().DqExam();
            run(300);
            // Every second question from the middle, where it has a second step.
            if (q % 2 == 0 && qz::steps::stepCode(lines[static_cast<std::size_t>(firsts[q - 1] - 1)]) != "9999") {
                s.CurrentStep = 2;
                s.ResumeStep[q] = 2;
                sim().setData();
                run(300);
            }
            // Step, resume step, state, pictures and the laid-out record are taken before the
            // demonstration and must all come back unchanged.
            const auto state = std::make_tuple(s.CurrentStep, s.ResumeStep[q], s.QuestionState[q],
                                               s.QuestionPictures[q], testsupport::laidOutRecord(sim()));
            const auto data = snapshot(folder.dataDir());
            const auto records = snapshot(folder.ksdata());

            // `begin` opens the player from the current practice state.
            qz::frmYanShi& y = begin();
            long lastStep = 0;
            bool inOrder = true;
            for (int ms = 0; ms < 60000 && player(); ms += 100) {
                if (y.PlayerStep < lastStep) inOrder = false;
                lastStep = y.PlayerStep;
                if (y.record() != lines[static_cast<std::size_t>(firsts[q - 1] + y.PlayerStep - 2)]) inOrder = false;
                // The hint stands where the window shows it, its success at the end too.
                if (y.LHelp.visible()) {
                    // hintHidden gives "" when no part of the visible hint is hidden.
                    EXPECT_EQ(testsupport::hintHidden(y.LHelp), "") << "step " << y.PlayerStep;
                }
                // Stops on the closing record before the player runs on and hands back.
                if (y.code() == "9999") break;
                run(100);
            }
            ASSERT_NE(player(), nullptr);
            EXPECT_TRUE(inOrder);
            EXPECT_EQ(y.code(), "9999");
            const long runLength = [&] {
                long n = firsts[q - 1];
                while (qz::steps::stepCode(lines[static_cast<std::size_t>(n - 1)]) != "9999") ++n;
                return n - firsts[q - 1] + 1;
            }();
            EXPECT_EQ(y.PlayerStep, runLength);
            // 800 ms lets the ending finish and the player hand back.
            run(800);
            expectHandedBack();
            EXPECT_EQ(s.InteractionMode, 2);
            EXPECT_EQ(std::make_tuple(s.CurrentStep, s.ResumeStep[q], s.QuestionState[q], s.QuestionPictures[q],
                                      testsupport::laidOutRecord(sim())),
                      state);
            EXPECT_EQ(snapshot(folder.dataDir()), data);
            EXPECT_EQ(snapshot(folder.ksdata()), records);
            ++demonstrated;
        }
        // Reports are checked once per set, after all its questions.
        EXPECT_TRUE(h->reports().empty());
    }
    // More than 50 questions must have been demonstrated, so the test cannot pass by finding no
    // sets.
    EXPECT_GT(demonstrated, 50);
}

}  // namespace
}  // namespace playertest
