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
         "<table><tr><td>a<table><tr><td>b<br>c | d<br>e</td></tr></table></td></tr></table>"},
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
              "<table><tr><td><ul><li>x</ul></table><table>y</table>");

    // At the program's limits 16 levels of lists stay and the 17th goes; of tables, 6.
    const auto levels = [](int n, const std::string& open) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        return s;
    };
    EXPECT_EQ(platform::flattenDeepNesting(levels(17, "<ul><li>") + "x"), levels(16, "<ul><li>") + "x");
    EXPECT_EQ(platform::flattenDeepNesting(levels(7, "<table><tr><td>") + "x"), levels(6, "<table><tr><td>") + "x");
}

// Blocks count towards the depth: what lies deeper loses its own tags and still starts a line.
// Tags that cannot nest (empty ones, the page's own) and inline ones do not count; what is left
// open ends with what holds it, by an end tag of its own.
TEST(HtmlText, BlocksNestedTooDeepAreFlattenedAndWhatIsLeftOpenIsClosed) {
    struct Case {
        const char* name;
        std::string page, flattened;
    };
    const Case cases[] = {
        {"divs", "<div>a<div>b<div>c<div>d</div>e</div>f</div>g</div>", "<div>a<div>b<br>c<br>d<br>e<br>f</div>g</div>"},
        {"spans_do_not_count", "<span>a<span>b<span>c<b>d</b></span></span></span>",
         "<span>a<span>b<span>c<b>d</b></span></span></span>"},
        {"a_list_under_divs", "<div><div><ul><li>x<li>y</ul></div></div>", "<div><div>x<br>y</div></div>"},
        {"empty_and_page_tags_do_not_count",
         "<html><body><div><img src=a.png><br><hr><div>x<input></div></div></body></html>",
         "<html><body><div><img src=a.png><br><hr><div>x<input></div></div></body></html>"},
        {"a_paragraph_ends_at_the_next", "<div><p>a<p>b<p>c</div>", "<div><p>a</p><p>b</p><p>c</p></div>"},
        {"and_what_it_holds_with_it", "<p><b>x<p>y</b>z", "<p><b>x</b></p><p>y</b>z"},
        {"what_a_cell_left_open_ends_with_it", "<table><tr><td><font>a<td><font>b</td><td><font>c</table>",
         "<table><tr><td><font>a</font><td><font>b</font></td><td><font>c</font></table>"},
        {"an_end_tag_does_not_reach_out_of_a_table", "<font><table><tr><td><font>a<td>b</font>c</table>d</font>",
         "<font><table><tr><td><font>a</font><td>bc</table>d</font>"},
        {"a_close_without_its_open_stays", "<div></span>x</div></div>", "<div></span>x</div></div>"},
        {"a_misnested_close_ends_what_it_holds", "<b><i><u>x</b><b><i>y</i></b>",
         "<b><i><u>x</u></i></b><b><i>y</i></b>"},
        {"a_block_dropped_at_the_end_adds_no_line", "<div><div><div>x</div></div></div>", "<div><div>x</div></div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::flattenDeepNesting(c.page, 2), c.flattened);
    }
}

// What a page means outlives its flattening: links, the places they lead to and headings stay
// wherever they stand, and a table too deep still reads as rows of cells.
TEST(HtmlText, LinksAnchorsAndHeadingsSurviveFlattening) {
    const auto lines = [](int from, int to, bool font) {
        std::string s;
        for (int n = from; n <= to; ++n)
            s += std::string(font ? "<font color=blue>" : "") + "第" + std::to_string(n) + "行 <a href=\"#end\">链接" +
                 std::to_string(n) + "</a><br>";
        return s;
    };
    const std::string ending = "<h3>第二节</h3><a name=end>终点</a>";
    // Nineteen levels of blocks and inline elements, only eight of them blocks.
    const std::string mixed[] = {"<div>", "<table><tr><td>", "<ul><li>", "<blockquote>", "<font color=red>", "<b>",
                                 "<span>", "<i>", "<u>", "<em>", "<strong>", "<center>"};
    std::string nineteen;
    for (int n = 0; n < 19; ++n) nineteen += mixed[n % 12];
    const std::string table = "<table><tr><td>A1<td>A2<tr><td>B1<td><a href=\"#s2\">B2</a></table>链接：到第二节";
    struct Case {
        const char* name;
        std::string page, flattened;
        int depth, inlineDepth;
    };
    const Case cases[] = {
        {"unclosed_fonts_before_links_and_an_anchor", lines(1, 40, true) + ending,
         lines(1, 16, true) + lines(17, 40, false) + ending, 16, 16},
        {"inline_levels_do_not_count_towards_the_blocks", nineteen + table, nineteen + table, 16, 16},
        {"a_table_past_the_bound_reads_as_rows_of_cells", "<div><blockquote><b><div>" + table,
         "<div><blockquote><b>A1 | A2<br>B1 | <a href=\"#s2\">B2</a><br>链接：到第二节", 2, 16},
        {"links_past_the_inline_bound", "<font><b><i><a href=x>链接</a></i></b></font>",
         "<font><b><a href=x>链接</a></b></font>", 2, 2},
        {"a_link_left_open_ends_where_the_next_begins", "<a href=1><font>一<a href=2>二</a>三",
         "<a href=1><font>一</font></a><a href=2>二</a>三", 16, 16},
        {"headings_past_the_bound", "<div><div><div><h3>标题</h3><p>正文</p></div></div></div>",
         "<div><div><h3>标题</h3>正文</div></div>", 2, 16},
        {"a_heading_in_a_heading_is_its_text", "<div><div><h1>一<div><h2>二</h2></div></h1></div></div>",
         "<div><div><h1>一<br>二</h1></div></div>", 2, 16},
        {"a_heading_ends_where_another_begins", "<h1>一<h2>二</h2>", "<h1>一</h1><h2>二</h2>", 16, 16},
        {"ids_of_dropped_elements_stay_as_anchors",
         "<div><div><div id=sec1>一<span id='s\"2'>二</span><table><tr><td id=c3>三</table></div></div></div>",
         "<div><div><a name=\"sec1\"></a>一<a name='s\"2'></a>二<br><a name=\"c3\"></a>三</div></div>", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::flattenDeepNesting(c.page, c.depth, 6, 2000, 3000, c.inlineDepth), c.flattened);
    }
}

// Pictures past the bound (two here) go, whatever else the page holds.
TEST(HtmlText, PicturesPastTheBoundGo) {
    EXPECT_EQ(platform::flattenDeepNesting("<img src=a.png><p><IMG SRC='b.png'>x<br><img src=c.png>y</p><img src=d.png>", 16, 6, 10, 2),
              "<img src=a.png><p><IMG SRC='b.png'>x<br>y</p>");
}

// A table's cells past the bound (three here) follow it row by row, their cells set apart.
TEST(HtmlText, ATableWithTooManyCellsEndsAndItsRestFollowsAsText) {
    EXPECT_EQ(platform::flattenDeepNesting("<table border=1><tr><td>1<td>2<tr><td>3</td><td>4</td></tr><tr><td>5</table>after", 16, 6, 3),
              "<table border=1><tr><td>1<td>2<tr><td>3</td></table>4<br>5<br>after");
    EXPECT_EQ(platform::flattenDeepNesting("<table><tr><td>1<td>2</td></tr><tr><td>3<td>4</table>after", 16, 6, 2),
              "<table><tr><td>1<td>2</td></tr></table>3 | 4<br>after");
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
