// Services tied to the running process and the OS: the instance lock, starting programs,
// version and time text, keyboard layouts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "platform/instance.h"
#include "platform/keyboard.h"
#include "platform/osinfo.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scoped_env.h"

using namespace platform;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {
// Runs f in a child process and returns its exit code.
int inChild(auto&& f) {
    // The child runs f and leaves through _exit, so gtest teardown and atexit handlers do not run
    // a second time in the copy.
    const pid_t pid = fork();
    if (pid == 0) _exit(f());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which none of the tests below expects as a result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls up to 200 times, 10 ms apart (about two seconds), for effects of processes started
// detached.
bool eventually(auto&& condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
}  // namespace

TEST(SingleInstance, SecondHolderIsRefused) {
    TempDir dir;
    const auto path = dir.file("app.lock");
    const auto code = [](LockResult r) { return static_cast<int>(r); };
    {
        SingleInstanceLock first;
        ASSERT_EQ(first.acquire(path), LockResult::Acquired);
        EXPECT_TRUE(first.held());
        // Acquiring again through the object that already holds the lock still reports Acquired.
        EXPECT_EQ(first.acquire(path), LockResult::Acquired);
        // The child's LockResult comes back as its exit code, so the values can be compared across
        // processes.
        EXPECT_EQ(inChild([&] { return code(SingleInstanceLock().acquire(path)); }), code(LockResult::HeldByAnother));
        SingleInstanceLock second;  // another open file description in this process
        // A second object is refused even within the same process, and held() stays false after a
        // refusal.
        EXPECT_EQ(second.acquire(path), LockResult::HeldByAnother);
        EXPECT_FALSE(second.held());
    }
    // Leaving the scope destroys first, which must release the lock; a fresh child then acquires
    // it.
    EXPECT_EQ(inChild([&] { return code(SingleInstanceLock().acquire(path)); }), code(LockResult::Acquired));
}

// A lock file that cannot be made is no other copy's; something at its name that cannot be used
// may be.
TEST(SingleInstance, ALockThatCannotBeMadeIsUnavailableOneThatCannotBeUsedIsUnusable) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("folder.lock"));
    writeFileBytes(dir.file("file"), "");
    ASSERT_EQ(::mkfifo(dir.file("fifo.lock").c_str(), 0600), 0);
    writeFileBytes(dir.file("target.lock"), "");
    std::filesystem::create_symlink(dir.file("target.lock"), dir.file("link.lock"));
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling.lock"));
    // Where no lock file can be created at all, the result is Unavailable: a missing parent, a
    // parent that is a regular file, or an empty path.
    for (const std::string& path : {dir.file("no/such/app.lock"), dir.file("file/app.lock"), std::string()}) {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire(path), LockResult::Unavailable) << path;
        EXPECT_FALSE(lock.held()) << path;
    }
    // A name already taken by a folder, a fifo or a symlink, dangling or not, gives Unusable.
    for (const std::string& path :
         {dir.file("folder.lock"), dir.file("fifo.lock"), dir.file("link.lock"), dir.file("dangling.lock")}) {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire(path), LockResult::Unusable) << path;
        EXPECT_FALSE(lock.held()) << path;
    }
    // The dangling link is not followed, so acquiring never creates its target.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
    // A lock file left read-only still locks.
    writeFileBytes(dir.file("ro.lock"), "");
    ::chmod(dir.file("ro.lock").c_str(), 0444);
    SingleInstanceLock ro;
    // A 0444 lock file is still acquired, and then refused to a second object.
    EXPECT_EQ(ro.acquire(dir.file("ro.lock")), LockResult::Acquired);
    EXPECT_EQ(SingleInstanceLock().acquire(dir.file("ro.lock")), LockResult::HeldByAnother);
}

TEST(SingleInstance, ReleasedWhenTheHolderDies) {
    TempDir dir;
    const auto path = dir.file("app.lock");
    int ready[2];
    // The pipe lets the parent wait until the child holds the lock, so the refusal check cannot
    // run before the child's acquire.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        SingleInstanceLock lock;
        const char ok = lock.acquire(path) == LockResult::Acquired ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        // pause keeps the child, and so its lock, alive until the SIGKILL.
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    SingleInstanceLock mine;
    EXPECT_EQ(mine.acquire(path), LockResult::HeldByAnother);
    // SIGKILL leaves the child no cleanup, so the lock must drop when the system closes the dead
    // process's files.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The same object that was refused can acquire once the holder is gone.
    EXPECT_EQ(mine.acquire(path), LockResult::Acquired);
    close(ready[0]);
    close(ready[1]);
}

TEST(SingleInstance, LockPathIsKeyedByTheCanonicalProgramFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("app/sub"));
    std::filesystem::create_directories(dir.file("other"));
    std::filesystem::create_symlink(dir.file("app"), dir.file("link"));
    const std::string run = "/run/user/1000";
    const std::string path = instanceLockPath(run, dir.file("app"));
    // The name is a fixed prefix, 16 lowercase hex digits computed from the folder, and the .lock
    // suffix.
    EXPECT_TRUE(std::regex_match(path, std::regex(R"(/run/user/1000/quorvane-[0-9a-f]{16}\.lock)"))) << path;
    // A trailing slash, dot segments, a symlink and a doubled slash all canonicalize to one
    // folder, and so to one name.
    for (const std::string& same : {dir.file("app/"), dir.file("app/./sub/.."), dir.file("link"), dir.path() + "//app"})
        EXPECT_EQ(instanceLockPath(run, same), path) << same;
    // A trailing slash on the runtime folder is not doubled into the name.
    EXPECT_EQ(instanceLockPath(run + "/", dir.file("app")), path);
    EXPECT_NE(instanceLockPath(run, dir.file("other")), path);
    // A subfolder is a different folder and gets its own lock.
    EXPECT_NE(instanceLockPath(run, dir.file("app/sub")), path);
    // A folder that does not exist (yet) still has its own lock.
    EXPECT_NE(instanceLockPath(run, dir.file("gone")), instanceLockPath(run, dir.file("gone2")));
    // Stable across runs: a fixed folder gives a fixed name.
    EXPECT_EQ(instanceLockPath("/r", "/opt/quorvane"), instanceLockPath("/r", "/opt/quorvane/"));
}

namespace {
using testsupport::ScopedEnv;

// Used as the uid and gid of a second user when the tests run as root.
constexpr uid_t kNobody = 65534;
}  // namespace

TEST(SingleInstance, RuntimeDirectoryFromXdgOrAPrivateFallback) {
    TempDir tmp;
    // TMPDIR points into the temporary folder, so the fallback is made there and removed with it.
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", "/run/user/4242");
        EXPECT_EQ(userRuntimeDir(), "/run/user/4242");
    }
    const std::string fallback = tmp.file("quorvane-" + std::to_string(::getuid()));
    // Unset, empty and relative XDG_RUNTIME_DIR values are all passed over for a per-user folder
    // under TMPDIR.
    for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(unset ? unset : "(unset)");
        ScopedEnv xdg("XDG_RUNTIME_DIR", unset);
        EXPECT_EQ(userRuntimeDir(), fallback);
        struct stat st {};
        // lstat, so that a symlink is not taken for the folder. It must be a real folder, mode
        // 0700, owned by the current user.
        ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::getuid());
    }
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    // A folder of ours that others may enter is made private again.
    ::chmod(fallback.c_str(), 0755);
    // A 0755 folder of ours is reused, but its mode is set back to 0700.
    EXPECT_EQ(userRuntimeDir(), fallback);
    struct stat st {};
    ASSERT_EQ(::stat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A name taken by something that is not our folder is not used: no runtime directory.
    std::filesystem::remove(fallback);
    // A regular file at the fallback name gives empty text instead of a folder.
    writeFileBytes(fallback, "");
    EXPECT_EQ(userRuntimeDir(), "");
    std::filesystem::remove(fallback);
    std::filesystem::create_directories(tmp.file("elsewhere"));
    // A symlink is refused even when it leads to a folder.
    std::filesystem::create_symlink(tmp.file("elsewhere"), fallback);
    EXPECT_EQ(userRuntimeDir(), "");
    std::filesystem::remove(fallback);
    // Only root can hand the folder to another owner, so other users skip this case.
    if (::getuid() == 0) {
        std::filesystem::create_directories(fallback);
        ASSERT_EQ(::chown(fallback.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(userRuntimeDir(), "") << "a folder of another user";
    }
    // TMPDIR missing: no runtime directory either.
    ScopedEnv gone("TMPDIR", tmp.file("gone").c_str());
    // With TMPDIR naming a missing folder, the result is empty.
    EXPECT_EQ(userRuntimeDir(), "");
}

// Two users of one installation, whose program folder neither may write to, each run a copy.
TEST(SingleInstance, UsersOfOneInstallationEachHoldTheirOwnLock) {
    // Acting as a second user needs root; other runs skip.
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    TempDir tmp;  // shared temporary folder, as /tmp
    TempDir install;
    ::chmod(tmp.path().c_str(), 01777);
    ::chmod(install.path().c_str(), 0555);  // root's, read-only
    // Both users place their fallback folders under the shared world-writable TMPDIR.
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    const std::string mineDir = userRuntimeDir();
    ASSERT_NE(mineDir, "");
    SingleInstanceLock mine;
    // The program folder is read-only, so each user's lock must sit in that user's own runtime
    // folder.
    ASSERT_EQ(mine.acquire(instanceLockPath(mineDir, install.path())), LockResult::Acquired);
    const int other = inChild([&] {
        // setgid comes before setuid, because after becoming nobody the process could no longer
        // change its group.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 10;
        const std::string dir = userRuntimeDir();
        if (dir != tmp.file("quorvane-" + std::to_string(kNobody))) return 11;
        SingleInstanceLock theirs;
        const LockResult first = theirs.acquire(instanceLockPath(dir, install.path()));
        // Distinct exit codes show which step failed in the child: 10, 11, 20 plus the result, or
        // 30.
        if (first != LockResult::Acquired) return 20 + static_cast<int>(first);
        // The same user's second copy is refused.
        return SingleInstanceLock().acquire(instanceLockPath(dir, install.path())) == LockResult::HeldByAnother ? 0 : 30;
    });
    EXPECT_EQ(other, 0);
    // The other user's copy leaves the parent's own lock in force.
    EXPECT_EQ(SingleInstanceLock().acquire(instanceLockPath(mineDir, install.path())), LockResult::HeldByAnother);
    ::chmod(install.path().c_str(), 0755);
}

// A lock file others may read, as the program folder's is: another user finds it held, whatever
// the umask of the copy that made it, and also when an earlier copy left it with fewer bits.
TEST(SingleInstance, ALockFileOthersMayReadIsFoundHeldByAnotherUser) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    struct Case {
        mode_t umask;
        unsigned mode;
        bool leftBefore;  // a file of this user there already, 0600
    };
    // The umask is varied while 0644 or 0600 is asked for, with one case where an older 0600 file
    // of this user is already at the path.
    for (const Case& c : {Case{022, 0644, false}, Case{077, 0644, false}, Case{077, 0644, true},
                          Case{022, 0600, false}}) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.mode) + (c.leftBefore ? " left" : ""));
        const std::string path = dir.file("lock" + std::to_string(c.umask) + std::to_string(c.mode) +
                                          (c.leftBefore ? "left" : ""));
        if (c.leftBefore) {
            writeFileBytes(path, "");
            ::chmod(path.c_str(), 0600);
        }
        // The umask is changed only around acquire and restored right after, so other tests keep
        // theirs.
        const mode_t oldMask = ::umask(c.umask);
        SingleInstanceLock mine;
        const LockResult got = mine.acquire(path, c.mode);
        ::umask(oldMask);
        ASSERT_EQ(got, LockResult::Acquired);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The file ends with exactly the mode asked for, whatever the umask; an older 0600 file is
        // widened to 0644.
        EXPECT_EQ(st.st_mode & 0777, c.mode);
        const int theirs = inChild([&] {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 10;
            // As nobody, the child can open a 0644 root file and find it held. It cannot open a
            // 0600 one, and is expected to get Unusable.
            return static_cast<int>(SingleInstanceLock().acquire(path, c.mode));
        });
        // A file they cannot open may be a running copy's: as good as held.
        EXPECT_EQ(theirs, static_cast<int>(c.mode == 0644u ? LockResult::HeldByAnother : LockResult::Unusable));
    }
}

TEST(SystemShellTest, StartsProgramWithArgumentsVerbatim) {
    TempDir dir;
    // The name holds a space, a semicolon, command substitution and quotes. Passed through a
    // shell, touch would receive a different name.
    const std::string odd = dir.file("a b;$(echo x)'\"*");
    SystemShell shell;
    ASSERT_TRUE(shell.startProgram("touch", {odd}, true));
    // startProgram returns before the program has run, so the file is polled for.
    EXPECT_TRUE(eventually([&] { return fileExists(odd); }));
    EXPECT_FALSE(shell.startProgram(dir.file("no-such-program"), {}, false));
    // A missing program, whether given by path or looked up on PATH, makes startProgram return
    // false.
    EXPECT_FALSE(shell.startProgram("no-such-program-anywhere", {}, false));
    // Double fork: nothing is left for this process to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(SystemShellTest, LinkOpenerMissingIsSaidOnStderr) {
    TempDir dir;
    const std::string opened = dir.file("opened");
    // A script named xdg-open, put first on PATH, writes its first argument to a file, showing the
    // link arrives as one argument, space included.
    writeFileBytes(dir.file("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" >\"" + opened + "\"\n");
    ASSERT_EQ(::chmod(dir.file("xdg-open").c_str(), 0755), 0);
    SystemShell shell;
    {
        testsupport::ScopedEnv path("PATH", dir.path().c_str());
        ASSERT_TRUE(shell.openLink("https://example.invalid/a b"));
        EXPECT_TRUE(eventually([&] {
            return fileExists(opened) && testsupport::readFileBytes(opened) == "https://example.invalid/a b";
        }));
    }
    TempDir empty;
    // With an empty PATH no opener is found; openLink returns false and names both xdg-open and
    // the link on stderr.
    testsupport::ScopedEnv path("PATH", empty.path().c_str());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(shell.openLink("https://example.invalid/"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("xdg-open"), std::string::npos) << said;
    EXPECT_NE(said.find("https://example.invalid/"), std::string::npos) << said;
}

TEST(RecordingShellTest, Records) {
    RecordingShell shell;
    EXPECT_TRUE(shell.openLink("http://x/y"));
    // result sets what the next recorded call returns. calls keeps each call's kind, target, args
    // and minimized flag, in order.
    shell.result = false;
    EXPECT_FALSE(shell.startProgram("/bin/p", {"-a"}, true));
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].kind, RecordingShell::Call::Link);
    EXPECT_EQ(shell.calls[0].target, "http://x/y");
    EXPECT_EQ(shell.calls[1].kind, RecordingShell::Call::Program);
    EXPECT_EQ(shell.calls[1].args, std::vector<std::string>{"-a"});
    EXPECT_TRUE(shell.calls[1].minimized);
}

TEST(OsInfo, VersionText) {
    struct Case {
        const char* release;
        const char* text;
    } cases[] = {
        {"6.1.0-18-amd64", "6.1"}, {"5.15.0", "5.15"}, {"10.0", "10.0"},   {"6", "6.0"},        {"6.x", "6.0"},
        {"06.01", "6.1"},          {"", "Unknown"},    {"abc", "Unknown"}, {"-6.1", "Unknown"}, {nullptr, "Unknown"}};
    for (const auto& c : cases) EXPECT_EQ(osVersionTextFrom(c.release), c.text) << (c.release ? c.release : "null");
    // The running system's version must also read as digits, a dot, digits.
    EXPECT_TRUE(std::regex_match(osVersionText(), std::regex(R"(\d+\.\d+)")));
}

TEST(OsInfo, TimeStamp) {
    // The format gives fourteen digits beginning with 20; an empty format gives empty text.
    EXPECT_TRUE(std::regex_match(localTimeStamp("%Y%m%d%H%M%S"), std::regex(R"(20\d{12})")));
    EXPECT_EQ(localTimeStamp(""), "");
}

