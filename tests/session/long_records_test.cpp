// Record files whose own lines are followed by many empty ones, as an editor or a faulty copy
// may leave them: the start reads and tidies them, and a practice or an exam is then saved over
// them with nothing told, however many lines follow.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "session/FrmTm.h"
#include "tests/session/score_report_fixture.h"

namespace reporttest {
namespace {

class LongRecords : public ::testing::Test, public ReportRun {
protected:
    static std::string emptyLines(int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += "\r\n";
        return out;
    }
    // The home screen's 25 unit lines and the empty one closing the file.
    static std::string progressFile(std::vector<std::string> lines) {
        lines.resize(26);
        return crlf(lines);
    }
    void expectNothingTold() {
        EXPECT_TRUE(h->reports().empty());
        EXPECT_TRUE(h->host.messageBoxes.empty());
    }
};

constexpr int EmptyLineCounts[] = {0, 100000, 140000};

TEST_F(LongRecords, ProgressIsTidiedAtTheStartAndAPracticeSavedOverIt) {
    for (const int extra : EmptyLineCounts) {
        SCOPED_TRACE(extra);
        h.reset();
        writeRecord("288893.mxy", crlf({"TFTF", "FT"}) + emptyLines(extra));
        start();
        const std::string tidied = std::string("TFTF") + std::string(16, 'F');
        // Without the lines after its own: a file left as it was is not printed whole.
        ASSERT_LT(progressBytes().size(), 1000u);
        EXPECT_EQ(progressBytes(), progressFile({tidied, "FT" + std::string(18, 'F')}));
        expectNothingTold();

        openUnit(1, 37);
        click(20);
        ASSERT_TRUE(h->isLoaded("FrmTm"));
        complete(1);
        qz::FrmTm* panel = h->p().loadedFrmTm();
        EXPECT_FALSE(runAnswering([panel] { panel->EndPractice(); }, hometest::Confirm).opened);
        h->host.pause(300);  // the home screen's replay timer
        h->host.runUntilIdle();
        EXPECT_FALSE(h->isLoaded("FrmTm"));
        EXPECT_EQ(progressBytes(), progressFile({tidied, "TT" + std::string(18, 'F')}));
        expectNothingTold();
    }
}

TEST_F(LongRecords, TheExamHistoryIsReadAtTheStartAndAnExamSavedOverIt) {
    const std::array<std::string, 3> before{"2026-01-02 03:04:05", "50", "E"};
    for (const int extra : EmptyLineCounts) {
        SCOPED_TRACE(extra);
        h.reset();
        // As the home screen leaves it: 30 records and an empty line.
        writeRecord("288892.mxy", historyBytes({{3, before}, {4, {"x", "7", "E"}}}, 30) + emptyLines(extra));
        start();
        EXPECT_EQ(home().HistoryTable.time(3), before[0]);
        EXPECT_EQ(home().HistoryTable.score(3), before[1]);
        expectNothingTold();

        openExam(0, 3);
        completeAll(30);
        EXPECT_FALSE(showReport().opened);
        // Slot 30 is read from the lines after the 30 records: the closing empty line, and
        // the empty lines after it when there are any.
        const std::array<std::string, 3> slot30 =
            extra == 0 ? std::array<std::string, 3>{"", "0", "E"} : std::array<std::string, 3>{"", "", ""};
        ASSERT_LT(record("288892.mxy").size(), 4000u);
        EXPECT_EQ(record("288892.mxy"),
                  historyBytes({{3, {Started, "75", "E"}}, {4, {"x", "7", "E"}}, {30, slot30}}));
        expectNothingTold();
    }
}

}  // namespace
}  // namespace reporttest
