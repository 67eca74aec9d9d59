/*
 * Builds and runs the home screen. Form_Load places the window, its panels and the advertisement
 * strip. FengMainCsh then reads the bank's version, stamp and catalogue and runs unitStep,
 * paperStep, reviewStep and helpStep in that order. Nearly every step goes through a
 * forms::OnError reporter, so a failing piece is reported and the build goes on with the next one.
 * Every button reaches ClickBotn_Click with its index; from there a click switches a section,
 * selects a unit, turns a paper tab or starts a launch. A launch builds its question set with
 * InitShiTi and then calls startLianXi, which unloads this window and shows the working windows.
 * The unit table and counts written into the program's Shared record during the build are read
 * back later by the selection and launch handlers.
 */
#include "home/FrmFengmian.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/FrmAbout.h"
#include "app/program.h"
#include "app/records.h"
#include "forms/on_error.h"
#include "home/paper_records.h"
#include "home/review_lists.h"
#include "net/FrmUpdata.h"
#include "platform/files.h"
#include "platform/legacy_text.h"
#include "platform/numbers.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/vb_error.h"
#include "session/FrmLogon.h"
#include "session/FrmTm.h"
#include "session/learner_records.h"
#include "session/question_sets.h"
#include "session/session_launch.h"
#include "simwindow/FrmMain.h"
#include "ui/FrmQZMSGBOX.h"

namespace qz {

namespace {

// Prepends a zero and keeps the last two characters: 7 gives "07" and 12 stays "12". A value of
// 100 or more loses its leading digits, so 123 gives "23".
std::string twoDigits(int n) { return platform::rightChars("0" + std::to_string(n), 2); }

// Leading number of a text as a 16-bit integer, as the files' numbers are read.
int numberOf(const std::string& text) { return platform::cint(platform::val(text)); }

// A catalogue's counts line as the bank writes it: digits where the 26 counts stand (two each,
// so none past what a practice takes), and at least one unit with questions.
bool soundCounts(const std::string& line) {
    // Trailing spaces are dropped first so that padding after the counts does not read as a
    // non-digit. A line shorter than 52 characters is judged on what it has.
    const std::string counts = platform::leftChars(platform::rtrimSpaces(line), 2 * 26);
    // Any character that is not a digit rejects the line, whether it is a sign or an inner space.
    // An empty line passes this test but fails the next one, because any_of over nothing is false.
    if (!std::all_of(counts.begin(), counts.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // "0000" is rejected because it is a bank without questions; "0005" passes.
    return std::any_of(counts.begin(), counts.end(), [](char c) { return c != '0'; });
}

// The unit count from the catalogue is clamped to this, so button 50 + UnitCount - 1 never passes
// 69.
constexpr int UnitLimit = 20;    // unit buttons 50-69
// Each slot s has an ImgShiJuan row, seven labels and start button 70 + s, so the last slot's
// button is 99, the last ClickBotn loaded.
constexpr int PaperSlots = 30;   // rows 0-29
// The paper count from the catalogue's first line is clamped to this, which keeps fixed papers
// below the random slots.
constexpr int FixedPaperLimit = 20;

// A paper row's score frame; the best score stands in its blanks.
constexpr const char* ScoreLead = "最好成绩：";
// scoreInBlanks measures these four spaces in the frame's font to size the score label, so
// changing them moves and widens where the score stands.
constexpr const char* ScoreBlanks = "    ";

}  // namespace

// Each child is built with the container it lives in: members given &PicTOP, &PicTiKu and so on
// belong to that panel, and those given this sit on the window.
FrmFengmian::FrmFengmian(Program& p)
    : forms::Form(p.rt, "FrmFengmian"),
      picShouYe(this, "picShouYe"),
      LblInfo(this, "LblInfo"),
      PicTOP(this, "PicTOP"),
      lblMove(&PicTOP, "lblMove"),
      LblCaption(&PicTOP, "LblCaption"),
      PicTiKu(this, "PicTiKu"),
      PicKaCH(this, "PicKaCH"),
      PicBiaoZhi(this, "PicBiaoZhi"),
      PicCuoTi(this, "PicCuoTi"),
      PicHelp(this, "PicHelp"),
      PicUnitLeft(&PicTiKu, "PicUnitLeft"),
      imgPicIII(&PicTiKu, "imgPicIII"),
      ImgUnitGezi(&PicTiKu, "ImgUnitGezi"),
      ImgUnitD(&PicTiKu, "ImgUnitD"),
      ImgUnitC(&PicTiKu, "ImgUnitC"),
      LblUnitDQCAP(&PicTiKu, "LblUnitDQCAP"),
      PicKaCHLeft(&PicKaCH, "PicKaCHLeft"),
      ImgSuiJi(&PicKaCH, "ImgSuiJi"),
      LblNoHis(&PicKaCH, "LblNoHis"),
      ImgShiJuan(&PicKaCH, "ImgShiJuan"),
      LblShiJuanBiao(&PicKaCH, "LblShiJuanBiao"),
      LblShiJuanTime(&PicKaCH, "LblShiJuanTime"),
      LblShiJuanSSSS(&PicKaCH, "LblShiJuanSSSS"),
      LblShiJuanScore(&PicKaCH, "LblShiJuanScore"),
      LblShiJuanCCC(&PicKaCH, "LblShiJuanCCC"),
      LblShiJuanCuoTi(&PicKaCH, "LblShiJuanCuoTi"),
      LblShiJuanDel(&PicKaCH, "LblShiJuanDel"),
      PicHelpLeft(&PicHelp, "PicHelpLeft"),
      LlbHelpCAP(&PicHelp, "LlbHelpCAP"),
      WebHelpCON(&PicHelp, "WebHelpCON"),
      ImgBiaoZhiBack(&PicBiaoZhi, "ImgBiaoZhiBack"),
      LblBiaoZhiWei(&PicBiaoZhi, "LblBiaoZhiWei"),
      LblBiaoZhiYI(&PicBiaoZhi, "LblBiaoZhiYI"),
      ImgCuoTiBack(&PicCuoTi, "ImgCuoTiBack"),
      LblCuoTiWei(&PicCuoTi, "LblCuoTiWei"),
      LblCuoTiYI(&PicCuoTi, "LblCuoTiYI"),
      ClickBotn(this, "ClickBotn"),
      PicAd(this, "PicAd"),
      LblAD(&PicAd, "LblAD"),
      TimFH(this, "TimFH"),
      p_(p) {
    // 12000 x 9000 twips is the design size; Form_Load resizes the window to sx(12000) by
    // sy(9000).
    setFormBorderStyle(0);
    setStartUpPosition(2);
    move(0, 0, 12000, 9000);
    setBackColor(forms::colors::White);
    // All seven panels start hidden on white; sectionSwitch, openHelp and the advertisement steps
    // show them later, one section at a time.
    for (forms::PictureBox* box : {&PicTOP, &PicTiKu, &PicKaCH, &PicBiaoZhi, &PicCuoTi, &PicHelp, &PicAd}) {
        box->setBorderStyle(0);
        box->setVisible(false);
        box->setBackColor(forms::colors::White);
    }
    // Labels 0-3 form the bottom information line and size themselves to their captions. Labels
    // 17-21 belong to the two-tile cover and keep the fixed size FengMainCsh gives them.
    for (int i : {0, 1, 2, 3, 17, 18, 19, 20, 21}) {
        forms::Label& l = LblInfo.load(i);
        l.setBackStyle(0);
        l.setAutoSize(i <= 3);
        l.setFont({"宋体", 9});
    }
    // The strip has an empty transparent caption, so the top picture shows through while the strip
    // still takes the mouse for dragging.
    lblMove.setBackStyle(0);
    lblMove.setCaption("");
    LblCaption.setBackStyle(0);
    LblCaption.setAutoSize(true);
    LblCaption.setForeColor(forms::colors::White);
    LblCaption.setFont({"宋体", 10});
    ImgUnitD.setStretch(true);
    ImgUnitC.setStretch(true);
    // Label 0 is the heading and 1 the selection's name. Label 2 is the total, and 3 and 4 are the
    // learned and unlearned counts that showUnitSelection sets over the bars.
    for (int i = 0; i <= 4; ++i) {
        forms::Label& l = LblUnitDQCAP.load(i);
        l.setBackStyle(0);
        l.setAutoSize(true);
        l.setForeColor(forms::rgb(51, 51, 51));
        l.setFont({"宋体", 9});
    }
    LblUnitDQCAP(0).setCaption("学习进度信息");

    // The paper rows: all backgrounds first, then the labels, which thus paint above them.
    const forms::Color grey = forms::rgb(102, 102, 102), blue = forms::rgb(12, 127, 233);
    for (int s = 0; s < PaperSlots; ++s) ImgShiJuan.load(s);
    // At the sizes the build gives them, so that no caption is measured at a size it never shows in.
    auto rowLabels = [&](forms::ControlArray<forms::Label>& labels, forms::Color color, const std::string& caption,
                         double size = 9) {
        // Each array gets one label per slot with the caption given here; the captions that change
        // per paper are set in paperStep.
        for (int s = 0; s < PaperSlots; ++s) {
            forms::Label& l = labels.load(s);
            l.setBackStyle(0);
            l.setAutoSize(true);
            l.setFont({"宋体", size});
            l.setForeColor(color);
            l.setCaption(caption);
        }
    };
    rowLabels(LblShiJuanBiao, forms::rgb(51, 51, 51), "", 10);
    rowLabels(LblShiJuanTime, grey, "");
    // The frame shows the lead, four blanks and "分"; the score itself is a separate label laid
    // over the blanks.
    rowLabels(LblShiJuanSSSS, grey, std::string(ScoreLead) + ScoreBlanks + "分");
    rowLabels(LblShiJuanScore, blue, "");
    // scoreInBlanks gives the score label the blanks' width, and auto size would undo that width
    // as soon as a caption is set.
    for (int s = 0; s < PaperSlots; ++s) LblShiJuanScore(s).setAutoSize(false);
    rowLabels(LblShiJuanCCC, forms::rgb(224, 0, 0), "错题复习");
    rowLabels(LblShiJuanCuoTi, grey, "");
    rowLabels(LblShiJuanDel, blue, "");
    // bind attaches a handler to each element with its own index, so a click on row s arrives as
    // Index s.
    LblShiJuanCCC.bind([this](forms::Label& l, int i) { l.Click = [this, i] { LblShiJuanCCC_Click(i); }; });
    LblShiJuanDel.bind([this](forms::Label& l, int i) { l.Click = [this, i] { LblShiJuanDel_Click(i); }; });
    LblNoHis.setBackStyle(0);
    LblNoHis.setAutoSize(true);
    LblNoHis.setForeColor(forms::rgb(51, 51, 51));
    LblNoHis.setFont({"宋体", 20});
    LblNoHis.setCaption("您还没有练习过随机试卷！");
    LblNoHis.setVisible(false);
    ImgSuiJi.setVisible(false);
    LlbHelpCAP.setBackStyle(0);
    LlbHelpCAP.setFont({"宋体", 20});
    // LblInfo_Click ignores the indices it has no case for, so binding every loaded label is
    // harmless.
    LblInfo.bind([this](forms::Label& l, int i) { l.Click = [this, i] { LblInfo_Click(i); }; });
    // The four review counters read "00" until reviewStep fills them from the records.
    for (forms::Label* l : {&LblBiaoZhiWei, &LblBiaoZhiYI, &LblCuoTiWei, &LblCuoTiYI}) {
        l->setBackStyle(0);
        l->setFont({"宋体", 10});
        l->setCaption("00");
    }
    LblAD.setBackStyle(0);
    LblAD.setAutoSize(true);
    LblAD.setFont({"宋体", 10});

    // Each button lives in the container its section owns; the others sit on the window.
    auto containerOf = [this](int i) -> forms::Container* {
        // Maps each button index to its panel. Tabs 13-19 go on the top strip. The start button
        // 20, the filters 37-39 and the unit list 47-69 go on the unit panel.
        if (i >= 13 && i <= 19) return &PicTOP;
        if (i == 20 || (i >= 37 && i <= 39) || (i >= 47 && i <= 69)) return &PicTiKu;
        // Index 70 and up covers every paper start button, so they share the paper panel with the
        // rows paperStep places them against.
        if (i == 21 || (i >= 28 && i <= 31) || i >= 70) return &PicKaCH;
        if (i == 22 || i == 23 || i == 40 || i == 41) return &PicBiaoZhi;
        if (i == 24 || i == 25 || i == 42 || i == 43) return &PicCuoTi;
        if (i >= 32 && i <= 36) return &PicHelp;
        // Everything else sits on the window itself, such as the cover tiles 4-7 and buttons 2 and
        // 3.
        return this;
    };
    // The buttons' stored layout: white 宋体 9 pt captions.
    for (int i = 0; i <= 99; ++i) {
        // Buttons 0-99 all exist, including those the build hides, so ClickBotn(i) is valid for
        // any index used below.
        vtrlButton& b = ClickBotn.load(i, containerOf(i));
        b.setForeColor(forms::colors::White);
        b.setFont({"宋体", 9});
    }
    // Every button's Click carries its index to ClickBotn_Click, the one dispatcher.
    ClickBotn.bind([this](vtrlButton& b, int i) { b.Click = [this, i] { ClickBotn_Click(i); }; });
    // Stacking: the window's own buttons, then the panels and the top strip, then the
    // advertisement strip on top.
    for (forms::PictureBox* box : {&PicTiKu, &PicKaCH, &PicBiaoZhi, &PicCuoTi, &PicHelp, &PicTOP, &PicAd})
        box->zOrder(0);

    // The timer starts off. Whenever something enables it, TimFH_Timer presses ReturnButton once
    // and switches it off again.
    TimFH.setInterval(100);
    TimFH.setEnabled(false);
    TimFH.Tick = [this] { TimFH_Timer(); };
    LblAD.Click = [this] { LblAD_Click(); };
    // A link followed inside a help page arrives here once it has loaded;
    // WebHelpCON_NavigateComplete2 then matches it to a title.
    WebHelpCON.NavigateComplete2 = [this](const std::string& URL) { WebHelpCON_NavigateComplete2(URL); };
    // The window has no border, so the top strip and the cover picture both start a drag on the
    // left button.
    lblMove.MouseDown = [this](int b, int s, int x, int y) { lblMove_MouseDown(b, s, x, y); };
    picShouYe.MouseDown = [this](int b, int s, int x, int y) { picShouYe_MouseDown(b, s, x, y); };
}

// Both forward to the program's sx and sy, and every design position in this file passes through
// them.
int FrmFengmian::sx(double v) const { return p_.sx(v); }
int FrmFengmian::sy(double v) const { return p_.sy(v); }

// Every skin id used in this file goes through the program's SkinPicture.
forms::PicturePtr FrmFengmian::skin(const std::string& id) { return p_.SkinPicture(id); }

// ---- load ----

void FrmFengmian::Form_Load() {
    Shared& g = p_.g;
    // A missing skin picture or advertisement leaves that part plain; the screen is still
    // built, since the home screen is of no use without its build. A picture or an
    // advertisement that is there but cannot be read is reported.
    forms::OnError step = p_.reporting("fengmianload");
    // computeScale comes first because every sx and sy below depends on it.
    step([&] { p_.computeScale(); });
    step([&] { setWidth(sx(12000)); });
    step([&] { setHeight(sy(9000)); });
    step([&] { setIcon(skin("l62011")); });
    step([&] { setPicture(skin("l20060")); });
    step([&] { picShouYe.moveTo(0, 0); });
    step([&] { picShouYe.setPicture(skin("l20051")); });
    step([&] { PicTOP.moveTo(0, 0); });
    step([&] { PicTOP.setPicture(skin("l20052")); });
    step([&] { PicTOP.setVisible(false); });
    step([&] { lblMove.move(0, 0, sx(10455), sy(675)); });
    step([&] { PicTiKu.move(0, sy(1650), sx(12000), sy(6900)); });
    step([&] { PicTiKu.setPicture(skin("l20053")); });
    step([&] { PicTiKu.setVisible(false); });
    // PicTOP is as wide as the window and as high as its picture.
    step([&] { PicTOP.move(0, 0, width(), PicTOP.picture() ? PicTOP.picture()->heightTwips : sy(1650)); });
    // The other four panels copy PicTiKu's place and picture, so all five share one area and only
    // their visibility tells them apart; PicTiKu must be placed before this loop.
    for (forms::PictureBox* box : {&PicKaCH, &PicBiaoZhi, &PicCuoTi, &PicHelp}) {
        step([&] {
            box->move(PicTiKu.left(), PicTiKu.top(), PicTiKu.width(), PicTiKu.height());
            box->setPicture(PicTiKu.picture());
            box->setVisible(false);
        });
    }
    std::vector<std::string> ad;
    // One larger than any advertisement would hold up every start: it counts as none.
    step([&] {
        // Three lines at most, in order: the caption, its colour and the link; readRecordLines is
        // capped at AdvertisementMaxBytes. A failed read is reported and leaves ad empty, which
        // gives three empty strings below.
        ad = readRecordLines(platform::joinPath(platform::joinPath(g.ProgramFolder, "ksdata"), "170100.mxy"),
                             AdvertisementMaxBytes, 3);
    });
    std::string line1 = ad.size() > 0 ? ad[0] : "";
    std::string line2 = ad.size() > 1 ? ad[1] : "";
    AdLink = ad.size() > 2 ? ad[2] : "";
    step([&] { PicAd.moveTo(sx(3000), sy(8100)); });
    step([&] { LblAD.moveTo(0, 0); });
    step([&] {
        // Pointer 99 takes the MouseIcon set next, the same hand skin the buttons use.
        LblAD.setMousePointer(99);
        LblAD.setMouseIcon(skin("9l0015"));
    });
    step([&] { LblAD.setFontSize(10 * g.ScaleX); });
    step([&] {
        std::string text;
        // Each ◎ in the trimmed first line becomes a line break, so "A◎B" shows as two lines.
        // Every other character is copied unchanged.
        for (char32_t c : platform::toU32(platform::trimSpaces(line1))) {
            if (c == U'◎') text += "\r\n";
            else text += platform::fromU32(std::u32string(1, c));
        }
        LblAD.setCaption(text);
    });
    // The second line is a BGR number read through val, so "255" gives red and text without a
    // leading number gives 0, black.
    step([&] { LblAD.setForeColor(static_cast<forms::Color>(platform::clng(platform::val(line2)))); });
    // The strip takes the label's auto-sized size, so the caption and font must be set first. It
    // stays hidden until a section opens.
    step([&] {
        PicAd.setWidth(LblAD.width());
        PicAd.setHeight(LblAD.height());
        PicAd.setVisible(false);
    });
    // FengMainCsh also runs again after a random paper is deleted, so it must hold up when called
    // on a screen already built.
    FengMainCsh();
}

// ---- the build ----

void FrmFengmian::FengMainCsh() {
    Shared& g = p_.g;
    auto& pi = g.ProductInfo;
    forms::OnError on = p_.reporting("fengmaincsh");

    std::string versionLine;
    on([&] {
        // If the read fails or the file is empty, versionLine stays empty and the bottom line
        // shows just "题库版本：V".
        auto lines = platform::readLines(g.DataDir + "288895.mxy");
        if (!lines.empty()) versionLine = lines[0];
    });
    on([&] { g.QuestionBankVersion = platform::trimSpaces(versionLine); });

    std::string stamp;
    on([&] {
        auto lines = platform::readLines(g.DataDir + "288899.mxy");
        if (!lines.empty()) stamp = lines[0];
    });
    // A stamp too large to read as a number matches no module either.
    bool otherModule = true;
    // otherModule starts true, so a stamp whose comparison throws also counts as another module.
    on([&] { otherModule = platform::val(stamp) != g.ModuleNumber; });
    // The mismatch is written to standard error, not shown in a box, and endProgram is called
    // before any label is filled.
    if (otherModule) {
        std::string stamped = platform::trimSpaces(stamp);
        std::fprintf(stderr, "The question bank in %s belongs to module %s, not to module %d; the program ends.\n",
                     g.DataDir.c_str(), stamped.empty() ? "(none)" : stamped.c_str(), static_cast<int>(g.ModuleNumber));
        rt().endProgram();
    }

    // Product-information entries 16, 10 and 11 fill the three information labels.
    on([&] { LblInfo(1).setCaption("官方网站：" + pi[16]); });
    on([&] { LblInfo(2).setCaption("客服电话：" + pi[10]); });
    on([&] { LblInfo(3).setCaption("客服QQ：" + pi[11]); });

    std::string ime;
    on([&] {
        // Only the option file's first line is read. A read that fails leaves ime empty, and the
        // flag is then whatever val gives for empty text.
        auto lines = readRecordLines(g.HeldRecords, recordfile::path(g.ProgramFolder, recordfile::ImeOption), 1);
        if (!lines.empty()) ime = lines[0];
    });
    on([&] { g.UseInputMethod = platform::val(ime) != 0; });

    on([&] { setCaption(ProductTitle); });
    on([&] { LblCaption.moveTo(sx(240), sy(120)); });
    on([&] { LblCaption.setFontSize(10 * g.ScaleX); });
    // The raw first line is shown, while QuestionBankVersion holds it trimmed.
    on([&] { LblInfo(0).setCaption("题库版本：V" + versionLine); });
    on([&] { LblCaption.setCaption(g.ModuleTitle); });

    forms::PicturePtr hand;
    on([&] { hand = skin("9l0015"); });
    // Each button gets the hand pointer in its own step, so a failure leaves only that button
    // without it.
    for (int i = 0; i <= 99; ++i) {
        on([&] {
            ClickBotn(i).setMousePointerValue(99);
            ClickBotn(i).setMouseIcon(hand);
        });
    }
    on([&] { ClickBotn(0).setVisible(false); });
    on([&] { ClickBotn(1).setVisible(false); });

    // All four labels share product entry 29 as their colour; their left edges come from entries
    // 30-33 in design twips.
    for (int i = 0; i <= 3; ++i) {
        on([&] { LblInfo(i).setTop(sy(8670)); });
        on([&] { LblInfo(i).setFontSize(9 * g.ScaleX); });
        on([&] { LblInfo(i).setForeColor(static_cast<forms::Color>(platform::clng(platform::val(pi[29])))); });
    }
    for (int i = 0; i <= 3; ++i) on([&] { LblInfo(i).setLeft(sx(platform::val(pi[30 + i]))); });

    std::string catalogue;
    on([&] {
        auto lines = platform::readLines(g.DataDir + "288891.mxy");
        if (!lines.empty()) catalogue = lines[0];
    });
    on([&] {
        // The first line carries the paper count in characters 1-2 and the unit count in 3-4. For
        // example, "1512" gives 15 papers and 12 units, and "2530" gives 20 and 20 after clamping.
        catalogue = platform::trimSpaces(catalogue);
        // Slots from 20 on are the random papers' rows.
        g.PaperCount = static_cast<std::int16_t>(
            std::clamp(numberOf(platform::leftChars(catalogue, 2)), 0, FixedPaperLimit));
        // Units beyond the twentieth have no buttons, and set 20 + u of a 21st unit would be
        // the texts file.
        g.UnitCount = static_cast<std::int16_t>(std::clamp(numberOf(platform::midChars(catalogue, 3, 2)), 0, UnitLimit));
    });

    on([&] {
        // A file that cannot be read lists none, whatever an earlier build counted.
        RandomPaperCount = 0;
        const auto papers =
            readRandomPapers(g.HeldRecords, recordfile::path(g.ProgramFolder, recordfile::RandomPapers));
        // Error 75 is reported by on and leaves RandomPaperCount at the zero set above.
        if (!papers) platform::raise(75);
        // Capped at RandomPaperLimit, so no paper is listed past the random rows.
        RandomPaperCount = std::min(static_cast<int>(papers->size()), RandomPaperLimit);
    });

    // Buttons 0-48 take skin ids built from two digits: button 7 gets "l200" + "07".
    for (int i = 0; i <= 48; ++i) on([&] { ClickBotn(i).setPicture(skin("l200" + twoDigits(i))); });

    // Each placement is its own reported step, so one failure leaves the other buttons placed.
    auto place = [&](int i, double l, double t, double w, double h) {
        on([&] { ClickBotn(i).move(sx(l), sy(t), sx(w), sy(h)); });
    };
    const double W = 12000;
    // Buttons 2 and 3 on the window and 13 and 14 on the top strip take the same places, so
    // minimise and exit stand in one spot on the cover and in any section.
    place(2, W - 825, 90, 330, 330);
    place(3, W - 420, 90, 330, 330);
    place(13, W - 825, 90, 330, 330);
    place(14, W - 420, 90, 330, 330);
    for (int i : {0, 1, 44, 45, 46, 9, 10, 26, 27}) on([&] { ClickBotn(i).setVisible(false); });

    // Entry 34 equal to "2" chooses the two-tile cover: sections 4 and 5 only, with link labels
    // 17-21 under them. Any other value shows four tiles and hides those labels.
    if (platform::trimSpaces(pi[34]) == "2") {
        place(4, 2400, 3000, 2250, 2250);
        place(5, 6900, 3000, 2250, 2250);
        on([&] { ClickBotn(6).setVisible(false); });
        on([&] { ClickBotn(7).setVisible(false); });
        for (int i = 17; i <= 21; ++i) {
            on([&] {
                forms::Label& l = LblInfo(i);
                l.setCaption("");
                // Labels 17-20 form two columns and two lines: 17 at 1440,6840, 18 at 3030,6840,
                // 19 at 1440,7440 and 20 at 3030,7440. Label 21 stands alone at 480,6570.
                if (i <= 20) l.move(sx(1440 + ((i + 1) % 2) * 1590), sy(6840 + ((i - 17) / 2) * 600), sx(1380), sy(300));
                else l.move(sx(480), sy(6570), sx(2820), sy(300));
                l.setVisible(true);
            });
        }
    } else {
        // The four tiles stand 2700 apart, at lefts 750, 3450, 6150 and 8850.
        for (int i = 4; i <= 7; ++i) place(i, 750 + (i - 4) * 2700, 3840, 2250, 2400);
        for (int i = 17; i <= 21; ++i) on([&] { LblInfo(i).setVisible(false); });
    }
    place(8, 7800, 7320, 540, 825);
    place(11, 9720, 7320, 540, 825);
    place(12, 10680, 7320, 540, 825);
    // Tabs 15-19 run along the top strip 1305 apart: back to the cover, then the four sections.
    for (int i = 15; i <= 19; ++i) place(i, 225 + (i - 15) * 1305, 435, 1230, 1200);
    place(20, 9000, 5880, 1800, 600);
    place(21, 9750, 5850, 1800, 600);
    place(22, 8880, 2310, 1800, 600);
    place(23, 6240, 3300, 1200, 375);
    place(24, 8880, 2310, 1800, 600);
    place(25, 6240, 3300, 1200, 375);

    // The order matters. paperStep and helpStep copy PicUnitLeft's place and picture, which
    // unitStep sets up. Each step also ends by clicking its default button only after its own
    // controls are placed.
    unitStep(on);
    paperStep(on);
    reviewStep(on);
    helpStep(on);
}

// ---- unit section ----

std::string FrmFengmian::unitCaption(int unit, const std::string& name) {
    // Cuts "n.name" to 24 columns, counting a character with a nonzero ANSI code as one and any
    // other as two; the 71 spaces of padding guarantee the limit is reached. When the sum lands
    // exactly on 24, one more character is added: the next one if it is one column wide, otherwise
    // a space. For example, "3." plus four two-column characters makes 10 columns, then 14 spaces
    // reach 24 and a 15th space follows. A two-column character that lands on 25 is kept and
    // nothing is added.
    std::u32string text = platform::toU32(std::to_string(unit + 1) + "." + name + std::string(7, ' ') + std::string(64, ' '));
    auto cols = [](char32_t c) { return platform::ansiCode(c) > 0 ? 1 : 2; };
    int sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        sum += cols(text[i]);
        if (sum >= 24) {
            std::u32string out = text.substr(0, i + 1);
            if (sum == 24) out += (i + 1 < text.size() && cols(text[i + 1]) == 1) ? text[i + 1] : U' ';
            return platform::fromU32(out);
        }
    }
    return platform::fromU32(text);
}

void FrmFengmian::unitStep(forms::OnError& on) {
    Shared& g = p_.g;

    // 1. Question counts of the bank, from the catalogue's second line. Only a catalogue that
    // reads as one may cut the learner's progress: one cut short, emptied or overwritten with
    // noise by an interrupted update counts as unreadable.
    std::array<int, 26> counts{};
    const bool countsRead = on([&] {
        auto lines = platform::readLines(g.DataDir + "288891.mxy");
        // A one-line file still fills the counts from its only line, for display, but the raise
        // below marks the catalogue as unread.
        std::string line = lines.size() >= 2 ? lines[1] : (lines.empty() ? "" : lines[0]);
        for (int k = 0; k < 26; ++k) {
            std::string pair = platform::midChars(line, 2 * k + 1, 2);
            // Unit k takes characters 2k+1 and 2k+2, so "0512" gives 5 questions to unit 1 and 12
            // to unit 2. A missing pair gives 0 and a negative one is clamped to 0.
            counts[static_cast<std::size_t>(k)] = pair.empty() ? 0 : std::max(0, numberOf(pair));
        }
        // The raises come after the counts are filled, so on reports them and returns false:
        // countsRead blocks the write below while the table still uses the counts.
        if (lines.size() < 2) platform::raise(62);  // input past the end of the file
        if (!soundCounts(line)) platform::raise(13);
    });

    // 2. The progress file follows the bank: each line padded with "F" to its unit's count
    // (however far it was short) and cut to it.
    const std::string progressPath = recordfile::path(g.ProgramFolder, recordfile::UnitProgress);
    std::vector<std::string> progress;
    // progressUnread_ travels to prepareSession with every launch from this screen.
    const bool progressRead = on([&] { progress = readRecordLines(g.HeldRecords, progressPath, UnitProgressLines); });
    progressUnread_ = !progressRead;
    // There are always 25 lines, so a unit missing from the file gets an empty line, which the
    // padding below fills with "F".
    progress.resize(25);
    // With a count of 5, "TTF" becomes "TTFFF" and "TTTTTTT" becomes "TTTTT"; a count of 0 empties
    // the line.
    for (std::size_t u = 0; u < 25; ++u) {
        std::size_t count = static_cast<std::size_t>(counts[u]);
        std::u32string line = platform::toU32(progress[u]);
        if (line.size() < count) line.append(count - line.size(), U'F');
        line.resize(count);
        progress[u] = platform::fromU32(line);
    }
    // Only lines that were read, cut to counts that were read, go back: a progress file that
    // exists but cannot be read, or a catalogue that is missing or cannot be read, would
    // otherwise turn the learner's progress into "F" or empty lines. Both failures are
    // reported above; the file stays as it is, as it does when the start of the program holds it.
    if (countsRead && progressRead && !g.HeldRecords.holds(progressPath)) {
        on([&] {
            std::vector<std::string> out = progress;
            out.emplace_back();  // the file ends with an empty line
            // A file that holds these lines already is left as it is: its safe replace waits
            // for the disk twice, at every start.
            if (!platform::fileHoldsLines(progressPath, out)) platform::writeLinesReplace(progressPath, out);
        });
    }

    // 3. The unit table.
    for (int u = 0; u < g.UnitCount; ++u) {
        on([&] {
            // Field 2 holds the question count, field 3 the number of "F" flags and field 4 the
            // flags; field 1, the name the unit list shows, is not set here. charCount counts
            // characters while count counts bytes, and the two agree only for one-byte flags.
            std::string line = platform::trimSpaces(progress[static_cast<std::size_t>(u)]);
            auto& row = g.UnitTable[static_cast<std::size_t>(u)];
            row[2] = std::to_string(platform::charCount(line));
            row[4] = line;
            row[3] = std::to_string(std::count(line.begin(), line.end(), 'F'));
        });
    }

    on([&] { PicUnitLeft.setPicture(skin("l20054")); });
    // The picture sits at the bottom-left corner, 30 twips above the panel's lower edge. Its
    // height comes from the picture, so the picture is set first.
    on([&] { PicUnitLeft.moveTo(0, PicTiKu.height() - PicUnitLeft.height() - sy(30)); });

    // 4. The unit list.
    for (int i = 50; i <= 69; ++i) {
        int u = i - 50;
        on([&] {
            vtrlButton& b = ClickBotn(i);
            // i % 10 gives the line, so buttons 50 and 60 share the top place. The two pages of
            // ten use the same ten places, and showUnitPage decides which page shows.
            b.move(sx(15), sy(870 + (i % 10) * 525), sx(2700), sy(525));
            b.setPicture(skin("l20045"));
            b.setFontSize(9 * g.ScaleX);
            b.setForeColor(forms::colors::Black);
            b.setCaption(unitCaption(u, g.UnitTable[static_cast<std::size_t>(u)][1]));
            if (i >= 60) b.setVisible(false);
        });
    }
    on([&] {
        // Button 49, "all units", stands above the list in the first 870 twips.
        ClickBotn(49).move(sx(15), 0, sx(2700), sy(870));
        ClickBotn(49).setPicture(skin("l20044"));
    });
    // -1 means no unit is chosen, and startUnitPractice refuses to start in that state. The click
    // on 49 at the end of this step leaves it at -1 as well.
    SelectedUnit = -1;
    on([&] {
        vtrlButton& b = ClickBotn(47);
        b.move(sx(150), sy(6270), sx(1185), sy(555));
        b.setPicture(skin("l20086"));
        b.setForeColor(forms::colors::White);
        b.setFontSize(9 * g.ScaleX);
        b.setCaption("1-10单元");
    });
    on([&] {
        vtrlButton& b = ClickBotn(48);
        b.move(sx(1365), sy(6270), sx(1185), sy(555));
        b.setPicture(skin("l20046"));
        b.setForeColor(forms::colors::White);
        b.setFontSize(9 * g.ScaleX);
        // With 12 units the caption reads "11-12单元". At 10 or fewer units, the block below
        // disables this button and renames the first one.
        b.setCaption("11-" + std::to_string(g.UnitCount) + "单元");
    });
    if (g.UnitCount <= 10) {
        on([&] { ClickBotn(48).setEnabled(false); });
        on([&] { ClickBotn(48).setCaption(""); });
        on([&] { ClickBotn(47).setCaption("1-" + std::to_string(g.UnitCount) + "单元"); });
    }

    on([&] {
        ImgUnitGezi.setPicture(skin("l20055"));
        ImgUnitGezi.moveTo(sx(2730), sy(1680));
    });
    on([&] {
        ImgUnitD.setPicture(skin("l20061"));
        // The bars start with zero height; showUnitSelection sets their heights and tops.
        ImgUnitD.move(sx(5910), sy(5550), sx(900), 0);
    });
    on([&] {
        ImgUnitC.setPicture(skin("l20062"));
        ImgUnitC.move(sx(5910 + 1500), sy(5550), sx(900), 0);
    });
    // 0 practises the whole unit, 1 only the questions flagged "T" and 2 only those flagged "F".
    UnitFilter = 0;
    for (int i = 37; i <= 39; ++i) on([&] { ClickBotn(i).move(sx(4485 + (i - 37) * 1500), sy(5700), sx(900), sy(375)); });
    // Button 37 takes its pressed skin, id 37 + 50, while 38 and 39 keep the plain ones from
    // FengMainCsh, the same scheme unitFilter uses.
    on([&] { ClickBotn(37).setPicture(skin("l20087")); });
    on([&] {
        imgPicIII.setPicture(skin("l20064"));
        imgPicIII.moveTo(sx(3150), sy(420));
    });
    on([&] {
        LblUnitDQCAP(1).moveTo(sx(4245), sy(630));
        LblUnitDQCAP(1).setFontSize(12 * g.ScaleX);
        LblUnitDQCAP(0).moveTo(LblUnitDQCAP(1).left(), sy(975));
        LblUnitDQCAP(0).setFontSize(10 * g.ScaleX);
        LblUnitDQCAP(2).moveTo(sx(4590), sy(1740));
        LblUnitDQCAP(3).setLeft(ImgUnitD.left() + sx(240));
        LblUnitDQCAP(4).setLeft(ImgUnitC.left() + sx(240));
    });
    // Starts on the totals of all units; SelectedUnit stays at -1.
    on([&] { ClickBotn_Click(49); });
    on([&] {
        PicKaCHLeft.moveTo(PicUnitLeft.left(), PicUnitLeft.top());
        PicKaCHLeft.setPicture(PicUnitLeft.picture());
    });
}

// Page 0 shows buttons 50-59 and page 1 shows 60-69; the second loop then hides every button past
// the last unit. With 12 units, page 1 shows only 60 and 61. The page button in use takes skin
// l20086.
void FrmFengmian::showUnitPage(int page) {
    Shared& g = p_.g;
    ClickBotn(47).setPicture(skin(page == 0 ? "l20086" : "l20046"));
    ClickBotn(48).setPicture(skin(page == 0 ? "l20046" : "l20086"));
    for (int i = 50; i <= 69; ++i) ClickBotn(i).setVisible((i < 60) == (page == 0));
    for (int i = 50 + g.UnitCount; i <= 69; ++i) ClickBotn(i).setVisible(false);
}

// Index 49 shows the totals of all units, and 50-69 shows a single unit. SelectedUnit becomes
// Index - 50, so 49 sets it back to -1.
void FrmFengmian::showUnitSelection(int Index) {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("clickbotn");
    SelectedUnit = Index - 50;
    long total = 0, notLearned = 0;
    if (Index == 49) {
        on([&] { LblUnitDQCAP(1).setCaption("所有题库中题目"); });
        // Fields 2 and 3 are summed over every row of the table, not just the first UnitCount
        // rows.
        for (const auto& row : g.UnitTable) {
            total += static_cast<long>(platform::val(row[2]));
            notLearned += static_cast<long>(platform::val(row[3]));
        }
    } else {
        int u = Index - 50;
        on([&] { showUnitPage(Index < 60 ? 0 : 1); });
        const auto& row = g.UnitTable[static_cast<std::size_t>(u)];
        on([&] { LblUnitDQCAP(1).setCaption("第" + std::to_string(u + 1) + "单元 " + row[1]); });
        total = static_cast<long>(platform::val(row[2]));
        notLearned = static_cast<long>(platform::val(row[3]));
    }
    on([&] { LblUnitDQCAP(2).setCaption(std::to_string(total) + "题"); });
    on([&] { LblUnitDQCAP(3).setCaption(std::to_string(total - notLearned) + "题"); });
    on([&] { LblUnitDQCAP(4).setCaption(std::to_string(notLearned) + "题"); });
    on([&] {
        // A selection without questions shows two empty bars.
        double c = total > 0 ? 3570.0 * static_cast<double>(notLearned) / static_cast<double>(total) : 0;
        double d = total > 0 ? 3570.0 * static_cast<double>(total - notLearned) / static_cast<double>(total) : 0;
        ImgUnitC.setHeight(sy(c));
        ImgUnitD.setHeight(sy(d));
        ImgUnitC.setTop(sy(5550 - c));
        ImgUnitD.setTop(sy(5550 - d));
        // Each count stands 240 twips above the top of its own bar.
        LblUnitDQCAP(3).setTop(ImgUnitD.top() - sy(240));
        LblUnitDQCAP(4).setTop(ImgUnitC.top() - sy(240));
    });
    // The chosen button is disabled so that it reads as selected, and pressing it again does
    // nothing.
    for (int i = 49; i <= 69; ++i) on([&] { ClickBotn(i).setEnabled(true); });
    on([&] { ClickBotn(Index).setEnabled(false); });
}

// Button 47 selects unit 0 (button 50) and 48 selects unit 10 (button 60). The selection already
// turns the page, so the second call only repeats it.
void FrmFengmian::unitPage(int Index) {
    SelectedUnit = 10 * (Index - 47);
    showUnitSelection(SelectedUnit + 50);
    showUnitPage(Index - 47);
}

// The pressed button takes skin id Index + 50 and the others their own; UnitFilter becomes 0, 1 or
// 2.
void FrmFengmian::unitFilter(int Index) {
    UnitFilter = Index - 37;
    for (int i = 37; i <= 39; ++i) ClickBotn(i).setPicture(skin("l200" + std::to_string(i == Index ? i + 50 : i)));
}

void FrmFengmian::startUnitPractice() {
    Shared& g = p_.g;
    // The advertisement strip is shown even when the message below refuses the start.
    PicAd.setVisible(true);
    if (SelectedUnit == -1) {
        ownMessage("单元练习", "l20072",
                   "\r\n本模块共有" + std::to_string(g.UnitCount) +
                       "单元\r\n\r\n请先点击左边单元名称选择您要学习的单元，再点开始学习！");
        return;
    }
    int u = SelectedUnit;
    const auto& row = g.UnitTable[static_cast<std::size_t>(u)];
    g.InteractionMode = 2;
    g.CurrentQuestion = 1;
    g.ListBase = static_cast<std::int16_t>(u);
    std::u32string flags = platform::toU32(row[4]);
    // Question codes are u * 100 + i, so question 7 of the unit at row 2 is 207. Each flag goes to
    // DoneBefore, and "T" also sets state 4. The count is capped at MaxEntries.
    if (UnitFilter == 0) {
        g.ListMode = 20;
        g.ListBase = static_cast<std::int16_t>(u);
        g.QuestionCount = static_cast<std::int16_t>(std::min(QuestionCodeList::MaxEntries, numberOf(row[2])));
        for (int i = 1; i <= g.QuestionCount; ++i) {
            // Flags shorter than the count leave DoneBefore empty and the state at 0.
            char32_t c = static_cast<std::size_t>(i) <= flags.size() ? flags[static_cast<std::size_t>(i - 1)] : U'\0';
            g.DoneBefore[static_cast<std::size_t>(i)] = c ? platform::fromU32(std::u32string(1, c)) : "";
            g.QuestionState[static_cast<std::size_t>(i)] = c == U'T' ? 4 : 0;
            g.QuestionCodes[static_cast<std::size_t>(i)] = u * 100 + i;
        }
        startLianXi();
        return;
    }
    char32_t want = UnitFilter == 1 ? U'T' : U'F';
    std::string list;
    for (std::size_t q = 0; q < flags.size(); ++q)
        if (flags[q] == want) list += twoDigits(u) + twoDigits(static_cast<int>(q + 1));
    if (list.empty()) {
        ownMessage("章节练习", "l20072", UnitFilter == 1 ? "\r\n\r\n\r\n您本部分没有已学题！" : "\r\n\r\n\r\n您本部分没有未学题！");
        return;
    }
    // InitShiTi records BuiltSetNumber, which startLianXi then passes to prepareSession.
    InitShiTi(list, 19);
    g.ListMode = UnitFilter == 1 ? 5 : 6;
    g.PaperSlot = static_cast<std::int16_t>(u);
    g.ListBase = UnitFilter == 1 ? 14 : 13;
    // Every entry of a filtered list carries the filter's flag, so DoneBefore and the state follow
    // from UnitFilter alone.
    for (int i = 1; i <= g.QuestionCount && i <= QuestionCodeList::MaxEntries; ++i) {
        g.DoneBefore[static_cast<std::size_t>(i)] = UnitFilter == 1 ? "T" : "F";
        g.QuestionState[static_cast<std::size_t>(i)] = UnitFilter == 1 ? 4 : 0;
    }
    startLianXi();
}

// Succeeds when buildListSet returns 0 or more. The number is kept, even when negative, for the
// next startLianXi.
bool FrmFengmian::InitShiTi(const std::string& btShuJu, int nBTTS) {
    forms::OnError on = p_.reporting("initshiti");
    BuiltSetNumber = buildListSet(p_, btShuJu, nBTTS, on);
    return BuiltSetNumber >= 0;
}

// A refused session calls refuseLaunch and leaves this window open; otherwise the window unloads
// before the working windows show.
void FrmFengmian::startLianXi() {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("startlianxi");
    if (!prepareSession(p_, BuiltSetNumber, progressUnread_, on)) {
        refuseLaunch();
        return;
    }
    on([&] { unload(); });
    // List modes 0 and 8 are the ones startPaper sets for fixed and random papers; these go
    // through the login window.
    if (g.ListMode == 0 || g.ListMode == 8) {
        // The exam login opens the working windows itself.
        on([&] { p_.frmLogon().show(); });
        return;
    }
    // Both timers of the question window are enabled before either window shows.
    on([&] { p_.frmTm().TimerREDO.setEnabled(true); });
    on([&] { p_.frmTm().TimKsModel.setEnabled(true); });
    on([&] { p_.frmTm().show(); });
    on([&] { p_.frmMain().show(); });
}

// ---- paper section ----

namespace {

// A paper's place in its group, from 1, as its title counts it.
std::string numeral(int k) {
    // 1-10 map to one numeral each, and 11-19 to "十" plus the numeral, so 13 gives 十三. In
    // paperStep, k + 1 stays within 1-18.
    static const std::u32string digits = U"一二三四五六七八九十";
    if (k >= 1 && k <= 10) return platform::fromU32(digits.substr(static_cast<std::size_t>(k - 1), 1));
    if (k >= 11 && k <= 19) return "十" + platform::fromU32(digits.substr(static_cast<std::size_t>(k - 11), 1));
    return "";
}

// Rows stand two to a line; a group of more than ten papers needs a sixth line, so its lines
// stand closer to keep it inside the panel.
int rowTop(int k, int groupSize) { return 120 + (k / 2) * (groupSize > 10 ? 1110 : 1350); }

}  // namespace

// 4-7 papers give slot 1, 8-11 slot 3, 12-15 slot 5, and anything else, including fewer than four,
// slot 7. With 10 papers, slots 0-3 are sprint papers and 4-9 mock papers.
int FrmFengmian::sprintLastSlot(int paperCount) {
    if (paperCount >= 4 && paperCount <= 7) return 1;
    if (paperCount >= 8 && paperCount <= 11) return 3;
    if (paperCount >= 12 && paperCount <= 15) return 5;
    return 7;
}

void FrmFengmian::paperStep(forms::OnError& on) {
    Shared& g = p_.g;
    for (int i = 28; i <= 31; ++i) on([&] { ClickBotn(i).move(sx(15), sy(15 + (i - 28) * 750), sx(2700), sy(750)); });
    SprintLastSlot = sprintLastSlot(g.PaperCount);

    struct Group {
        int first, last, size;
        const char* word;
        forms::Color color;
        bool shown;
        const char* deletion;
    };
    // Sprint papers run from slot 0, mock papers from the next slot up to FirstRandomSlot - 1, and
    // random papers from FirstRandomSlot to 29. size sets rowTop's spacing, and only sprint rows
    // start shown.
    const Group groups[] = {
        {0, SprintLastSlot, SprintLastSlot + 1, "冲刺试卷", forms::rgb(12, 127, 233), true, ""},
        {SprintLastSlot + 1, FirstRandomSlot - 1, std::max(0, g.PaperCount - SprintLastSlot - 1), "模拟试卷",
         forms::rgb(51, 51, 51), false, ""},
        {FirstRandomSlot, PaperSlots - 1, RandomPaperLimit, "随机试卷", forms::rgb(51, 51, 51), false, "删除试卷"}};
    for (const Group& group : groups) {
        for (int s = group.first; s <= group.last; ++s) {
            const int k = s - group.first;
            // With a group of 12, rows 0 and 1 stand at 120 and rows 2 and 3 at 1230, two to a
            // line.
            on([&] { ImgShiJuan(s).setTop(sy(rowTop(k, group.size))); });
            on([&] { LblShiJuanBiao(s).setCaption(group.word + numeral(k + 1)); });
            on([&] { LblShiJuanBiao(s).setForeColor(group.color); });
            on([&] { ImgShiJuan(s).setVisible(group.shown); });
            on([&] { LblShiJuanDel(s).setCaption(group.deletion); });
        }
    }

    // The table is reset first, so an unreadable history shows empty rather than what an earlier
    // build read.
    HistoryTable = ExamHistory();
    on([&] {
        auto read = readExamHistory(g.HeldRecords, recordfile::path(g.ProgramFolder, recordfile::ExamHistory));
        if (!read) platform::raise(75);
        HistoryTable = *read;
    });

    forms::PicturePtr background, hand;
    on([&] { background = skin("l20065"); });
    on([&] { hand = skin("9l0015"); });
    for (int s = 0; s < PaperSlots; ++s) {
        forms::Image& row = ImgShiJuan(s);
        // Even slots sit in the left column at 2880 and odd slots in the right at 7440. The top
        // comes from the group loop above, which must therefore run first.
        on([&] { row.move(sx(2880 + (s % 2) * 4560), row.top(), sx(4410), sy(1200)); });
        on([&] { row.setPicture(background); });
        on([&] {
            // Offsets are design twips from the row's left edge; the title is 10 pt and the rest 9
            // pt.
            auto left = [&](forms::Label& l, int dx, double size) {
                l.setLeft(row.left() + sx(dx));
                l.setFontSize(size * g.ScaleX);
            };
            left(LblShiJuanBiao(s), 120, 10);
            left(LblShiJuanTime(s), 120, 9);
            left(LblShiJuanSSSS(s), 120, 9);
            left(LblShiJuanScore(s), 1140, 9);
            left(LblShiJuanCCC(s), 1800, 9);
            left(LblShiJuanCuoTi(s), 2520, 9);
            left(LblShiJuanDel(s), 1800, 9);
        });
        on([&] {
            LblShiJuanScore(s).setCaption("");
            LblShiJuanScore(s).setAlignment(2);
        });
        // Runs after the frame's left edge is set, because scoreInBlanks measures from it. The
        // score's top is replaced a few steps later.
        on([&] { scoreInBlanks(s); });
        on([&] {
            for (forms::Label* l : {&LblShiJuanCCC(s), &LblShiJuanDel(s)}) {
                l->setMousePointer(99);
                l->setMouseIcon(hand);
            }
        });
        // The start button sits at the row's lower right, 3000 across and 630 down.
        on([&] { ClickBotn(70 + s).move(row.left() + sx(3000), row.top() + sy(630), sx(1275), sy(450)); });
        on([&] {
            LblShiJuanBiao(s).setTop(row.top() + sy(210));
            LblShiJuanTime(s).setTop(row.top() + sy(555));
            for (forms::Label* l : {&LblShiJuanSSSS(s), &LblShiJuanScore(s), &LblShiJuanCCC(s), &LblShiJuanCuoTi(s)})
                l->setTop(row.top() + sy(870));
            LblShiJuanDel(s).setTop(row.top() + sy(225));
        });
        // The labels and the start button take the row's visibility, which the group loop set from
        // shown.
        on([&] { rowFollowsBackground(s); });
        // A missing file is no error: nothing was left unfinished.
        std::size_t unfinished = 0;
        on([&] {
            const auto codes =
                readPaperWrong(g.HeldRecords, recordfile::path(g.ProgramFolder, recordfile::paperWrong(s)));
            if (!codes) platform::raise(75);
            unfinished = codes->size();
        });
        // The count of codes the paper's wrong-question file holds, shown as "(3)".
        on([&] { LblShiJuanCuoTi(s).setCaption("(" + std::to_string(unfinished) + ")"); });
        // The first 16 characters of the slot's last exam time.
        on([&] { LblShiJuanTime(s).setCaption("最后考试时间：" + platform::leftChars(HistoryTable.time(s), 16)); });
        on([&] { LblShiJuanScore(s).setCaption(HistoryTable.score(s)); });
    }

    on([&] { ImgSuiJi.moveTo(sx(2730), sy(90)); });
    on([&] { ImgSuiJi.setPicture(skin("l20066")); });
    on([&] { ImgSuiJi.setVisible(false); });
    on([&] { ClickBotn(21).setVisible(ImgSuiJi.visible()); });
    on([&] { LblNoHis.moveTo(sx(4680), sy(2160)); });
    on([&] { LblNoHis.setFontSize(20 * g.ScaleX); });
    on([&] { LblNoHis.setVisible(false); });
    // Opens the sprint tab, which also sets each row's visibility from the paper count.
    on([&] { ClickBotn_Click(28); });
}

// Centred in the blanks, a score of up to four characters ("97.5") stays clear of "分"; one
// standing at a fixed left edge ran over it from three characters on.
void FrmFengmian::scoreInBlanks(int s) {
    const forms::Label& frame = LblShiJuanSSSS(s);
    forms::Label& score = LblShiJuanScore(s);
    forms::Host& host = rt().host();
    // Both widths are measured in the frame's font, so the score label covers exactly the blanks.
    // The alignment paperStep gives it centres the score within them.
    const int lead = host.measureText(frame.font(), ScoreLead).width;
    const int blanks = host.measureText(frame.font(), ScoreBlanks).width;
    score.move(frame.left() + lead, score.top(), blanks, frame.height());
}

// The seven labels and start button 70 + s show only while the row's background shows.
void FrmFengmian::rowFollowsBackground(int s) {
    const bool shown = ImgShiJuan(s).visible();
    for (forms::ControlArray<forms::Label>* labels :
         {&LblShiJuanBiao, &LblShiJuanTime, &LblShiJuanSSSS, &LblShiJuanScore, &LblShiJuanCCC, &LblShiJuanCuoTi,
          &LblShiJuanDel})
        (*labels)(s).setVisible(shown);
    ClickBotn(70 + s).setVisible(shown);
}

void FrmFengmian::paperTab(int Index) {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("clickbotn");
    on([&] { LblNoHis.setVisible(false); });
    for (int i = 28; i <= 31; ++i) on([&] { ClickBotn(i).setEnabled(true); });
    on([&] { ClickBotn(Index).setEnabled(false); });
    // Rows first to last shown, their start buttons in the tab's skin; every other row hidden.
    auto showRows = [&](int first, int last, const char* startSkin) {
        forms::PicturePtr start;
        // The skin is loaded only when some row will show, and each shown row's button takes it.
        if (first <= last) on([&] { start = skin(startSkin); });
        for (int s = 0; s < PaperSlots; ++s) {
            const bool shown = s >= first && s <= last;
            on([&] { ImgShiJuan(s).setVisible(shown); });
            if (shown) on([&] { ClickBotn(70 + s).setPicture(start); });
        }
    };
    switch (Index) {
        case 28:
            // Only papers the bank has: a bank of fewer than four still ends its first tab at 7.
            showRows(0, std::min(SprintLastSlot, g.PaperCount - 1), "l20047");
            on([&] { ImgSuiJi.setVisible(false); });
            break;
        case 29:
            // With 6 papers, rows 2-5 show. With fewer than four, the first row (8) is past the
            // last and none show.
            showRows(SprintLastSlot + 1, g.PaperCount - 1, "l20048");
            on([&] { ImgSuiJi.setVisible(false); });
            break;
        case 30:
            // No rows show; only the random-paper picture shows, with its button 21.
            showRows(0, -1, "");
            on([&] { ImgSuiJi.setVisible(true); });
            break;
        default:
            // Three listed papers show rows FirstRandomSlot to FirstRandomSlot + 2. With none
            // listed, the no-history label shows instead.
            showRows(FirstRandomSlot, FirstRandomSlot - 1 + RandomPaperCount, "l20048");
            on([&] { LblNoHis.setVisible(RandomPaperCount == 0); });
            on([&] { ImgSuiJi.setVisible(false); });
            break;
    }
    on([&] { ClickBotn(21).setVisible(ImgSuiJi.visible()); });
    // This runs last, after every background's visibility is settled.
    for (int s = 0; s < PaperSlots; ++s) on([&] { rowFollowsBackground(s); });
}

void FrmFengmian::drawRandomPaper() {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("clickbotn");
    std::vector<int> counts;
    // One count per unit, taken from field 2 of the table.
    for (int u = 0; u < g.UnitCount; ++u) counts.push_back(numberOf(g.UnitTable[static_cast<std::size_t>(u)][2]));
    platform::RandomNumbers& random = p_.random();
    // Reseeded at every draw, so two draws in a row can differ.
    random.reseed();
    // No list comes back when the bank cannot fill a paper; the message says fewer than 40
    // questions.
    const std::optional<std::string> list = drawPaperCodes(counts, random);
    if (!list) {
        ownMessage("随机试卷", "l20072", "\r\n\r\n题库中的题目不足40道，\r\n无法生成随机试卷！");
        return;
    }
    // The paper is recorded only once its set stands whole: a refused launch would otherwise
    // have pushed the oldest paper out for an exam that never starts.
    if (!InitShiTi(*list, 19)) {
        refuseLaunch();
        return;
    }
    g.QuestionCount = PaperCodes;
    g.PaperSlot = FirstRandomSlot;
    g.ListMode = 8;
    g.ListBase = 11;
    g.InteractionMode = 3;
    g.CurrentQuestion = 1;
    // Every entry starts unanswered: "F" with state 0.
    clearPaperEntries(PaperCodes);
    const std::string time = platform::timeText(p_.localNow());
    const int listed = RandomPaperCount;
    // drawRecords plans the paper's writes against the current count, since a new paper may push
    // the oldest out. The paper starts only once the group is saved.
    if (!savePaperRecords([&] { return drawRecords(g.HeldRecords, g.ProgramFolder, *list, listed, time); }, on,
                          "本次随机试卷没有开始。"))
        return;
    startLianXi();
}

void FrmFengmian::clearPaperEntries(int count) {
    Shared& g = p_.g;
    // Entries 1 to count are reset, never past MaxEntries.
    for (int i = 1; i <= count && i <= QuestionCodeList::MaxEntries; ++i) {
        g.DoneBefore[static_cast<std::size_t>(i)] = "F";
        g.QuestionState[static_cast<std::size_t>(i)] = 0;
    }
}

void FrmFengmian::startPaper(int Index) {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("clickbotn");
    // Buttons 70-99 map to slots 0-29.
    const int slot = Index - 70;
    const bool fixed = slot < FirstRandomSlot;
    // A fixed paper is its line of the bank's catalogue, a random one its line of the papers
    // drawn; a line that is not there, or not 40 whole codes, starts nothing.
    std::optional<std::string> line;
    on([&] {
        if (fixed) {
            const auto lines = platform::readLines(g.DataDir + "288891.mxy");
            // Slot s reads catalogue line s + 3, after the counts lines, so slot 0 is the third
            // line.
            if (static_cast<std::size_t>(slot) + 3 <= lines.size()) line = lines[static_cast<std::size_t>(slot) + 2];
        } else {
            const auto papers =
                readRandomPapers(g.HeldRecords, recordfile::path(g.ProgramFolder, recordfile::RandomPapers));
            if (!papers) platform::raise(75);
            // Slot FirstRandomSlot reads the first paper drawn.
            const std::size_t k = static_cast<std::size_t>(slot - FirstRandomSlot + 1);
            if (k <= papers->size()) line = (*papers)[k - 1];
        }
    });
    const std::vector<std::string> codes = line ? splitCodes(*line) : std::vector<std::string>();
    // The size test comes first: with no line, codes is empty and the text test, which reads
    // *line, is never reached. Both the split count and the trimmed length must match, at four
    // characters per code.
    if (codes.size() != PaperCodes || platform::charCount(platform::trimSpaces(*line)) != 4 * PaperCodes) {
        refuseLaunch();
        return;
    }
    g.PaperSlot = static_cast<std::int16_t>(slot);
    // A fixed paper passes slot + 0 as its set, so slot 5 passes 5; a random paper passes 11 + 8 =
    // 19.
    g.ListBase = static_cast<std::int16_t>(fixed ? slot : 11);
    g.ListMode = fixed ? 0 : 8;
    InitShiTi(joinCodes(codes), g.ListBase + g.ListMode);
    g.QuestionCount = PaperCodes;
    g.InteractionMode = 3;
    g.CurrentQuestion = 1;
    clearPaperEntries(PaperCodes);
    startLianXi();
}

void FrmFengmian::LblShiJuanCCC_Click(int Index) {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("lblshijuancc");
    // Indices outside the 30 slots are ignored.
    if (Index < 0 || Index >= PaperSlots) return;
    // Whole codes only, as the paper's row counts them and the end of the review reads them.
    std::vector<std::string> codes;
    on([&] {
        const auto read =
            readPaperWrong(g.HeldRecords, recordfile::path(g.ProgramFolder, recordfile::paperWrong(Index)));
        if (!read) platform::raise(75);
        codes = *read;
    });
    // An unreadable file is reported and leaves codes empty, so the same message follows.
    if (codes.empty()) {
        ownMessage("没有生成错题", "l20071",
                   "\r\n\r\n\r\n你可能是还没有做本套试题，或者上次得分为0。\r\n请点“开始考试”做本套试题。", on);
        return;
    }
    InitShiTi(joinCodes(codes), 19);
    // Capped at MaxEntries, which clearPaperEntries also respects.
    g.QuestionCount = static_cast<std::int16_t>(std::min<std::size_t>(codes.size(), QuestionCodeList::MaxEntries));
    g.PaperSlot = static_cast<std::int16_t>(Index);
    g.InteractionMode = 2;
    g.CurrentQuestion = 1;
    g.ListMode = 2;
    g.ListBase = 17;
    clearPaperEntries(g.QuestionCount);
    startLianXi();
}

void FrmFengmian::LblShiJuanDel_Click(int Index) {
    Shared& g = p_.g;
    forms::OnError on = p_.reporting("lblshijuandel");
    // Only a listed random paper can go; a fixed paper's label has no caption.
    if (Index < FirstRandomSlot || Index > FirstRandomSlot - 1 + RandomPaperCount) return;
    ownMessage("删除试卷", "l20071", "\r\n\r\n\r\n您确实要删除本套随机试题吗？", on);
    // Only an answer of 1 deletes; any other result leaves the records untouched.
    if (g.MsgBoxResult != 1) return;
    const int listed = RandomPaperCount;
    if (!savePaperRecords([&] { return deletionRecords(g.HeldRecords, g.ProgramFolder, Index, listed); }, on,
                          "删除没有完成。"))
        return;
    // The whole screen is rebuilt, so the paper count, the rows and the history follow what
    // remains.
    FengMainCsh();
}

bool FrmFengmian::savePaperRecords(const std::function<std::vector<RecordWrite>()>& plan, forms::OnError& on,
                                   const std::string& notDone) {
    std::vector<RecordWrite> writes;
    // A file the start of the program holds is not written: the next start completes its group.
    auto unheld = [&] {
        return std::none_of(writes.begin(), writes.end(),
                            [&](const RecordWrite& w) { return p_.g.HeldRecords.holds(w.path); });
    };
    // The papers, the history and the wrong-question files move slots together: one group.
    const bool saved = on([&] { writes = plan(); }) && unheld() && on([&] {
                           std::vector<RecordBytes> group;
                           for (const RecordWrite& w : writes) group.push_back(w.planned());
                           // The writes go out as one group, and HeldRecords is passed along with
                           // them.
                           writeRecordGroup(group, &p_.g.HeldRecords);
                       });
    if (saved) return true;
    ownMessage("保存记录", "l20072", "\r\n\r\n试卷记录未能保存，\r\n" + notDone, on);
    return false;
}

void FrmFengmian::refuseLaunch() {
    // The reporter is passed to the program-level refuseLaunch for its icon failures.
    forms::OnError iconFailure = p_.reporting("clickbotn");
    qz::refuseLaunch(p_, iconFailure);
}

// ---- help section and information labels ----

namespace {

// Page n belongs to button 32 + n and to the file l3818n.mxy in the data folder.
const std::array<const char*, 5> HelpTitles = {"软件介绍", "备考指南", "考试大纲", "答题技巧", "常见问题"};

// Our own links, used in place of the installation's when its entry 26 begins with "2099":
// the web site, a second site and two customer-service chats.
const std::array<const char*, 4> BuiltInLinks = {
    "https://www.quorvane.invalid/",
    "https://learn.quorvane.invalid/",
    "tencent://message/?uin=800100201&Site=quorvane&Menu=yes",
    "tencent://message/?uin=800100202&Site=quorvane&Menu=yes",
};

}  // namespace

void FrmFengmian::helpStep(forms::OnError& on) {
    Shared& g = p_.g;
    on([&] {
        PicHelpLeft.moveTo(PicUnitLeft.left(), PicUnitLeft.top());
        PicHelpLeft.setPicture(PicUnitLeft.picture());
    });
    for (int i = 32; i <= 36; ++i) on([&] { ClickBotn(i).move(sx(15), sy(15 + (i - 32) * 750), sx(2700), sy(750)); });
    // The notice stands over the panel's bottom: the page ends above it, so no line of it is
    // ever hidden there.
    on([&] {
        // In design twips, PicAd's top of 8100, less PicHelp's 1650, less 870 leaves 5580, under
        // the 5880 cap. The height is clamped at 0.
        const int aboveNotice = PicAd.top() - PicHelp.top() - sy(870);
        WebHelpCON.move(sx(2880), sy(870), sx(9090), std::max(0, std::min(sy(5880), aboveNotice)));
    });
    on([&] { LlbHelpCAP.setCaption(""); });
    on([&] { LlbHelpCAP.setAlignment(2); });
    // Wide enough for a title of six characters at its size; the titles have four.
    on([&] { LlbHelpCAP.move(sx(6960), sy(240), sx(2520), sy(480)); });
    on([&] { LlbHelpCAP.setFontSize(20 * g.ScaleX); });
    // Loads page 0 directly, not through on.
    ClickBotn_Click(32);
}

// Unlike sectionSwitch, the top-strip tabs keep their enabled state and no tab is disabled.
void FrmFengmian::openHelp() {
    forms::OnError on = p_.reporting("clickbotn");
    on([&] { PicTOP.setVisible(true); });
    for (forms::PictureBox* box : {&PicTiKu, &PicKaCH, &PicBiaoZhi, &PicCuoTi}) on([&] { box->setVisible(false); });
    on([&] { PicHelp.setVisible(true); });
    on([&] { PicAd.setVisible(true); });
}

// For n = 2 the path is the data folder plus "l38182.mxy".
std::string FrmFengmian::helpPagePath(int n) const { return p_.g.DataDir + "l3818" + std::to_string(n) + ".mxy"; }

// The title and the page buttons of help page n: its own button is the one that cannot be pressed.
void FrmFengmian::markHelpPage(int n, forms::OnError& on) {
    for (int i = 32; i <= 36; ++i) on([&] { ClickBotn(i).setEnabled(true); });
    on([&] { LlbHelpCAP.setCaption(HelpTitles[static_cast<std::size_t>(n)]); });
    // The page's own button is disabled after all five are re-enabled, so exactly one stays
    // pressed.
    on([&] { ClickBotn(32 + n).setEnabled(false); });
}

void FrmFengmian::showHelpPage(int Index) {
    forms::OnError on = p_.reporting("clickbotn");
    const int n = Index - 32;
    markHelpPage(n, on);
    on([&] { WebHelpCON.navigate(helpPagePath(n)); });
}

// A link of one help page to another: the title and the page buttons follow the page shown,
// which is not loaded again.
void FrmFengmian::WebHelpCON_NavigateComplete2(const std::string& URL) {
    forms::OnError on = p_.reporting("clickbotn");
    for (int n = 0; n < 5; ++n) {
        // The loaded URL is compared with each page's resolved path; a page that matches none
        // leaves the title and buttons as they were.
        if (platform::resolvePath(helpPagePath(n)) != URL) continue;
        markHelpPage(n, on);
        return;
    }
}

void FrmFengmian::LblInfo_Click(int Index) {
    const auto& pi = p_.g.ProductInfo;
    forms::OnError on = p_.reporting("lblinfo");
    int link = 0;
    // Labels 0 and 21 open the about window. Labels 1 and 17 open link 1, 18 link 2, 3 and 20 link
    // 3, and 19 link 4; label 2 and any other index do nothing.
    switch (Index) {
        case 0: case 21: on([&] { p_.frmAbout().show(true); }); return;
        case 1: case 17: link = 1; break;
        case 18: link = 2; break;
        case 3: case 20: link = 3; break;
        case 19: link = 4; break;
        default: return;
    }
    on([&] {
        // When entry 26 starts with "2099", BuiltInLinks[link - 1] is opened; otherwise product
        // entry link (1-4) is.
        const bool ours = platform::trimSpaces(pi[26]).starts_with("2099");
        const std::string target = ours ? BuiltInLinks[static_cast<std::size_t>(link - 1)] : pi[static_cast<std::size_t>(link)];
        p_.svc.shell->openLink(target);
    });
}

// ---- favourites and wrong questions ----

namespace {

// The counters have no design size; 900 x 300 holds a centred four-digit count in 10 pt.
constexpr double CounterWidth = 900;
constexpr double CounterHeight = 300;

// Three line breaks push the text down in the box, as the other prompts on this screen do.
std::string reviewPrompt(const char* text) { return std::string("\r\n\r\n\r\n") + text; }

}  // namespace

// Pair 0 is the favourites set and 1 the wrong-question set. Binding an int& to the returned
// filter shows that filter refers to the member itself, so writes through it persist.
FrmFengmian::ReviewControls FrmFengmian::reviewControls(int pair) {
    if (pair == 0) return {ImgBiaoZhiBack, LblBiaoZhiWei, LblBiaoZhiYI, FavouritesFilter};
    return {ImgCuoTiBack, LblCuoTiWei, LblCuoTiYI, WrongFilter};
}

void FrmFengmian::reviewStep(forms::OnError& on) {
    Shared& g = p_.g;
    for (int pair = 0; pair < 2; ++pair) {
        const review::Pair& t = review::Pairs[static_cast<std::size_t>(pair)];
        ReviewControls c = reviewControls(pair);
        on([&] { c.back.moveTo(0, 0); });
        on([&] { c.back.setPicture(skin(t.background)); });
        for (forms::Label* l : {&c.notReviewed, &c.reviewed}) {
            on([&] {
                l->setCaption("00");
                l->setAlignment(2);
                l->setFontSize(10 * g.ScaleX);
            });
        }
        on([&] { c.notReviewed.move(sx(7140), sy(2385), sx(CounterWidth), sy(CounterHeight)); });
        on([&] { c.reviewed.move(sx(7140), sy(2835), sx(CounterWidth), sy(CounterHeight)); });
        const int first = t.firstFilterButton;
        on([&] { ClickBotn(first).move(sx(5775), sy(2235), sx(1200), sy(450)); });
        on([&] { ClickBotn(first + 1).move(sx(5775), sy(2685), sx(1200), sy(450)); });
        // Each pair starts filtered on questions not yet reviewed. Its first button takes the
        // pressed skin (id + 50) and the second its plain one.
        c.filter = review::NotReviewed;
        on([&] { ClickBotn(first).setPicture(skin("l200" + std::to_string(first + 50))); });
        on([&] { ClickBotn(first + 1).setPicture(skin("l200" + std::to_string(first + 1))); });
        on([&] {
            const auto list = readReviewedList(g.HeldRecords, recordfile::path(g.ProgramFolder, t.listFile),
                                               recordfile::path(g.ProgramFolder, t.reviewFile));
            if (!list) platform::raise(75);
            // Both counters come from one read of the list and its review file; a failed read
            // leaves "00".
            const review::Counts n = review::count(*list);
            c.notReviewed.setCaption(std::to_string(n.notReviewed));
            c.reviewed.setCaption(std::to_string(n.reviewed));
        });
    }
}

void FrmFengmian::reviewFilter(int Index) {
    // Buttons 40 and 41 belong to pair 0, 42 and 43 to pair 1. Even offsets toggle NotReviewed and
    // odd ones Reviewed.
    const int pair = Index <= 41 ? 0 : 1;
    const int flag = (Index - 40) % 2 == 0 ? review::NotReviewed : review::Reviewed;
    int& filter = reviewControls(pair).filter;
    // The filter is a bit mask and XOR toggles one bit. With both bits off it is 0, and practice
    // and clear then do nothing.
    filter ^= flag;
    ClickBotn(Index).setPicture(skin("l200" + std::to_string((filter & flag) ? Index + 50 : Index)));
}

void FrmFengmian::reviewPractice(int pair) {
    Shared& g = p_.g;
    const review::Pair& t = review::Pairs[static_cast<std::size_t>(pair)];
    const int filter = reviewControls(pair).filter;
    if (filter == 0) return;
    const auto list = readReviewedList(g.HeldRecords, recordfile::path(g.ProgramFolder, t.listFile),
                                       recordfile::path(g.ProgramFolder, t.reviewFile));
    // This raise is outside any on here; it reaches the on in ClickBotn_Click, which reports it.
    if (!list) platform::raise(75);
    if (list->codes.empty()) {
        ownMessage(t.practiceTitle, "l20072", reviewPrompt(t.nothingRecorded));
        return;
    }
    const review::Practice pr = review::practice(*list, filter);
    if (pr.codes.empty()) {
        ownMessage(t.practiceTitle, "l20072", reviewPrompt(filter == review::NotReviewed ? t.noNotReviewed : t.noReviewed));
        return;
    }
    // The practice's group chooses the list mode and base from the pair's tables.
    g.ListMode = static_cast<std::int16_t>(t.listMode[static_cast<std::size_t>(pr.group)]);
    g.ListBase = static_cast<std::int16_t>(t.listBase[static_cast<std::size_t>(pr.group)]);
    // All PracticeLimit entries are copied, however many codes the practice has.
    for (std::size_t k = 1; k <= review::PracticeLimit; ++k) {
        g.DoneBefore[k] = pr.doneBefore[k - 1];
        g.QuestionState[k] = static_cast<std::int16_t>(pr.questionState[k - 1]);
    }
    InitShiTi(joinCodes(pr.codes), 19);
    g.QuestionCount = static_cast<std::int16_t>(pr.codes.size());
    g.InteractionMode = 2;
    startLianXi();
}

void FrmFengmian::reviewClear(int pair) {
    Shared& g = p_.g;
    const review::Pair& t = review::Pairs[static_cast<std::size_t>(pair)];
    ReviewControls c = reviewControls(pair);
    const int filter = c.filter;
    if (filter == 0) return;
    // Reset first, so a box closed without an answer leaves 0 and clears nothing.
    g.MsgBoxResult = 0;
    // The question is chosen by filter - 1, for filters 1, 2 and 3.
    ownMessage(t.clearTitle, "l20071", reviewPrompt(t.clearQuestion[static_cast<std::size_t>(filter - 1)]));
    if (g.MsgBoxResult == 0) return;
    const std::string listPath = recordfile::path(g.ProgramFolder, t.listFile);
    const std::string reviewPath = recordfile::path(g.ProgramFolder, t.reviewFile);
    // A pair that cannot be read is not written over with what was not seen.
    const auto list = readReviewedList(g.HeldRecords, listPath, reviewPath);
    if (!list) platform::raise(75);
    if (list->codes.empty()) return;
    // Held, or a write that fails (a full disk): the pair stays as it was, and the learner knows.
    bool cleared = !g.HeldRecords.holds(listPath) && !g.HeldRecords.holds(reviewPath);
    if (cleared) {
        try {
            writeReviewedList(listPath, reviewPath, review::clear(*list, filter), &g.HeldRecords);
        } catch (const platform::VbError&) {
            cleared = false;
        }
    }
    if (!cleared) {
        ownMessage("保存记录", "l20072", "\r\n\r\n学习记录未能保存，\r\n本次清除没有完成。");
        return;
    }
    // Only the counters of the bits that were cleared go to 0.
    if (filter & review::NotReviewed) c.notReviewed.setCaption("0");
    if (filter & review::Reviewed) c.reviewed.setCaption("0");
}

// ---- dispatch ----

void FrmFengmian::ClickBotn_Click(int Index) {
    forms::OnError on = p_.reporting("clickbotn");
    switch (Index) {
        // Buttons on the window and on the top strip share their actions, so each section keeps
        // minimise and exit.
        case 2: case 13: on([&] { setWindowState(1); }); break;
        case 3: case 14: on([&] { confirmExit(); }); break;
        case 4: case 16: sectionSwitch(PicTiKu, 16); break;
        case 5: case 17: sectionSwitch(PicKaCH, 17); break;
        case 6: case 18: sectionSwitch(PicBiaoZhi, 18); break;
        case 7: case 19: sectionSwitch(PicCuoTi, 19); break;
        case 11: openHelp(); break;
        case 32: case 33: case 34: case 35: case 36: showHelpPage(Index); break;
        case 8:
            p_.g.ShowUpdateWindow = 1;
            on([&] { p_.frmUpdata().show(); });
            break;
        case 12: on([&] { p_.svc.shell->openLink(p_.g.ProductInfo[2]); }); break;
        case 15: on([&] { backToCover(); }); break;
        case 20: on([&] { startUnitPractice(); }); break;
        case 21: on([&] { drawRandomPaper(); }); break;
        case 22: case 24: on([&] { reviewPractice((Index - 22) / 2); }); break;
        case 23: case 25: on([&] { reviewClear((Index - 23) / 2); }); break;
        case 28: case 29: case 30: case 31: on([&] { paperTab(Index); }); break;
        case 40: case 41: case 42: case 43: on([&] { reviewFilter(Index); }); break;
        case 37: case 38: case 39: on([&] { unitFilter(Index); }); break;
        case 47: case 48: on([&] { unitPage(Index); }); break;
        default:
            // Indices 49-69 select units and 70-99 start papers; any index not listed here is
            // ignored.
            if (Index >= 49 && Index <= 69) on([&] { showUnitSelection(Index); });
            if (Index >= 70 && Index <= 99) on([&] { startPaper(Index); });
            break;
    }
}

void FrmFengmian::sectionSwitch(forms::PictureBox& panel, int tab) {
    forms::OnError on = p_.reporting("clickbotn");
    on([&] { PicTOP.setVisible(true); });
    for (forms::PictureBox* box : {&PicTiKu, &PicKaCH, &PicBiaoZhi, &PicCuoTi, &PicHelp})
        on([&] { box->setVisible(box == &panel); });
    for (int i = 15; i <= 19; ++i) on([&] { ClickBotn(i).setEnabled(true); });
    on([&] { ClickBotn(tab).setEnabled(false); });
    // Opening the units picks the first mostly unlearned unit, and opening the papers picks a tab
    // from the scores.
    if (tab == 16) on([&] { chooseUnit(); });
    if (tab == 17) on([&] { choosePaperTab(); });
    on([&] { PicAd.setVisible(true); });
}

void FrmFengmian::chooseUnit() {
    Shared& g = p_.g;
    // The first unit less than 80 % learned; a unit without questions counts as unlearned,
    // so the search ends at the first row past the last unit at the latest.
    int k = 49;
    for (;;) {
        ++k;
        std::size_t row = static_cast<std::size_t>(k - 50);
        double c = row < g.UnitTable.size() ? platform::val(g.UnitTable[row][2]) : 0;
        double n = row < g.UnitTable.size() ? platform::val(g.UnitTable[row][3]) : 0;
        // A unit without questions becomes 10 of 10 unlearned. With (40, 4) the ratio is 0.1 and
        // the search goes on; with (30, 12) it is 0.4 and the search stops.
        if (c == 0) c = n = 10;
        if (n / c > 0.2) break;
    }
    // With no units at all, k stops at 50 and is clamped to 49, the all-units button.
    if (k > g.UnitCount + 49) k = g.UnitCount + 49;
    ClickBotn_Click(k);
}

void FrmFengmian::choosePaperTab() {
    int f = 1, j = 0;
    do {
        ++j;
        // Reads scores 1 to SprintLastSlot. Any score under 75 opens the sprint tab 28, and all at
        // 75 or more open tab 29.
        if (platform::val(HistoryTable.score(j)) < 75) f = 0;
    } while (f != 0 && j < SprintLastSlot);
    ClickBotn_Click(f == 0 ? 28 : 29);
}

void FrmFengmian::backToCover() {
    // Hides every section and the top strip and re-enables the tabs, so the cover picture is all
    // that remains.
    for (forms::PictureBox* box : {&PicTOP, &PicTiKu, &PicKaCH, &PicBiaoZhi, &PicCuoTi, &PicHelp}) box->setVisible(false);
    for (int i = 15; i <= 19; ++i) ClickBotn(i).setEnabled(true);
    PicAd.setVisible(false);
}

void FrmFengmian::ownMessage(const std::string& title, const std::string& icon, const std::string& prompt) {
    // The program's own message box; its answer is left in MsgBoxResult for the caller.
    forms::OnError iconFailure = p_.reporting("clickbotn");
    ownMessage(title, icon, prompt, iconFailure);
}

void FrmFengmian::ownMessage(const std::string& title, const std::string& icon, const std::string& prompt,
                             forms::OnError& iconFailure) {
    p_.frmQZMSGBOX().ask(title, icon, prompt, iconFailure);
}

void FrmFengmian::confirmExit() {
    ownMessage("退出系统", "l20071", "\r\n\r\n\r\n您确实要退出学习软件吗？");
    // An answer of 1 ends the program.
    if (p_.g.MsgBoxResult == 1) rt().endProgram();
}

void FrmFengmian::TimFH_Timer() {
    // Pressing ReturnButton first, then disabling, makes each enabling act once.
    ClickBotn_Click(p_.g.ReturnButton);
    TimFH.setEnabled(false);
}

// AdLink comes from the advertisement's third line and is empty when there is none.
void FrmFengmian::LblAD_Click() { p_.svc.shell->openLink(AdLink); }

void FrmFengmian::lblMove_MouseDown(int Button, int, int, int) {
    // Only the left button starts the drag; the other arguments are ignored.
    if (Button == forms::buttons::Left) beginDrag();
}

void FrmFengmian::picShouYe_MouseDown(int Button, int, int, int) {
    if (Button == forms::buttons::Left) beginDrag();
}

}  // namespace qz
