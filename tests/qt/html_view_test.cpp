// The help view: local links open in it as HTML, other links go to the desktop, every
// navigation reloads, a missing page shows nothing, and windowed controls above it stay seen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/qt/form_window.h"
#include "host/qt/html_view.h"
#include "platform/files.h"
#include "tests/qt/qt_fixture.h"
#include "tests/support/cpu_time.h"
#include "tests/support/program_folder.h"
#include "tests/support/temp_dir.h"

namespace {

using qttest::place;
using qttest::px;

// Receives the links the view hands to the desktop.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

std::string gbkPage(const std::string& body) {
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>" +
           testsupport::gbkBytes(body) + "</body></html>";
}

// A press and release on the middle of a text of the page, as a learner clicks a link.
void clickText(QTextBrowser* view, const QString& text) {
    QTextCursor found = view->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor mid(view->document());
    mid.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = view->cursorRect(mid).center();
    qttest::send(view->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    qttest::send(view->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

// The pictures of the page shown, in their order; a null image for one that is missing.
std::vector<QImage> picturesOf(QTextBrowser* view) {
    std::vector<QImage> out;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QVariant r = view->document()->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
            if (r.userType() == QMetaType::QByteArray)
                out.push_back(QImage::fromData(r.toByteArray()));
            else if (r.userType() == QMetaType::QPixmap)
                out.push_back(r.value<QPixmap>().toImage());
            else
                out.push_back(r.value<QImage>());
        }
    }
    return out;
}

// The program's resident memory in bytes.
long long residentBytes() {
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

class HelpView : public qttest::QtHostTest {
protected:
    void SetUp() override {
        host.setProgramFolder(dir.path());
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("tencent"), &catcher, "open");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("tencent"));
    }
    qthost::HtmlView* viewOf(const forms::WebBrowser& web) {
        host.sync();
        qthost::FormWindow* w = host.windowOf(form);
        return w ? w->browserFor(web) : nullptr;
    }
    // Navigates to the page and paints it: the view, how long that took and how much the
    // program grew meanwhile.
    struct Shown {
        qthost::HtmlView* view = nullptr;
        qint64 ms = 0;
        long long grown = 0;
    };
    Shown showPage(forms::WebBrowser& web, const std::string& page) {
        const long long before = residentBytes();
        const testsupport::ThreadCpuTimer t;
        web.navigate(page);
        Shown shown{viewOf(web)};
        if (shown.view) shown.view->grab();
        shown.ms = t.elapsedMs();
        shown.grown = residentBytes() - before;
        return shown;
    }
    // The program folder, where the pages are.
    testsupport::TempDir dir;
    LinkCatcher catcher;
};

TEST_F(HelpView, LinksOpenLocalPagesInTheViewAndOthersOnTheDesktop) {
    std::string filler;
    for (int i = 0; i < 60; ++i) filler += "<p>填充段落" + std::to_string(i) + "</p>";
    testsupport::writeFileBytes(dir.file("l38180.mxy"),
                                gbkPage("<p>第一页的正文</p><p><a href=\"L38183.MXY\">答题技巧的链接</a></p>"
                                        "<p><a href=\"https://site.example/page\">外部网站的链接</a></p>"
                                        "<p><a href=\"#tail\">到页尾去的链接</a></p>" +
                                        filler + "<p><a name=\"tail\"></a>页尾的文字</p>"));
    testsupport::writeFileBytes(dir.file("l38183.mxy"), gbkPage("<p>第四页的正文</p>"));

    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 200, 120));
    form.show();
    web.navigate(dir.file("l38180.mxy"));
    qthost::HtmlView* view = viewOf(web);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第一页的正文")));
    EXPECT_FALSE(view->toPlainText().contains(QChar(0xFFFD)));

    // An anchor scrolls within the page.
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    clickText(view, QStringLiteral("到页尾去的链接"));
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第一页的正文")));
    view->verticalScrollBar()->setValue(0);

    // Another scheme goes to the desktop and the page stays.
    clickText(view, QStringLiteral("外部网站的链接"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(QStringLiteral("https://site.example/page")));
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第一页的正文")));

    // The anchor and the desktop's link left the control where it was.
    std::vector<std::string> heard;
    web.NavigateComplete2 = [&](const std::string& url) { heard.push_back(url); };
    rt.doEvents();
    EXPECT_TRUE(heard.empty());
    const int navigations = web.navigationCount();

    // A local page opens as HTML whatever its extension and letter case, and the control
    // hears where the view went, without a navigation of its own that would load it again.
    clickText(view, QStringLiteral("答题技巧的链接"));
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第四页的正文"))) << view->toPlainText().toStdString();
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("<p>")));
    rt.doEvents();
    const std::string fourth = platform::resolvePath(dir.file("l38183.mxy"));
    EXPECT_EQ(heard, (std::vector<std::string>{fourth}));
    EXPECT_EQ(web.locationUrl(), fourth);
    EXPECT_EQ(web.navigationCount(), navigations);
    EXPECT_EQ(viewOf(web), view);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第四页的正文")));

    // Navigating to the first page again shows it again, and is no link the control hears of.
    web.navigate(dir.file("l38180.mxy"));
    viewOf(web);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第一页的正文")));

    // A page that is not there shows nothing, not the page before.
    web.navigate(dir.file("l38184.mxy"));
    viewOf(web);
    EXPECT_TRUE(view->toPlainText().trimmed().isEmpty()) << view->toPlainText().toStdString();
    web.navigate(dir.file("l38183.mxy"));
    viewOf(web);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第四页的正文")));
    EXPECT_EQ(catcher.urls.size(), 1);
    rt.doEvents();
    EXPECT_EQ(heard.size(), 1u);
}

// Pages written as old pages are, with tags left open and nesting deeper than the view lays
// out, keep their links: a click on a link, a picture's included, goes to its anchor.
TEST_F(HelpView, LinksOfPagesWithTagsLeftOpenAndDeepNestingLeadToTheirAnchors) {
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    testsupport::writeFileBytes(dir.file("pic.png"), qttest::encoded(picture, "PNG"));
    std::string filler;
    for (int i = 0; i < 80; ++i) filler += "<p>填充段落" + std::to_string(i) + "</p>";
    std::string fonts, lines, divs, undivs;
    for (int i = 0; i < 20; ++i) fonts += "<font color=blue>";
    for (int i = 1; i <= 40; ++i)
        lines += "<font color=blue>第" + std::to_string(i) + "行 <a href=\"#end\">链接" + std::to_string(i) + "</a><br>";
    for (int i = 0; i < 20; ++i) divs += "<div><b>", undivs += "</b></div>";
    const struct {
        const char* name;
        std::string body;
        QString link;  // empty: the picture
        QString shown;
        QString text;  // as the page reads
        int headingLevel;  // of the anchor's text
    } cases[] = {
        {"a_picture_after_twenty_unclosed_fonts",
         fonts + "<a href=\"#end\"><img src=\"pic.png\"></a>" + filler + "<a name=\"end\"></a>终点" + filler, {},
         QStringLiteral("终点"), QStringLiteral("终点"), 0},
        {"lines_with_unclosed_fonts", lines + filler + "<h3>终点</h3><a name=end></a>尾" + filler, QStringLiteral("链接30"),
         QStringLiteral("终点"), QStringLiteral("第40行 链接40\n"), 3},
        {"a_table_under_twenty_blocks",
         divs + "<table><tr><td>A1<td>A2<tr><td>B1<td><a href=\"#s2\">B2</a></table>链接：到第二节" + filler +
             "<h3 id=s2>第二节的标题</h3>" + filler + undivs,
         QStringLiteral("B2"), QStringLiteral("第二节的标题"), QStringLiteral("A1 | A2\nB1 | B2\n链接：到第二节"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = dir.file(std::string(c.name) + ".htm");
        testsupport::writeFileBytes(page, gbkPage(c.body));
        forms::WebBrowser web(&form, "WebHelpCON");
        place(web, px(0, 0, 400, 200));
        form.show();
        web.navigate(page);
        qthost::HtmlView* view = viewOf(web);
        ASSERT_NE(view, nullptr);
        view->grab();
        ASSERT_EQ(view->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(view->toPlainText().contains(c.text)) << view->toPlainText().left(300).toStdString();
        if (c.link.isEmpty()) {
            // The picture's place in the text.
            int at = -1;
            for (QTextBlock b = view->document()->begin(); b.isValid() && at < 0; b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat()) at = it.fragment().position();
            ASSERT_GE(at, 0);
            QTextCursor before(view->document()), after(view->document());
            before.setPosition(at);
            after.setPosition(at + 1);
            const QPoint mid = view->cursorRect(before).united(view->cursorRect(after)).center();
            qttest::send(view->viewport(), QEvent::MouseButtonPress, mid, Qt::LeftButton, Qt::LeftButton);
            qttest::send(view->viewport(), QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoButton);
            QCoreApplication::processEvents();
        } else {
            clickText(view, c.link);
        }
        // The anchor's text is in sight.
        const QTextCursor target = view->document()->find(c.shown);
        ASSERT_FALSE(target.isNull());
        const QRect where = view->cursorRect(target);
        EXPECT_GT(view->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(view->viewport()->rect().contains(where.center())) << where.y();
        EXPECT_EQ(target.blockFormat().headingLevel(), c.headingLevel);
        form.hide();
    }
}

TEST_F(HelpView, WindowedControlsAboveTheViewAreCutOutOfIt) {
    forms::PictureBox panel(&form, "PicHelp");
    place(panel, px(0, 0, 200, 150));
    forms::WebBrowser web(&panel, "WebHelpCON");
    place(web, px(20, 20, 160, 100));
    forms::PictureBox ad(&form, "PicAd");  // created later: above the panel
    place(ad, px(40, 110, 100, 30));
    forms::PictureBox under(&form, "Under");
    place(under, px(0, 0, 30, 30));
    under.zOrder(1);  // below the panel
    form.show();
    web.navigate("about:blank");
    qthost::HtmlView* view = viewOf(web);
    ASSERT_NE(view, nullptr);
    const QRegion mask = view->mask();
    EXPECT_FALSE(mask.isEmpty());
    // View coordinates: the ad covers x 20-120, y 90-100 of the view.
    EXPECT_FALSE(mask.contains(QPoint(50, 95)));
    EXPECT_TRUE(mask.contains(QPoint(50, 50)));
    EXPECT_TRUE(mask.contains(QPoint(150, 95)));
    EXPECT_TRUE(mask.contains(QPoint(5, 5))) << "a control below the panel is covered by the view";

    ad.setVisible(false);
    viewOf(web);
    EXPECT_TRUE(view->mask().isEmpty()) << "nothing above: no mask";
}

TEST_F(HelpView, TheSamplePagesShowWithTheirPictureAndTheLongOneScrolls) {
    host.setProgramFolder(platform::folderOf(testsupport::sampleDataDir()));
    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 606, 392));  // the help section's browser at 15 twips per pixel
    form.show();
    int pictures = 0, scrolling = 0;
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        web.navigate(testsupport::sampleDataDir() + "/l3818" + std::to_string(n) + ".mxy");
        qthost::HtmlView* view = viewOf(web);
        ASSERT_NE(view, nullptr);
        const QString text = view->toPlainText();
        EXPECT_GT(text.size(), 20);
        EXPECT_FALSE(text.contains(QChar(0xFFFD)));
        EXPECT_FALSE(text.contains(QStringLiteral("<p>"))) << "shown as HTML";
        for (const QImage& img : picturesOf(view)) {
            EXPECT_FALSE(img.isNull());
            ++pictures;
        }
        if (view->verticalScrollBar()->maximum() > 0) ++scrolling;
        if (n == 4) {
            const QString html = view->toHtml();
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"l38183.mxy\""))) << "the common questions lead to the tips";
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://"))) << "and out to the desktop";
        }
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_GE(scrolling, 1);
}

// A page is data an update may replace. What it names is read only from a regular file inside
// the program folder of at most 16 MiB; anything else is a missing picture, and the page shows
// at once all the same.
TEST_F(HelpView, APictureIsReadOnlyFromAFileOfTheProgramFolderOfBoundedSize) {
    testsupport::TempDir outside;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const std::string png = qttest::encoded(picture, "PNG");
    testsupport::writeFileBytes(outside.file("good.png"), png);
    ASSERT_TRUE(platform::makeDir(dir.file("cadbank")));
    testsupport::writeFileBytes(dir.file("cadbank/good.png"), png);
    ASSERT_EQ(::symlink(outside.file("good.png").c_str(), dir.file("cadbank/out.png").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("cadbank/pipe.png").c_str(), 0600), 0);
    // Read whole it would decode: only its size keeps it out.
    std::string big = png;
    big.resize(std::size_t{17} << 20, '\0');
    ASSERT_FALSE(QImage::fromData(QByteArray::fromStdString(big)).isNull());
    testsupport::writeFileBytes(dir.file("cadbank/big.png"), big);

    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 300, 200));
    form.show();
    const struct {
        const char* src;
        bool shown;
    } cases[] = {
        {"../../../../../../../../../../../../dev/zero", false},
        {"pipe.png", false},
        {"out.png", false},
        {"big.png", false},
        {"good.png", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        const std::string page = dir.file("cadbank/page" + std::to_string(++n) + ".htm");
        testsupport::writeFileBytes(page, gbkPage("<p>第" + std::to_string(n) + "页的正文</p><p><img src=\"" +
                                                  c.src + "\"></p>"));
        const testsupport::ThreadCpuTimer t;
        web.navigate(page);
        qthost::HtmlView* view = viewOf(web);
        ASSERT_NE(view, nullptr);
        view->grab();  // lays the page out with its picture and paints it
        const std::vector<QImage> pictures = picturesOf(view);
        EXPECT_LT(t.elapsedMs(), 3000 * testsupport::kSanitizerSlowdown);
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("第%1页的正文").arg(n)));
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(!pictures[0].isNull(), c.shown);
        if (c.shown) {
            EXPECT_EQ(pictures[0].size(), QSize(40, 30));
        }
    }
}

TEST_F(HelpView, AStyleSheetOrALinkedPageOutsideTheRulesIsNotRead) {
    testsupport::TempDir outside;
    testsupport::writeFileBytes(outside.file("away.htm"), gbkPage("<p>外面的正文</p>"));
    ASSERT_EQ(::symlink(outside.file("away.htm").c_str(), dir.file("away.htm").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.file("pipe.css").c_str(), 0600), 0);
    testsupport::writeFileBytes(
        dir.file("first.htm"),
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"pipe.css\">"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"../../../../../../../../../../dev/zero\"></head>"
        "<body><p>first page</p><p><a href=\"away.htm\">the way out</a></p></body></html>");

    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 300, 200));
    form.show();
    const testsupport::ThreadCpuTimer t;
    web.navigate(dir.file("first.htm"));
    qthost::HtmlView* view = viewOf(web);
    ASSERT_NE(view, nullptr);
    view->grab();
    EXPECT_LT(t.elapsedMs(), 3000 * testsupport::kSanitizerSlowdown);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("first page")));

    clickText(view, QStringLiteral("the way out"));
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("外面的正文"))) << view->toPlainText().toStdString();
    EXPECT_TRUE(catcher.urls.empty());
}

}  // namespace

#include "html_view_test.moc"

// A small page of deeply nested tables and lists: the view shows it, text and all, in well
// under a second, where laying it out as nested would take many.
TEST_F(HelpView, DeeplyNestedTablesAndListsLayOutAtOnce) {
    struct Case {
        const char* name;
        std::string open, close;
    };
    const Case cases[] = {
        {"tables", "<table><tr><td>", "</table>"},
        {"lists", "<ul><li>", "</ul>"},
        {"tables_in_lists", "<ol><li><table><tr><td>", "</table></ol>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (int i = 0; i < 400; ++i) body += c.open;
        body += "最深处的文字";
        for (int i = 0; i < 400; ++i) body += c.close;
        body += "<p>页尾的文字</p>";
        testsupport::writeFileBytes(dir.file("l38181.mxy"), gbkPage(body));
        ASSERT_LT(body.size(), std::size_t{16} << 10);

        forms::WebBrowser web(&form, "WebHelpCON");
        place(web, px(0, 0, 400, 300));
        form.show();
        const testsupport::ThreadCpuTimer t;
        web.navigate(dir.file("l38181.mxy"));
        qthost::HtmlView* view = viewOf(web);
        ASSERT_NE(view, nullptr);
        const QSizeF laidOut = view->document()->size();
        view->grab();
        const long long ms = t.elapsedMs();
        std::printf("%s: 400 levels shown in %lld ms\n", c.name, static_cast<long long>(ms));
        EXPECT_LT(ms, 500 * testsupport::kSanitizerSlowdown);
        EXPECT_GT(laidOut.height(), 0);
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("最深处的文字")));
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("页尾的文字")));
        form.hide();
    }
}

// One picture named under many addresses (a query or a fragment each) is read and decoded
// once: the page costs the picture, not the picture times its addresses.
TEST_F(HelpView, APictureNamedUnderManyAddressesIsReadOnce) {
    QImage picture(1024, 768, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    testsupport::writeFileBytes(dir.file("pic.bmp"), qttest::encoded(picture, "BMP"));  // 3 MiB
    std::string body;
    // Each address decoded on its own would take more than 900 MiB.
    constexpr int kAddresses = 300;
    for (int i = 0; i < kAddresses; ++i)
        body += "<img src=\"" + std::string(i % 3 == 0 ? "PIC.BMP" : "pic.bmp") + (i % 2 ? "?" : "#") +
                std::to_string(i) + "\">";
    testsupport::writeFileBytes(dir.file("many.htm"), gbkPage(body));

    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 400, 300));
    form.show();
    const Shown shown = showPage(web, dir.file("many.htm"));
    qthost::HtmlView* view = shown.view;
    ASSERT_NE(view, nullptr);
    const long long before = residentBytes();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    view->grab();
    const qint64 ms = shown.ms;
    const long long grown = shown.grown + residentBytes() - before;
    std::printf("%d addresses of one picture: %lld ms, %lld MiB more\n", kAddresses, static_cast<long long>(ms),
                grown >> 20);
    EXPECT_LT(ms, 3000 * testsupport::kSanitizerSlowdown);
    EXPECT_LT(grown, 100ll << 20);
    const std::vector<QImage> pictures = picturesOf(view);
    ASSERT_EQ(pictures.size(), std::size_t{kAddresses});
    for (const QImage& p : pictures) EXPECT_EQ(p.size(), QSize(1024, 768));
}

// The decoded pictures of one page are bounded together; the next page has the bound afresh.
TEST_F(HelpView, APagesPicturesAreBoundedTogether) {
    // 4 MiB each decoded, a few hundred bytes on disk.
    QImage picture(1024, 1024, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const std::string png = qttest::encoded(picture, "PNG");
    std::string body;
    for (int i = 0; i < 24; ++i) {
        testsupport::writeFileBytes(dir.file("p" + std::to_string(i) + ".png"), png);
        body += "<img src=\"p" + std::to_string(i) + ".png\">";
    }
    testsupport::writeFileBytes(dir.file("all.htm"), gbkPage(body));
    testsupport::writeFileBytes(dir.file("last.htm"), gbkPage("<img src=\"p23.png\">"));

    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 400, 300));
    form.show();
    web.navigate(dir.file("all.htm"));
    qthost::HtmlView* view = viewOf(web);
    ASSERT_NE(view, nullptr);
    view->grab();
    const std::vector<QImage> pictures = picturesOf(view);
    ASSERT_EQ(pictures.size(), 24u);
    const std::size_t each = 1024 * 1024 * 4;
    const std::size_t fit = qthost::HtmlView::kMaxPagePictureBytes / each;
    for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(!pictures[i].isNull(), i < fit) << i;

    web.navigate(dir.file("last.htm"));
    viewOf(web);
    view->grab();
    const std::vector<QImage> again = picturesOf(view);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(again[0].isNull());
}

// Pages an update may bring that would keep the view busy for seconds or more: deep nesting of
// any element, tags left open by the thousand, a table far wider than a page, pictures by the
// ten thousand.
// What these bounds catch is a layout of minutes; even in CPU time a loaded machine (cores shared
// with their siblings, caches with the neighbours) takes a few times an idle one's for a sound one.
constexpr qint64 BusyMachine = 3;

TEST_F(HelpView, DeeplyNestedElementsAndAHugeTableLayOutWithinASecond) {
    const auto nested = [](const std::string& open, const std::string& close) {
        std::string body;
        for (int i = 0; i < 20000; ++i) body += open;
        body += "最深处的文字";
        for (int i = 0; i < 20000; ++i) body += close;
        return body + "<p>页尾的文字</p>";
    };
    std::string table = "<table border=1>";
    for (int r = 0; r < 30; ++r) {
        table += "<tr>";
        for (int c = 0; c < 2000; ++c) table += "<td>" + std::to_string(c) + "</td>";
        table += "</tr>";
    }
    table += "</table><p>最深处的文字</p><p>页尾的文字</p>";
    std::string pictures = "<p>最深处的文字";
    for (int i = 0; i < 20000; ++i) pictures += "<img src=\"dot.png?" + std::to_string(i) + "\">";
    pictures += "</p><p>页尾的文字</p>";
    // Inline elements left open pile up as deep as the page is long.
    std::string fonts;
    for (int i = 0; i < 5000; ++i) fonts += "<font color=blue>第" + std::to_string(i) + "行 <a href=\"#end\">链接</a><br>";
    fonts += "最深处的文字<a name=end></a><p>页尾的文字</p>";
    // Laid out whole, the pictures would take minutes; a paragraph of the thousands kept still
    // takes more than the rest.
    const struct {
        const char* name;
        std::string body;
        qint64 maxMs;
    } cases[] = {
        {"div", nested("<div>", "</div>"), 1000},
        {"span", nested("<span>", "</span>"), 1000},
        {"table_30x2000", table, 1000},
        {"unclosed_fonts_5000", fonts, 1000},
        {"pictures_20000", pictures, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFileBytes(dir.file(std::string(c.name) + ".htm"), gbkPage(c.body));
        forms::WebBrowser web(&form, "WebHelpCON");
        place(web, px(0, 0, 400, 300));
        form.show();
        const auto [view, ms, grown] = showPage(web, dir.file(std::string(c.name) + ".htm"));
        ASSERT_NE(view, nullptr);
        const QSizeF laidOut = view->document()->size();
        std::printf("%s: shown in %lld ms\n", c.name, static_cast<long long>(ms));
        EXPECT_LT(ms, c.maxMs * BusyMachine * testsupport::kSanitizerSlowdown);
        EXPECT_GT(laidOut.height(), 0);
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("最深处的文字")));
        EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("页尾的文字")));
        form.hide();
    }
}

// A page of 16 MiB is read, but only its head is laid out: laid out whole, a page of short
// paragraphs takes some 2 GiB and seconds.
TEST_F(HelpView, OfAHugePageOnlyItsHeadIsLaidOut) {
    std::string body = "<p>第一段</p>";
    while (body.size() < (std::size_t{15} << 20)) body += "<p>x</p>";
    body += "<p>末段</p>";
    testsupport::writeFileBytes(dir.file("huge.htm"), gbkPage(body));

    forms::WebBrowser web(&form, "WebHelpCON");
    place(web, px(0, 0, 400, 300));
    form.show();
    const auto [view, ms, grown] = showPage(web, dir.file("huge.htm"));
    ASSERT_NE(view, nullptr);
    std::printf("a page of 15 MiB: %lld ms, %lld MiB more\n", static_cast<long long>(ms), grown >> 20);
    EXPECT_LT(ms, 5000 * BusyMachine * testsupport::kSanitizerSlowdown);
    EXPECT_LT(grown, 450ll << 20);  // some 130 MiB here; a sanitizer's build takes more
    EXPECT_TRUE(view->toPlainText().startsWith(QStringLiteral("第一段")));
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("末段")));
}
