// The polled HTTP GET: answers, time-outs on the virtual clock, transport failures, and
// windows that stay alive while it waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/form.h"
#include "tests/app/program_harness.h"

using testsupport::gbkBytes;
using testsupport::LoopbackHttpServer;
using testsupport::ProgramFolder;
using testsupport::ProgramHarness;
using testsupport::TickingForm;

namespace {

// The text getHtmlStr returns when it waits out its limit, and, as the tests below show, also for
// a refused connection, a dropped connection or an oversized answer, so callers cannot tell these
// cases apart by the result alone.
const std::string kTimeout = "error-timeout，网络状况不好，请重试！";

// Each test gets a fresh program folder, a harness built on it and its own loopback server; folder
// is declared before h, so it already exists when h(folder) runs in the constructor.
class GetHtmlStr : public testing::Test {
protected:
    GetHtmlStr() : h(folder) {}
    ProgramFolder folder;
    ProgramHarness h;
    // Only getHtmlStr's own requests reach site, so h.reports() staying empty shows that no
    // failure was sent to the report server.
    LoopbackHttpServer site;  // the server asked; reports go to h.server
};

}  // namespace

// Only spaces are trimmed: "\t1.2.3 " becomes "\t1.2.3", and CR/LF at either end stays. A 500 or
// 404 answer returns its body like a 200 does and is not reported.
TEST_F(GetHtmlStr, AnswersComeBackTrimmedOfSpacesOnly) {
    struct Case {
        std::string body;
        int status;
        std::string text;
    } cases[] = {
        {"  ab\r\ncd\r\n  ", 200, "ab\r\ncd\r\n"},
        {"\r\n x \r\n", 200, "\r\n x \r\n"},
        {"\t1.2.3 ", 200, "\t1.2.3"},
        {"", 200, ""},
        {gbkBytes("  题库版本：V2.0\r\n"), 200, "题库版本：V2.0\r\n"},
        {"<h1>Server Error</h1> ", 500, "<h1>Server Error</h1>"},
        {"not found", 404, "not found"},
    };
    // Every case replaces the reply on the same path, so site.targets() gains exactly one request
    // per case, with no retries; the last line checks this.
    for (const auto& c : cases) {
        site.setReply("/a.asp", LoopbackHttpServer::Answer(c.body, c.status));
        EXPECT_EQ(h.p().getHtmlStr(site.url("/a.asp?x=1"), 5), c.text) << c.body;
    }
    EXPECT_TRUE(h.reports().empty());
    EXPECT_EQ(site.targets().size(), std::size(cases));
}

// The wait is measured on the harness's virtual clock. For a limit of t seconds, it must fall
// between 1000·t and 1000·(t+1) ms; for t = 2 that is 2000 to 3000 ms.
TEST_F(GetHtmlStr, HangingServerTimesOutOnTheVirtualClock) {
    site.setReply(LoopbackHttpServer::Hang());
    for (int timeout : {1, 2}) {
        const std::int64_t t0 = h.host.nowMs();
        EXPECT_EQ(h.p().getHtmlStr(site.url("/hang"), static_cast<std::int16_t>(timeout)), kTimeout);
        const std::int64_t waited = h.host.nowMs() - t0;
        EXPECT_GE(waited, 1000 * timeout) << timeout;
        EXPECT_LE(waited, 1000 * (timeout + 1)) << timeout;
    }
    // A time-out is no failing statement.
    EXPECT_TRUE(h.reports().empty());
}

// A 300 ms delay within a 3 s limit still returns the body.
TEST_F(GetHtmlStr, SlowAnswerWithinTheTimeOut) {
    site.setReply(LoopbackHttpServer::Slow(300, "late"));
    EXPECT_EQ(h.p().getHtmlStr(site.url("/slow"), 3), "late");
}

// A refused connection does not wait out its 2 s limit. It returns within 200 ms of virtual time
// and sends exactly one report, whose query names getHtmlStr as errsub.
TEST_F(GetHtmlStr, RefusedConnectionEndsAtOnceAndIsReported) {
    const std::int64_t t0 = h.host.nowMs();
    EXPECT_EQ(h.p().getHtmlStr(LoopbackHttpServer::refusedUrl("/ver.asp"), 2), kTimeout);
    EXPECT_LT(h.host.nowMs() - t0, 200);
    auto reports = h.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("&errsub=getHtmlStr&"), std::string::npos) << reports[0];
}

// Fail closes the connection without an answer. The call ends in well under its 2 s limit, with
// one report.
TEST_F(GetHtmlStr, ClosedWithoutAnswerEndsAtOnceAndIsReported) {
    site.setReply(LoopbackHttpServer::Fail());
    const std::int64_t t0 = h.host.nowMs();
    EXPECT_EQ(h.p().getHtmlStr(site.url("/x"), 2), kTimeout);
    EXPECT_LT(h.host.nowMs() - t0, 1000);
    EXPECT_EQ(h.reportsWith("&errsub=getHtmlStr&").size(), 1u);
}

// An answer larger than a list is no answer: the time-out text, at once, and the failure reported.
TEST_F(GetHtmlStr, AnAnswerPastTheListsSizeFails) {
    // whole marks the single case where the body must come back in full: exactly ListMaxBytes. One
    // byte more fails with or without the announcing flag, and so does an endless body.
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
        bool whole;
    } cases[] = {
        {"at the size", LoopbackHttpServer::Generated(qz::ListMaxBytes, false), true},
        {"one byte over", LoopbackHttpServer::Generated(qz::ListMaxBytes + 1, false), false},
        {"one byte over, announced", LoopbackHttpServer::Generated(qz::ListMaxBytes + 1), false},
        {"endless", LoopbackHttpServer::Endless(), false},
    };
    // reports is a running total, because the harness keeps reports across cases. After the four
    // cases, the expected counts are 0, 1, 2, 3.
    std::size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site.setReply("/list.txt", c.reply);
        const std::int64_t t0 = h.host.nowMs();
        const std::string text = h.p().getHtmlStr(site.url("/list.txt"), 2);
        EXPECT_LT(h.host.nowMs() - t0, 1000);
        if (c.whole) {
            EXPECT_TRUE(text == LoopbackHttpServer::generatedBody(qz::ListMaxBytes));
        } else {
            EXPECT_EQ(text, kTimeout);
            ++reports;
        }
        EXPECT_EQ(h.reportsWith("&errsub=getHtmlStr&").size(), reports);
    }
}

// A report sent to a refused server comes back within 200 ms and produces no second report about
// itself.
TEST_F(GetHtmlStr, RefusedInsideAReportIsNotReported) {
    h.p().svc.reportServer = testsupport::originOf(LoopbackHttpServer::refusedUrl());
    const std::int64_t t0 = h.host.nowMs();
    h.p().ReportError("tag", 1, "d");
    EXPECT_LT(h.host.nowMs() - t0, 200);
    // Not reported anywhere, and the run sends no more: back on a live server, the next report
    // is only logged, and the log holds the two reports alone.
    h.g().RunLogPath = folder.ksdata() + "/20240102030405.txt";
    h.p().svc.reportServer = testsupport::originOf(h.server);
    h.p().ReportError("next", 2, "e");
    h.p().ReportError("last", 3, "f");
    EXPECT_TRUE(h.reports().empty());
    const std::string log = testsupport::readFileBytes(h.g().RunLogPath);
    EXPECT_NE(log.find("next"), std::string::npos);
    EXPECT_NE(log.find("last"), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 10) << log;
}

// The outer ReportError blocks on a hanging report server. Meanwhile, the timer's first tick runs
// a nested getHtmlStr to a refused URL, and that failure becomes a second request on the same
// report server.
TEST_F(GetHtmlStr, FailureOfAnotherHandlerWhileAReportWaitsIsReported) {
    // The report server never answers: the report waits 1 to 2 seconds, and a timer's
    // handler asks a server that refuses. That failure is reported as usual.
    LoopbackHttpServer& reportServer = h.server;
    reportServer.setReply(LoopbackHttpServer::Hang());
    TickingForm form(h.p().rt);
    form.show();
    std::string inner;
    int ticks = 0;
    // The counter limits the nested request to the first tick, so exactly one inner failure is
    // expected.
    form.Timer1.Tick = [&] {
        if (++ticks == 1) inner = h.p().getHtmlStr(LoopbackHttpServer::refusedUrl("/ver.asp"), 2);
    };
    form.Timer1.setEnabled(true);
    h.p().ReportError("outer", 1, "d");
    form.Timer1.setEnabled(false);

    EXPECT_EQ(inner, kTimeout);
    // Two requests arrive within a second: the outer report, then the nested one. No third arrives
    // within another 300 ms.
    ASSERT_TRUE(reportServer.waitForRequests(2, 1000));
    EXPECT_FALSE(reportServer.waitForRequests(3, 300));
    auto targets = reportServer.targets();
    EXPECT_NE(targets[0].find("&errsub=outer&"), std::string::npos) << targets[0];
    EXPECT_NE(targets[1].find("&errsub=getHtmlStr&"), std::string::npos) << targets[1];
}

// A one-second hang must leave between 9 and 20 timer ticks, so the wait keeps running timers.
TEST_F(GetHtmlStr, TimersRunWhileItWaits) {
    TickingForm form(h.p().rt);
    form.show();
    int ticks = 0;
    form.Timer1.Tick = [&] { ++ticks; };
    form.Timer1.setEnabled(true);
    site.setReply(LoopbackHttpServer::Hang());
    EXPECT_EQ(h.p().getHtmlStr(site.url("/hang"), 1), kTimeout);
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 20);

    // A handler may start a request of its own while the outer one waits.
    site.setReply("/inner", LoopbackHttpServer::Answer("inner"));
    std::string inner;
    bool started = false;
    // The started flag makes the handler issue its inner request once. The outer answer, delayed
    // 400 ms, and the inner answer each return their own body.
    form.Timer1.Tick = [&] {
        if (!started) {
            started = true;
            inner = h.p().getHtmlStr(site.url("/inner"), 5);
        }
    };
    site.setReply("/outer", LoopbackHttpServer::Slow(400, "outer"));
    EXPECT_EQ(h.p().getHtmlStr(site.url("/outer"), 5), "outer");
    EXPECT_EQ(inner, "inner");
    form.Timer1.setEnabled(false);
}
