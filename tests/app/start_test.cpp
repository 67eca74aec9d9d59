// Start-up in the headless host: splash, hand-over to the home screen, second copy, bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "app/FrmStart.h"
#include "home/FrmFengmian.h"
#include "platform/instance.h"
#include "platform/textfile.h"
#include "session/record_group.h"
#include "tests/app/program_harness.h"

#include "tests/support/scoped_env.h"

using testsupport::ProgramFolder;
using testsupport::ProgramHarness;

namespace {

struct SplashSeen {
    bool seen = false;
    int left = 0, top = 0, width = 0, height = 0;
    int labelLeft = 0, labelTop = 0, labelWidth = 0;
    double labelFontSize = 0;
    std::string label;
    std::string caption;
    bool hasPicture = false;
    bool hasIcon = false;
    std::vector<std::string> shown;
};

void lookAtSplash(ProgramHarness& h, SplashSeen& out) {
    if (!h.isLoaded("FrmStart")) return;
    qz::FrmStart& s = h.p().frmStart();
    out.seen = true;
    out.left = s.left();
    out.top = s.top();
    out.width = s.width();
    out.height = s.height();
    out.labelLeft = s.Label1.left();
    out.labelTop = s.Label1.top();
    out.labelWidth = s.Label1.width();
    out.labelFontSize = s.Label1.font().size;
    out.label = s.Label1.caption();
    out.caption = s.caption();
    out.hasPicture = s.picture() != nullptr;
    out.hasIcon = s.icon() != nullptr;
    out.shown = h.host.shownLog;
}

// The splash shows once its load has filled it. A report of that load waits for the server in
// real time, and virtual time runs on while it does: the look is timed from the show.
void awaitSplash(ProgramHarness& h, int ms, SplashSeen& out) {
    if (h.host.shownLog.empty() && !h.p().rt.ended()) {
        // A pause ends the script's turn: actions alone would follow each other at once.
        h.host.pause(1);
        h.host.then([&h, ms, &out] { awaitSplash(h, ms, out); });
        return;
    }
    h.host.pause(ms);
    h.host.then([&h, &out] { lookAtSplash(h, out); });
}

// Looks at the splash while it is up, ms of virtual time after it was shown.
void watchSplash(ProgramHarness& h, int ms, SplashSeen& out) {
    h.host.then([&h, ms, &out] { awaitSplash(h, ms, out); });
}

const std::regex kRunLogName(R"(.*/ksdata/\d{14}\.txt)");

using testsupport::namesIn;

using testsupport::ScopedEnv;

}  // namespace

TEST(StartUp, SplashThenHomeScreen) {
    ProgramFolder folder;
    ProgramHarness h(folder);
    SplashSeen at99;
    watchSplash(h, 99, at99);
    h.p().run();

    ASSERT_TRUE(at99.seen);
    EXPECT_EQ(at99.shown, std::vector<std::string>{"show FrmStart"}) << "home screen came before 100 ms";
    EXPECT_EQ(at99.width, 6000);
    EXPECT_EQ(at99.height, 3000);
    // Centred on a 1024 × 768 pixel screen.
    EXPECT_EQ(at99.left, (1024 * 15 - 6000) / 2);
    EXPECT_EQ(at99.top, (768 * 15 - 3000) / 2);
    EXPECT_EQ(at99.label, std::string("正在启动") + ProgramFolder::ModuleTitle + "，请稍候...");
    EXPECT_EQ(at99.labelTop, 2160);
    EXPECT_DOUBLE_EQ(at99.labelFontSize, 11);
    EXPECT_GT(at99.labelWidth, 0);
    EXPECT_EQ(at99.labelLeft, (6000 - at99.labelWidth) / 2);
    EXPECT_EQ(at99.caption, "Quorvane练习系统");
    EXPECT_TRUE(at99.hasPicture);
    EXPECT_TRUE(at99.hasIcon);

    EXPECT_EQ(h.host.shownLog, (std::vector<std::string>{"show FrmStart", "show FrmFengmian", "hide FrmStart"}));
    EXPECT_EQ(h.loadedForms(), std::vector<std::string>{"FrmFengmian"});
    EXPECT_FALSE(h.p().rt.ended());
    EXPECT_DOUBLE_EQ(h.g().ScaleX, 1.0);
    EXPECT_DOUBLE_EQ(h.g().ScaleY, 1.0);
    EXPECT_EQ(h.g().ExamineeName, "张三");
    EXPECT_EQ(h.g().ListBase, 0);
    EXPECT_FALSE(h.g().DemoRunning);
    EXPECT_TRUE(std::regex_match(h.g().OsVersion, std::regex(R"(\d+\.\d+|Unknown)"))) << h.g().OsVersion;

    const std::string& log = h.g().RunLogPath;
    EXPECT_EQ(log.rfind(folder.path() + "/ksdata/", 0), 0u) << log;
    EXPECT_TRUE(std::regex_match(log, kRunLogName)) << log;
    // Nothing went wrong, so nothing was reported or logged.
    EXPECT_TRUE(h.reports().empty());
    EXPECT_FALSE(std::filesystem::exists(log));

    qz::FrmFengmian& home = h.p().frmFengmian();
    EXPECT_EQ(home.width(), 12000);
    EXPECT_EQ(home.height(), 9000);
    EXPECT_TRUE(home.visible());
}

TEST(StartUp, HomeScreenAtTheFirstTick) {
    ProgramFolder folder;
    ProgramHarness h(folder);
    SplashSeen at101;
    watchSplash(h, 101, at101);
    h.p().run();
    EXPECT_FALSE(at101.seen) << "the splash outlived its 100 ms timer";
    EXPECT_EQ(h.host.shownLog, (std::vector<std::string>{"show FrmStart", "show FrmFengmian", "hide FrmStart"}));
}

TEST(StartUp, ScalesAtTwelveTwipsPerPixel) {
    ProgramFolder folder;
    ProgramHarness h(folder, 12);
    SplashSeen splash;
    watchSplash(h, 50, splash);
    h.p().run();

    EXPECT_DOUBLE_EQ(h.g().ScaleX, 0.8);
    EXPECT_DOUBLE_EQ(h.g().ScaleY, 0.8);
    ASSERT_TRUE(splash.seen);
    EXPECT_EQ(splash.width, 4800);
    EXPECT_EQ(splash.height, 2400);
    EXPECT_EQ(splash.labelTop, 1728);
    EXPECT_DOUBLE_EQ(splash.labelFontSize, 11 * 0.8);
    EXPECT_EQ(splash.labelLeft, (4800 - splash.labelWidth) / 2);
    EXPECT_EQ(splash.left, (1024 * 12 - 4800) / 2);
    // Same size in pixels as at 15 twips per pixel.
    EXPECT_EQ(h.p().frmFengmian().width(), 9600);
    EXPECT_EQ(h.p().frmFengmian().height(), 7200);
}

TEST(StartUp, EmptyModuleTitle) {
    ProgramFolder folder;
    auto ver = ProgramFolder::fullVerLines();
    ver[1] = "   ";
    folder.writeVer(ver);
    ProgramHarness h(folder);
    SplashSeen splash;
    watchSplash(h, 50, splash);
    h.p().run();
    ASSERT_TRUE(splash.seen);
    EXPECT_EQ(splash.label, "正在启动，请稍候...");
    EXPECT_EQ(splash.labelLeft, (6000 - splash.labelWidth) / 2);
}

namespace {

void expectRefusedSecondCopy(ProgramHarness& second) {
    second.p().run();
    ASSERT_EQ(second.host.messageBoxes.size(), 1u);
    const auto& box = second.host.messageBoxes[0];
    EXPECT_EQ(box.prompt, "考试练习系统已在运行。如果你没有找到，请关闭其它窗口和程序，或者注销或重启。");
    EXPECT_EQ(box.title, "系统提示");
    EXPECT_EQ(box.flags, 64);  // information icon, OK button only
    EXPECT_TRUE(second.p().rt.ended());
    // Nothing of start-up ran: ver.txt unread, nothing sent, no window left.
    EXPECT_EQ(second.g().ModuleName, "");
    EXPECT_EQ(second.g().ProductInfo[9], "");
    EXPECT_EQ(second.g().RunLogPath, "");
    EXPECT_TRUE(second.server.targets().empty());
    EXPECT_EQ(second.host.shownLog, std::vector<std::string>{});
}

}  // namespace

TEST(StartUp, SecondCopyOfARunningProgram) {
    ProgramFolder folder;
    ProgramHarness first(folder);
    first.p().run();
    ASSERT_EQ(first.g().ModuleName, ProgramFolder::ModuleName);

    ProgramHarness second(folder);
    expectRefusedSecondCopy(second);
    EXPECT_FALSE(std::filesystem::exists(first.g().RunLogPath));
    // The running copy is untouched.
    EXPECT_TRUE(first.isLoaded("FrmFengmian"));
    EXPECT_FALSE(first.p().rt.ended());
}

TEST(StartUp, SecondCopyWhileAnotherProcessHoldsTheLock) {
    ProgramFolder folder;
    platform::SingleInstanceLock other;
    ASSERT_EQ(other.acquire(platform::instanceLockPath(folder.runtimeDir(), folder.path())),
              platform::LockResult::Acquired);
    ProgramHarness second(folder);
    expectRefusedSecondCopy(second);
    // The first-run marker was not touched either.
    EXPECT_EQ(testsupport::readFileBytes(folder.dataFile("288892.mxy")), "0\r\n");
}

// The user's lock in the runtime directory, the folder's in ksdata, made when missing; the
// sweep that runs once both are taken leaves the folder's lock where it is.
TEST(StartUp, LocksLieInTheRuntimeDirectoryAndInKsdata) {
    ProgramFolder folder;
    std::filesystem::remove_all(folder.ksdata());
    const auto before = namesIn(folder.path());
    const std::string folderLock = folder.ksdata() + "/" + qz::Program::FolderLockName;
    {
        ProgramHarness h(folder);
        h.p().run();
        EXPECT_TRUE(h.isLoaded("FrmFengmian"));
        EXPECT_EQ(namesIn(folder.runtimeDir()),
                  std::vector<std::string>{
                      std::filesystem::path(platform::instanceLockPath(folder.runtimeDir(), folder.path()))
                          .filename()
                          .string()});
        auto withKsdata = before;
        withKsdata.push_back("ksdata");
        std::sort(withKsdata.begin(), withKsdata.end());
        EXPECT_EQ(namesIn(folder.path()), withKsdata);
        EXPECT_TRUE(std::filesystem::is_regular_file(folderLock));
    }
    ProgramHarness again(folder);
    again.p().run();
    ASSERT_TRUE(again.isLoaded("FrmFengmian"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folderLock));
    EXPECT_EQ(platform::SingleInstanceLock().acquire(folderLock), platform::LockResult::HeldByAnother);
}

TEST(StartUp, LockInTheUsersRuntimeDirectory) {
    ProgramFolder folder;
    testsupport::TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    ProgramHarness h(folder);
    h.p().svc.runtimeDir.clear();  // as the desktop program starts
    h.p().run();
    EXPECT_TRUE(h.isLoaded("FrmFengmian"));
    EXPECT_TRUE(std::filesystem::is_regular_file(platform::instanceLockPath(runtime.path(), folder.path())));
    // A second copy of the same user finds it there.
    ProgramHarness second(folder);
    second.p().svc.runtimeDir.clear();
    expectRefusedSecondCopy(second);
}

// Another user, or a shell without the runtime folder, has its own lock there; the program
// folder's lock still finds the running copy, before the second recovers or sweeps anything.
TEST(StartUp, ASecondCopyUnderAnotherRuntimeFolderIsRefused) {
    ProgramFolder folder;
    ProgramHarness first(folder);
    first.p().run();
    ASSERT_TRUE(first.isLoaded("FrmFengmian"));
    // The running copy between the renames of a group: its intent file and a temporary file.
    const std::string intent = folder.ksdata() + "/" + qz::RecordIntentName;
    const std::string temporary = folder.ksdata() + "/.288862.mxy.Ab12Cd";
    const std::string intentBytes = qz::encodeIntent({{"288862.mxy", "0001\r\n"}});
    testsupport::writeFileBytes(intent, intentBytes);
    testsupport::writeFileBytes(temporary, "0001\r\n");
    const auto records = namesIn(folder.ksdata());
    testsupport::TempDir otherRuntime;
    ProgramHarness second(folder);
    second.p().svc.runtimeDir = otherRuntime.path();
    expectRefusedSecondCopy(second);
    EXPECT_EQ(namesIn(folder.ksdata()), records);
    EXPECT_EQ(testsupport::readFileBytes(intent), intentBytes);
    EXPECT_EQ(testsupport::readFileBytes(temporary), "0001\r\n");
    EXPECT_FALSE(first.p().rt.ended());
}

// A copy of another user on the same program folder is refused, although the running copy made
// the folder's lock under a umask that lets nobody else read what it makes.
TEST(StartUp, ACopyOfAnotherUserIsRefusedWhateverTheUmask) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    constexpr uid_t nobody = 65534;
    // With ksdata there, and with none yet: the first copy makes it, and others must reach the lock.
    for (const bool ksdataMade : {false, true}) {
        SCOPED_TRACE(ksdataMade ? "ksdata made by the first copy" : "ksdata there");
        ProgramFolder folder;
        for (std::filesystem::path p = folder.ksdata();
             p != std::filesystem::path(folder.path()).parent_path().parent_path(); p = p.parent_path())
            ::chmod(p.c_str(), 0755);
        if (ksdataMade) std::filesystem::remove_all(folder.ksdata());
        else std::filesystem::remove(folder.ksdata() + "/" + qz::Program::FolderLockName);
        const mode_t oldMask = ::umask(077);
        ProgramHarness first(folder);
        first.p().run();
        ::umask(oldMask);
        ASSERT_TRUE(first.isLoaded("FrmFengmian"));
        struct stat st {};
        ASSERT_EQ(::stat(folder.ksdata().c_str(), &st), 0);
        if (ksdataMade) {
            EXPECT_EQ(st.st_mode & 07777, 0755u);
        }
        testsupport::TempDir theirRuntime;
        ASSERT_EQ(::chown(theirRuntime.path().c_str(), nobody, nobody), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(10);
            ProgramHarness second(folder);
            second.p().svc.runtimeDir = theirRuntime.path();
            second.p().run();
            const auto& boxes = second.host.messageBoxes;
            const bool toldRunning = boxes.size() == 1 && boxes[0].prompt == qz::FrmStart::AlreadyRunningText;
            ::_exit(second.p().rt.ended() && !second.isLoaded("FrmFengmian") && toldRunning ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(first.p().rt.ended());
    }
}

// Something at a lock's name that cannot be used may be another copy's lock: the program says
// so and ends, and never runs beside it.
TEST(StartUp, ALockThatIsThereAndCannotBeUsedEndsTheStart) {
    enum Where { Runtime, Ksdata };
    enum Kind { Folder, Fifo, Link };
    for (const Where where : {Runtime, Ksdata}) {
        for (const Kind kind : {Folder, Fifo, Link}) {
            SCOPED_TRACE(std::string(where == Runtime ? "runtime " : "ksdata ") +
                         (kind == Folder ? "folder" : kind == Fifo ? "FIFO" : "link"));
            ProgramFolder folder;
            const std::string lock = where == Runtime
                                         ? platform::instanceLockPath(folder.runtimeDir(), folder.path())
                                         : folder.ksdata() + "/" + qz::Program::FolderLockName;
            std::filesystem::create_directories(std::filesystem::path(lock).parent_path());
            std::filesystem::remove(lock);
            switch (kind) {
                case Folder: std::filesystem::create_directory(lock); break;
                case Fifo: ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); break;
                case Link: std::filesystem::create_symlink(folder.file("elsewhere"), lock); break;
            }
            ProgramHarness h(folder);
            h.p().run();
            ASSERT_EQ(h.host.messageBoxes.size(), 1u);
            EXPECT_EQ(h.host.messageBoxes[0].prompt, where == Runtime
                                                         ? std::string(qz::FrmStart::AlreadyRunningText)
                                                         : qz::FrmStart::folderLockUnusableText(folder.ksdata()));
            EXPECT_TRUE(h.p().rt.ended());
            EXPECT_FALSE(h.isLoaded("FrmFengmian"));
            EXPECT_EQ(h.host.shownLog, std::vector<std::string>{});
            EXPECT_FALSE(std::filesystem::exists(folder.file("elsewhere")));
        }
    }
}

// A records folder that cannot be written is told once at the start; the program runs on.
TEST(StartUp, ARecordsFolderThatCannotBeWrittenIsToldAtTheStart) {
    ProgramFolder folder;
    std::filesystem::remove_all(folder.ksdata());
    testsupport::writeFileBytes(folder.ksdata(), "not a folder");
    ProgramHarness h(folder);
    testing::internal::CaptureStderr();
    h.p().run();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(h.host.messageBoxes.size(), 1u);
    EXPECT_EQ(h.host.messageBoxes[0].prompt, qz::FrmStart::recordsUnwritableText(folder.ksdata()));
    EXPECT_EQ(h.host.messageBoxes[0].flags, 48);
    EXPECT_TRUE(h.isLoaded("FrmFengmian"));
    EXPECT_FALSE(h.p().rt.ended());
    EXPECT_EQ(testsupport::readFileBytes(folder.ksdata()), "not a folder");
}

// A lock that cannot be created is not another copy: the program starts without it.
TEST(StartUp, LockThatCannotBeTakenIsNoSecondCopy) {
    struct Case {
        const char* what;
        // Prepares the folder and answers the runtime directory the program is given.
        std::function<std::string(const ProgramFolder&)> prepare;
        bool lockless;  // the program runs without a lock (and says so on standard error)
        bool recordsWritten = true;  // else the home screen reports its record write
        bool told = false;           // a box says that ksdata cannot be written
    };
    const Case cases[] = {
        {"no runtime directory", [](const ProgramFolder& f) { return f.file("no-such-folder"); }, true},
        {"a file in place of the runtime directory",
         [](const ProgramFolder& f) {
             testsupport::writeFileBytes(f.file("run-file"), "");
             return f.file("run-file");
         },
         true},
        // Where the lock used to lie: nothing of the program folder matters to the lock now.
        {"a folder where the lock in the program folder went",
         [](const ProgramFolder& f) {
             std::filesystem::create_directories(f.file(".quorvane.lock"));
             return f.runtimeDir();
         },
         false},
        {"a ksdata that cannot be made",
         [](const ProgramFolder& f) {
             std::filesystem::remove_all(f.ksdata());
             std::filesystem::create_directory_symlink(f.file("nowhere"), f.ksdata());
             return f.runtimeDir();
         },
         true, false, true},
        // Read-only for a user; the superuser writes all the same and takes the lock.
        {"a read-only ksdata",
         [](const ProgramFolder& f) {
             std::filesystem::permissions(f.ksdata(), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
             return f.runtimeDir();
         },
         ::geteuid() != 0, true, ::geteuid() != 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        ProgramHarness h(folder);
        h.p().svc.runtimeDir = c.prepare(folder);
        testing::internal::CaptureStderr();
        h.p().run();
        const std::string err = testing::internal::GetCapturedStderr();
        // A records folder that cannot be written is told at the start.
        EXPECT_EQ(h.host.messageBoxes.size(), c.told ? 1u : 0u);
        EXPECT_TRUE(h.isLoaded("FrmFengmian"));
        EXPECT_FALSE(h.p().rt.ended());
        EXPECT_EQ(h.g().ModuleName, ProgramFolder::ModuleName);
        EXPECT_EQ(h.reports().empty(), c.recordsWritten);
        EXPECT_TRUE(h.reportsWith("errsub=startload&").empty());
        EXPECT_EQ(err.find("could not be taken") != std::string::npos, c.lockless) << err;
    }
}

TEST(StartUp, LockIsFreedWithTheProgram) {
    ProgramFolder folder;
    {
        ProgramHarness first(folder);
        first.p().run();
    }
    ProgramHarness again(folder);
    again.p().run();
    EXPECT_TRUE(again.host.messageBoxes.empty());
    EXPECT_TRUE(again.isLoaded("FrmFengmian"));
}

TEST(StartUp, TruncatedSplashPicture) {
    ProgramFolder folder;
    std::string png = testsupport::readFileBytes(folder.dataFile("l20059.mxy"));
    folder.writeDataBytes("l20059.mxy", png.substr(0, 20));
    ProgramHarness h(folder);
    SplashSeen splash;
    watchSplash(h, 50, splash);
    h.p().run();

    ASSERT_TRUE(splash.seen);
    EXPECT_FALSE(splash.hasPicture);
    EXPECT_TRUE(splash.hasIcon);
    EXPECT_EQ(splash.width, 6000);
    EXPECT_EQ(splash.label, std::string("正在启动") + ProgramFolder::ModuleTitle + "，请稍候...");
    auto reports = h.reportsWith("errsub=startload&errno=481&");
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(h.reports().size(), 1u);
    EXPECT_EQ(h.host.shownLog, (std::vector<std::string>{"show FrmStart", "show FrmFengmian", "hide FrmStart"}));
    // Reported before the run log had a name: sent, not logged.
    EXPECT_TRUE(testsupport::noRunLog(folder.ksdata()));
}

// A ver.txt the start cannot use names no data: one box says so and the program ends, before
// any window shows or anything is sent, and its locks go with it.
TEST(StartUp, AVerTxtThatCannotBeUsedEndsWithOneBox) {
    std::string noise;
    for (int k = 0; k < 4096; ++k) noise += static_cast<char>((k * 7919 + 13) % 256);
    struct Case {
        const char* what;
        std::function<void(ProgramFolder&)> make;
    };
    const Case cases[] = {
        {"empty", [](ProgramFolder& f) { testsupport::writeFileBytes(f.file("ver.txt"), ""); }},
        {"noise", [&](ProgramFolder& f) { testsupport::writeFileBytes(f.file("ver.txt"), noise); }},
        {"a FIFO",
         [](ProgramFolder& f) {
             std::filesystem::remove(f.file("ver.txt"));
             ASSERT_EQ(::mkfifo(f.file("ver.txt").c_str(), 0644), 0);
         }},
        {"a folder",
         [](ProgramFolder& f) {
             std::filesystem::remove(f.file("ver.txt"));
             std::filesystem::create_directory(f.file("ver.txt"));
         }},
        {"past its limit",
         [](ProgramFolder& f) {
             testsupport::writeFileBytes(f.file("ver.txt"), "");
             std::filesystem::resize_file(f.file("ver.txt"), platform::SmallFileMaxBytes + 1);
         }},
        {"no data folder named", [](ProgramFolder& f) { f.writeVerRaw({"200104200117200105200116200117"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        c.make(folder);
        {
            ProgramHarness h(folder);
            h.p().run();
            ASSERT_EQ(h.host.messageBoxes.size(), 1u);
            EXPECT_EQ(h.host.messageBoxes[0].prompt, "找不到本软件的数据文件，请重新安装本软件。");
            EXPECT_EQ(h.host.messageBoxes[0].title, "系统提示");
            EXPECT_EQ(h.host.messageBoxes[0].flags, 48);
            EXPECT_TRUE(h.p().rt.ended());
            EXPECT_EQ(h.host.shownLog, std::vector<std::string>{});
            EXPECT_TRUE(h.server.targets().empty());
        }
        // Nothing holds the program folder afterwards.
        std::filesystem::remove_all(folder.file("ver.txt"));
        folder.writeVer(ProgramFolder::fullVerLines());
        ProgramHarness next(folder);
        next.p().run();
        EXPECT_TRUE(next.isLoaded("FrmFengmian"));
    }
}

// The reports of a damaged product-information file go to a server that never answers: the
// first runs out of time, no other is sent, and the home screen comes about a second late at most.
TEST(StartUp, ReportsOfANoisyProductFileDoNotHoldTheStart) {
    std::string noise;
    for (int k = 0; k < 4096; ++k) noise += static_cast<char>((k * 7919 + 13) % 256);
    std::vector<std::string> longer = ProgramFolder::fullProductInfo();
    for (int k = 0; k < 600; ++k) longer.push_back("a");
    std::int64_t usual = 0;
    {
        ProgramFolder folder;
        ProgramHarness h(folder);
        h.server.setReply(testsupport::LoopbackHttpServer::Hang());
        h.p().run();
        usual = h.host.nowMs();
    }
    for (const bool noisy : {true, false}) {
        SCOPED_TRACE(noisy ? "noise" : "600 more lines");
        ProgramFolder folder;
        if (noisy) folder.writeDataBytes("288901.mxy", noise);
        else folder.writeProductInfo(longer);
        ProgramHarness h(folder);
        h.server.setReply(testsupport::LoopbackHttpServer::Hang());
        const auto started = std::chrono::steady_clock::now();
        h.p().run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_TRUE(h.isLoaded("FrmFengmian"));
        // The report's second, on the clock that its polls advance.
        EXPECT_LE(h.host.nowMs(), usual + 1100);
        // Only a wait that ignores its time-out takes this long, however busy the machine.
        EXPECT_LT(seconds, 30.0);
        EXPECT_TRUE(h.server.waitForRequests(1, 10000));
        EXPECT_FALSE(h.server.waitForRequests(2, 300));
    }
}

TEST(StartUp, MissingDataFolder) {
    ProgramFolder folder;
    folder.removeDataFolder();
    ProgramHarness h(folder);
    h.p().run();

    EXPECT_FALSE(h.reportsWith("errsub=readInfo&").empty());
    // Background and icon of the splash are both missing.
    EXPECT_EQ(h.reportsWith("errsub=startload&errno=53&").size(), 2u);
    // Start-up went on to the hand-over; without a data folder there is no module stamp
    // either, and the home screen's build ends the program before its window shows.
    EXPECT_TRUE(h.p().rt.ended());
    EXPECT_EQ(h.host.shownLog, (std::vector<std::string>{"show FrmStart", "hide FrmStart"}));
    EXPECT_EQ(h.g().ModuleName, ProgramFolder::ModuleName);
}

namespace {

namespace fs = std::filesystem;

// Every entry under a folder, links not followed: a file's bytes, a folder, a link's target.
std::map<std::string, std::string> treeOf(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_symlink())
            out[rel] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[rel] = "folder";
        else
            out[rel] = testsupport::readFileBytes(e.path().string());
    }
    return out;
}

}  // namespace

// ver.txt's data folder, as an update may have replaced it. One that leads out of the program
// folder ends the launch with one message and nothing written, removed or sent anywhere; one
// inside is used, and swept unless it is the program folder itself.
TEST(StartUp, ADataFolderOutsideTheProgramFolderIsNeverUsed) {
    enum Outcome { Refused, UsedAndSwept, UsedNotSwept };
    struct Case {
        const char* what;
        std::function<std::string(const ProgramFolder&, const std::string& outside)> name;
        Outcome outcome;
    };
    const Case cases[] = {
        {"a name with ..", [](const ProgramFolder&, const std::string&) { return "../victim"; }, Refused},
        {"an absolute name", [](const ProgramFolder&, const std::string& outside) { return outside; }, Refused},
        {"a link out of the folder",
         [](const ProgramFolder& f, const std::string& outside) {
             fs::create_directory_symlink(outside, f.file("out"));
             return std::string("out");
         },
         Refused},
        {"a good subfolder", [](const ProgramFolder&, const std::string&) { return "data"; }, UsedAndSwept},
        {"the program folder as .", [](const ProgramFolder&, const std::string&) { return "."; }, UsedNotSwept},
        {"a link to the program folder",
         [](const ProgramFolder& f, const std::string&) {
             fs::create_directory_symlink(".", f.file("self"));
             return std::string("self");
         },
         UsedNotSwept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        // Outside: a whole data folder a launch could take, with what its sweep would remove.
        const std::string outside = (fs::path(folder.path()).parent_path() / "victim").string();
        fs::copy(folder.dataDir(), outside);
        testsupport::writeFileBytes(outside + "/288870.mxy.part", "half a download");
        testsupport::writeFileBytes(outside + "/.288820.mxy.Ab12Cd", "a cut write");
        // Inside: a group to complete, and leftovers in ksdata, the data folder and the program
        // folder itself.
        testsupport::writeFileBytes(folder.ksdata() + "/" + qz::RecordIntentName,
                                    qz::encodeIntent({{"288862.mxy", "0001\r\n"}}));
        testsupport::writeFileBytes(folder.ksdata() + "/.288872.mxy.Ab12Cd", "T\r\n");
        testsupport::writeFileBytes(folder.dataFile(".288820.mxy.Ab12Cd"), "a cut write");
        testsupport::writeFileBytes(folder.file(".288820.mxy.Ab12Cd"), "not the program's to remove");
        auto ver = ProgramFolder::fullVerLines();
        ver[2] = c.name(folder, outside);
        folder.writeVer(ver);
        const auto programBefore = treeOf(folder.path());
        const auto outsideBefore = treeOf(outside);

        ProgramHarness h(folder);
        h.p().run();

        EXPECT_EQ(treeOf(outside), outsideBefore);
        if (c.outcome == Refused) {
            EXPECT_EQ(h.host.messageBoxes.size(), 1u);
            if (!h.host.messageBoxes.empty()) {
                EXPECT_EQ(h.host.messageBoxes[0].prompt, "安装的数据文件夹无效，请重新安装本软件。");
                EXPECT_EQ(h.host.messageBoxes[0].title, "系统提示");
                EXPECT_EQ(h.host.messageBoxes[0].flags, 48);  // exclamation mark, OK button only
            }
            EXPECT_TRUE(h.p().rt.ended());
            EXPECT_EQ(h.host.shownLog, std::vector<std::string>{});
            EXPECT_EQ(treeOf(folder.path()), programBefore);
            EXPECT_TRUE(h.server.targets().empty());
            EXPECT_FALSE(fs::exists(h.settingsDir.file("registry.ini")));
            continue;
        }
        EXPECT_TRUE(h.host.messageBoxes.empty());
        EXPECT_FALSE(fs::exists(folder.ksdata() + "/" + qz::RecordIntentName));
        EXPECT_FALSE(fs::exists(folder.ksdata() + "/.288872.mxy.Ab12Cd"));
        EXPECT_EQ(fs::exists(folder.dataFile(".288820.mxy.Ab12Cd")), c.outcome != UsedAndSwept);
        EXPECT_TRUE(fs::exists(folder.file(".288820.mxy.Ab12Cd")));
        if (c.outcome == UsedAndSwept) {
            EXPECT_TRUE(h.isLoaded("FrmFengmian"));
        }
    }
}
