/*
 * Tests reading question source text into a question bank. Each test writes the text to a
 * temporary file and reads it with readQuestions against a fixed two-unit module. The tests check
 * the fixed-column step and question records and the numbered hint texts, the errors reported for
 * bad lines, and the drag positions laid out for a dialog step.
 */
#include "tools/questions.h"

#include <gtest/gtest.h>

#include "tests/support/message_of.h"
#include "tests/support/temp_dir.h"
#include "tools/app_screens.h"
#include "tools/menus.h"
#include "tools/steps.h"

using namespace qz::tools;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// The source must give the module's two units in this order, each with at least one question, as
// the error cases below show.
const ModuleInfo kModule{"CAD", "计算机辅助设计", "cadbank", "7", {"绘图环境设置", "基本绘图命令"}};

// Each call starts from a fresh directory, so no case sees another's file.
QuestionBank read(const std::string& text) {
    TempDir dir;
    writeFileBytes(dir.file("questions.txt"), text);
    return readQuestions(readSource(dir.file("questions.txt")), kModule);
}

}  // namespace

TEST(QuestionSource, WritesRunsEndingInTheirOnlyEndAndNumbersTheHints) {
    const QuestionBank bank = read(
        "unit = 绘图环境设置\n"
        "q = 单击“直线”按钮，然后按Enter键。 ; 0001 tool.直线 ; 6002\n"
        "q = 按Shift+A键，再按Shift+Enter键。 ; 6165 ; 6102 ; 2000 drawing\n"
        "unit = 基本绘图命令\n"
        "q = 单击“直线”按钮。 ; 0001 tool.直线 M01\n");
    ASSERT_EQ(bank.units.size(), 2u);
    // A question record starts with two digits each for the unit, the question's number and its
    // count of step records. The first question has two steps plus the added 9999, so 03.
    EXPECT_EQ(bank.units[0].questions,
              (std::vector<std::string>{"000103单击“直线”按钮，然后按Enter键。", "000204按Shift+A键，再按Shift+Enter键。"}));
    EXPECT_EQ(bank.units[1].questions, (std::vector<std::string>{"010102单击“直线”按钮。"}));
    // Seven records: two given plus 9999 for the first question, and three given plus 9999 for the
    // second.
    ASSERT_EQ(bank.units[0].steps.size(), 7u);
    std::vector<std::string> codes;
    // substr(7, 4) is columns 8 to 11, where a step's code sits.
    for (const std::string& r : bank.units[0].steps) codes.push_back(r.substr(7, 4));
    EXPECT_EQ(codes, (std::vector<std::string>{"0001", "6002", "9999", "6165", "6102", "2000", "9999"}));
    // The same hint is written once and named by its number wherever it is used.
    EXPECT_EQ(bank.texts, (std::vector<std::string>{"001单击“直线”按钮", "002按Enter键", "003按Shift+A键",
                                                    "004按Shift+Enter键", "005按Enter键，或在绘图区域中单击鼠标右键"}));
    // Columns 122 to 124 name the hint by number; unit 1 reuses 001, so the hint list is shared
    // across units.
    EXPECT_EQ(bank.units[1].steps[0].substr(121, 3), "001");
    EXPECT_EQ(bank.units[0].steps[5].substr(121, 3), "005");
    // A place name becomes its hot spot: four 5-digit fields from column 66.
    EXPECT_EQ(bank.units[0].steps[5].substr(65, 20), "00540011701092006570");  // the whole drawing area
    // The M01 token becomes the pointer field M0001 at column 101.
    EXPECT_EQ(bank.units[1].steps[0].substr(100, 5), "M0001");
    // Facts are built from the parsed texts and the real menu and clear-place lists, so checkUnit
    // judges what readQuestions wrote.
    BankFacts facts{{}, {1}, bank.texts, menuFileLines(), placesToKeepClear(), {}, {}};
    for (const BankPicture& p : bankPictures()) facts.pictures.insert(p.id);
    for (std::size_t u = 0; u < 2; ++u) {
        EXPECT_NO_THROW(checkUnit(static_cast<int>(u), bank.units[u].steps, bank.units[u].questions, facts));
    }
}

TEST(QuestionSource, ATypedStepNamesItsAnswerAndWhatTheBoxHoldsFirst) {
    const QuestionBank bank = read(
        "unit = 绘图环境设置\n"
        "q = 重命名。 ; 0021 commandline answer=图纸1 prefill=新建文件夹\n"
        "unit = 基本绘图命令\n"
        "q = 输入。 ; 0020 commandline answer=line\n");
    // Answer and prefill texts join the same numbered list, in the order they appear.
    EXPECT_EQ(bank.texts, (std::vector<std::string>{"001图纸1", "002新建文件夹", "003line"}));
    // Columns 106 to 111 hold the prefill's number, then the answer's; with no prefill the first
    // is 000.
    EXPECT_EQ(bank.units[0].steps[0].substr(105, 6), "002001");
    EXPECT_EQ(bank.units[1].steps[0].substr(105, 6), "000003");
}

TEST(QuestionSource, PointsAtTheLineToFix) {
    // A valid second unit is appended so that each case fails on its own line, not on a missing
    // unit.
    const std::string second = "unit = 基本绘图命令\nq = 按F9键。 ; 6020\n";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"unit = 基本绘图命令\n", ":1: expected unit \"绘图环境设置\""},
        {"q = 按F9键。 ; 6020\n", ":1: a question comes after its \"unit = \" line"},
        {"unit = 绘图环境设置\nq = 按F9键。\n" + second, ":2: expected \"TASK ; STEP ; ...\""},
        {"unit = 绘图环境设置\nq = 单击。 ; 0001 tool.不存在\n" + second, ":2: \"tool.不存在\" is no place"},
        {"unit = 绘图环境设置\nq = 单击。 ; 001 tool.直线\n" + second, ":2: a step starts with its four-character code"},
        {"unit = 绘图环境设置\nq = 完成。 ; 0001 tool.直线 ; 9999\n" + second, ":2: the \"9999\" step is added by itself"},
        {"unit = 绘图环境设置\nq = 按键。 ; 6001\n" + second, ":2: no hint for the step \"6001\""},
        {"unit = 绘图环境设置\ntopic = 1\n" + second, ":2: unknown key \"topic\""},
        {"unit = 绘图环境设置\nq = 按F9键。 ; 6020\n", "no questions for unit \"基本绘图命令\""},
    };
    for (const auto& c : cases) {
        // Only the expected text is looked for; the ":N:" prefix checks that the error points at
        // the right line.
        const std::string error = testsupport::messageOf<SourceError>([&] { read(c.text); });
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n-> " << error;
    }
}

// The layer dialog dragged back: its picture outlines its place, and the window's drop test
// (at or past the target) takes a drop whose edge lies on that outline, a few pixels short of
// its place as the edge lags the pointer, so the target lies halfway back from the start.
TEST(QuestionSource, ADialogDraggedBackIsTakenOnTheOutlineOfItsPlace) {
    struct Case {
        const char* code;
        int startDx, startDy, targetDx, targetDy;  // pixels from the dialog's place
    };
    const Scene& dialog = scene(SceneId::Dialog);
    // Each target lies half as far from the dialog's place as the start, in the same direction.
    for (const Case& c : {Case{"8001", 60, 0, 30, 0}, Case{"8004", 0, -60, 0, -30}, Case{"8009", -60, 60, -30, 30}}) {
        SCOPED_TRACE(c.code);
        const QuestionBank bank = read(std::string("unit = 绘图环境设置\nq = 拖回。 ; ") + c.code +
                                       "\nunit = 基本绘图命令\nq = 单击“直线”按钮。 ; 0001 tool.直线\n");
        const std::string& r = bank.units[0].steps[0];
        // Reads a 5-digit number at a column counted from 1.
        const auto at = [&](int column) { return std::stoi(r.substr(static_cast<std::size_t>(column - 1), 5)); };
        // Positions are written as pixels times 15. Example: a start 60 pixels right of pieceX
        // gives (pieceX + 60) * 15.
        EXPECT_EQ(at(151), (dialog.pieceX + c.startDx) * 15);
        EXPECT_EQ(at(156), (dialog.pieceY + c.startDy) * 15);
        EXPECT_EQ(at(167), (dialog.pieceX + c.targetDx) * 15);
        EXPECT_EQ(at(172), (dialog.pieceY + c.targetDy) * 15);
        // Not the window as the question starts: the outline is drawn on it.
        EXPECT_NE(r.substr(11, 6), lookPicture(startLook(), true));
    }
}
