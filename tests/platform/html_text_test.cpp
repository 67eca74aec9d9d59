#include "platform/html_text.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

using platform::decodeHtmlText;
using testsupport::gbkBytes;

TEST(HtmlText, TheMarkThenTheDeclaredCharsetThenAGuessDecide) {
    const std::string zhong = "\xe4\xb8\xad";  // 中 in UTF-8
    const std::string meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
    struct Case {
        const char* what;
        std::string bytes, utf8, other;
    } cases[] = {
        {"UTF-8 mark, dropped", "\xEF\xBB\xBF<p>" + zhong, "<p>中", ""},
        {"UTF-8 mark over a GBK declaration", "\xEF\xBB\xBF" + meta + "gb2312\">" + zhong, meta + "gb2312\">中", ""},
        {"gb2312 declared", meta + "gb2312\">" + gbkBytes("中文"), meta + "gb2312\">中文", ""},
        {"GBK declared, upper case and spaced", "<meta charset = ' GBK '>" + gbkBytes("中"),
         "<meta charset = ' GBK '>中", ""},
        {"UTF-8 declared, broken bytes cleaned", "<meta charset=utf-8>\xff", "<meta charset=utf-8>\uFFFD", ""},
        {"nothing declared, valid UTF-8", "<p>" + zhong + "</p>", "<p>中</p>", ""},
        {"nothing declared, not UTF-8", "<p>\xd6\xd0</p>", "<p>中</p>", ""},
        {"another charset comes back by name, with the guess", "<meta charset=\"Windows-1252\">abc",
         "<meta charset=\"Windows-1252\">abc", "windows-1252"},
        {"a declaration past the head is not read", std::string(4096, ' ') + "charset=gbk\xd6\xd0",
         std::string(4096, ' ') + "charset=gbk中", ""},
        {"a charset word without a value is passed over", "charset of this page: <meta charset=gbk>" + gbkBytes("中"),
         "charset of this page: <meta charset=gbk>中", ""},
    };
    for (const Case& c : cases) {
        const platform::HtmlText t = decodeHtmlText(c.bytes);
        EXPECT_EQ(t.utf8, c.utf8) << c.what;
        EXPECT_EQ(t.otherCharset, c.other) << c.what;
    }
}

// Nesting beyond the limit (two levels here) is flattened into the container that holds it.
TEST(HtmlText, TablesAndListsNestedTooDeepAreFlattened) {
    struct Case {
        const char* name;
        std::string page, flattened;
    };
    const Case cases[] = {
        {"tables", "<table><tr><td>a<table><tr><td>b<table><tr><td>c</td><td>d</td></tr><tr><td>e</td></tr></table></td></tr></table></td></tr></table>",
         "<table><tr><td>a<table><tr><td>b<br> c d<br> e</td></tr></table></td></tr></table>"},
        {"lists", "<ul><li>1<ol><li>2<ul><li>3<li>4</ul></li></ol></li></ul>",
         "<ul><li>1<ol><li>2<br>3<br>4</li></ol></li></ul>"},
        {"definitions_in_a_table", "<table><tr><td><dl><dt>t<dl><dd>d</dl></dl></td></tr></table>",
         "<table><tr><td><dl><dt>t<br>d</dl></td></tr></table>"},
        {"any_letter_case", "<TABLE><Table><table>z</TABLE></table></Table>", "<TABLE><Table>z</table></Table>"},
        {"left_open", "<ul><ul><ul><ul>x", "<ul><ul>x"},
        {"a_quoted_angle_bracket", "<table title=\"a>b\"><table><table class='x>'>y</table></table></table>",
         "<table title=\"a>b\"><table>y</table></table>"},
        {"comments_and_scripts_stay", "<!-- <table><table><table> --><script>t='<ul><ul><ul>'</script><style>ul{}</style>",
         "<!-- <table><table><table> --><script>t='<ul><ul><ul>'</script><style>ul{}</style>"},
        {"within_the_limit_byte_for_byte", "<table border=1><tr><td><ul><li>一</li></ul></td></tr></table> a < b",
         "<table border=1><tr><td><ul><li>一</li></ul></td></tr></table> a < b"},
        {"a_stray_close", "</table><ul><li>x</ul></ul>", "</table><ul><li>x</ul></ul>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::flattenDeepNesting(c.page, 2), c.flattened);
    }
    // Tables count on their own as well: a table in a list in a table is two table levels.
    EXPECT_EQ(platform::flattenDeepNesting("<table><tr><td><ul><li><table><tr><td>x</table></ul></table><table>y</table>", 4, 1),
              "<table><tr><td><ul><li><br> x</ul></table><table>y</table>");

    // At the program's limits 16 levels of lists stay and the 17th goes; of tables, 6.
    const auto levels = [](int n, const std::string& open) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        return s;
    };
    EXPECT_EQ(platform::flattenDeepNesting(levels(17, "<ul><li>")), levels(16, "<ul><li>") + "<br>");
    EXPECT_EQ(platform::flattenDeepNesting(levels(7, "<table><tr><td>")), levels(6, "<table><tr><td>") + "<br> ");
}

// Any element counts towards the depth: what lies deeper loses its own tags, a block still
// starts a line. Tags that cannot nest (empty ones, the page's own) do not count.
TEST(HtmlText, AnyElementNestedTooDeepIsFlattened) {
    struct Case {
        const char* name;
        std::string page, flattened;
    };
    const Case cases[] = {
        {"divs", "<div>a<div>b<div>c<div>d</div>e</div>f</div>g</div>", "<div>a<div>b<br>c<br>d<br>e<br>f</div>g</div>"},
        {"spans", "<span>a<span>b<span>c<b>d</b></span></span></span>", "<span>a<span>bcd</span></span>"},
        {"a_list_under_divs", "<div><div><ul><li>x<li>y</ul></div></div>", "<div><div><br>x<br>y</div></div>"},
        {"empty_and_page_tags_do_not_count",
         "<html><body><div><img src=a.png><br><hr><div>x<input></div></div></body></html>",
         "<html><body><div><img src=a.png><br><hr><div>x<input></div></div></body></html>"},
        {"a_paragraph_ends_at_the_next", "<div><p>a<p>b<p>c</div>", "<div><p>a<p>b<p>c</div>"},
        {"what_a_cell_left_open_ends_with_it", "<table><tr><td><font>a<td><font>b</td><td><font>c</table>",
         "<table><tr><td><font>a<td><font>b</td><td><font>c</table>"},
        {"a_close_without_its_open_stays", "<div></span>x</div></div>", "<div></span>x</div></div>"},
        {"a_misnested_close_ends_what_it_holds", "<b><i><u>x</b><b><i>y</i></b>", "<b><i>x</b><b><i>y</i></b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::flattenDeepNesting(c.page, 2), c.flattened);
    }
}

// Pictures past the bound (two here) go, whatever else the page holds.
TEST(HtmlText, PicturesPastTheBoundGo) {
    EXPECT_EQ(platform::flattenDeepNesting("<img src=a.png><p><IMG SRC='b.png'>x<br><img src=c.png>y</p><img src=d.png>", 16, 6, 10, 2),
              "<img src=a.png><p><IMG SRC='b.png'>x<br>y</p>");
}

// A table's cells past the bound (three here) follow it as text, row by row.
TEST(HtmlText, ATableWithTooManyCellsEndsAndItsRestFollowsAsText) {
    EXPECT_EQ(platform::flattenDeepNesting("<table border=1><tr><td>1<td>2<tr><td>3</td><td>4</td></tr><tr><td>5</table>after", 16, 6, 3),
              "<table border=1><tr><td>1<td>2<tr><td>3</td></table> 4<br> 5after");
    EXPECT_EQ(platform::flattenDeepNesting("<table><tr><td>1<td>2</td></tr><tr><td>3</table>after", 16, 6, 2),
              "<table><tr><td>1<td>2</td></tr></table><br> 3after");
    // Each table counts its own; a nested one's cells are not its holder's.
    EXPECT_EQ(platform::flattenDeepNesting("<table><tr><td><table><tr><td>a<td>b</table><td>c</table><table><tr><td>d<td>e<td>f</table>", 16, 6, 3),
              "<table><tr><td><table><tr><td>a<td>b</table><td>c</table><table><tr><td>d<td>e<td>f</table>");
}

// A page is cut before a tag that starts within the bound, or in a text without tags at the
// last whole character.
TEST(HtmlText, APageIsCutBeforeATagOrACharacterPastTheBound) {
    struct Case {
        const char* name;
        std::string page;
        std::size_t max;
        std::string head;
    } const cases[] = {
        {"within", "<p>abc</p>", 10, "<p>abc</p>"},
        {"before_a_tag_that_would_not_fit", "<p>abc</p><p>def</p>", 14, "<p>abc</p>"},
        {"before_a_tag_at_the_bound", "<p>abc</p><p>", 10, "<p>abc</p>"},
        {"a_long_text_keeps_what_fits", "<p>" + std::string(20, 'x'), 10, "<p>" + std::string(7, 'x')},
        {"a_character_is_not_split", "<p>一二三四五", 10, "<p>一二"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::pageHead(c.page, c.max), c.head);
    }
}
