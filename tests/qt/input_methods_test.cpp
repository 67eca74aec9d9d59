// The desktop's input methods against fake Fcitx5 and IBus services on a private bus: the
// order and names listed, the cap, the switch sent, foreign ids ignored, a hung service left.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVariantMap>
#include <QWidget>
#include <QWindow>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/qt/bus_probe.h"
#include "host/qt/input_methods.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

// The structures the services answer with, as they put them on the bus.
struct FcitxFullItem {  // (sssssssbsa{sv})
    QString unique, name, nativeName, icon, label, language, addon;
    bool configurable = false;
    QString layout;
    QVariantMap properties;
};
struct FcitxAvailable {  // (ssssssb)
    QString unique, name, nativeName, icon, label, language;
    bool configurable = false;
};
struct FcitxMember {  // (ss)
    QString unique, layout;
};
// Declared so QVariant::fromValue can carry these structs and their lists; the D-Bus marshalling
// is registered in SetUp, before any fake replies with them.
Q_DECLARE_METATYPE(FcitxFullItem)
Q_DECLARE_METATYPE(FcitxAvailable)
Q_DECLARE_METATYPE(FcitxMember)

QDBusArgument& operator<<(QDBusArgument& a, const FcitxFullItem& i) {
    // The fields go out in declaration order, and that order is the wire signature: operator>>
    // must read them in exactly the same order, or demarshalling fails.
    a.beginStructure();
    a << i.unique << i.name << i.nativeName << i.icon << i.label << i.language << i.addon << i.configurable << i.layout
      << i.properties;
    a.endStructure();
    return a;
}
// Mirrors the writer above; qDBusRegisterMetaType needs both directions for the type.
const QDBusArgument& operator>>(const QDBusArgument& a, FcitxFullItem& i) {
    a.beginStructure();
    a >> i.unique >> i.name >> i.nativeName >> i.icon >> i.label >> i.language >> i.addon >> i.configurable >>
        i.layout >> i.properties;
    a.endStructure();
    return a;
}
// Same first six strings as the full item but no addon, layout or properties, so a reply built
// from these carries no addon at all.
QDBusArgument& operator<<(QDBusArgument& a, const FcitxAvailable& i) {
    a.beginStructure();
    a << i.unique << i.name << i.nativeName << i.icon << i.label << i.language << i.configurable;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, FcitxAvailable& i) {
    a.beginStructure();
    a >> i.unique >> i.name >> i.nativeName >> i.icon >> i.label >> i.language >> i.configurable;
    a.endStructure();
    return a;
}
// Only the id and a layout: group members travel without names, which is why the older protocol
// needs a second call for them.
QDBusArgument& operator<<(QDBusArgument& a, const FcitxMember& i) {
    a.beginStructure();
    a << i.unique << i.layout;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, FcitxMember& i) {
    a.beginStructure();
    a >> i.unique >> i.layout;
    a.endStructure();
    return a;
}

namespace {

using platform::KeyboardLayout;
using Layouts = std::vector<KeyboardLayout>;

// nullopt: the service never answers.
using Handler = std::function<std::optional<QVariantList>(const QVariantList& args)>;

// One object of a fake service. It answers on its own thread, as a real service answers while
// the caller blocks.
class FakeObject : public QDBusVirtualObject {
public:
    // Handlers by member name. They are set before the backend makes any call, including when a
    // test replaces one with a handler that never answers; handleMessage only reads this map.
    std::map<QString, Handler> methods;

    // Returns no introspection data; the tests only call methods by name.
    QString introspect(const QString&) const override { return {}; }
    // Every call is recorded first, even one to an unknown member, so callsOf also sees stray
    // calls. An unknown member gets an UnknownMethod error. A handler returning nullopt sends
    // nothing, so the caller waits until its own timeout. Returning true marks the message as
    // handled either way.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            // Calls are appended on the service thread while the test thread reads them through
            // callsOf, hence the mutex.
            QMutexLocker lock(&mutex_);
            calls_.push_back({message.member(), message.arguments()});
        }
        const auto m = methods.find(message.member());
        if (m == methods.end()) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
            return true;
        }
        if (std::optional<QVariantList> reply = m->second(message.arguments()))
            connection.send(message.createReply(*reply));
        return true;
    }

    // The arguments of every call of the method so far.
    std::vector<QVariantList> callsOf(const QString& method) {
        QMutexLocker lock(&mutex_);
        std::vector<QVariantList> out;
        for (const auto& [name, args] : calls_)
            if (name == method) out.push_back(args);
        return out;
    }

private:
    QMutex mutex_;
    std::vector<std::pair<QString, QVariantList>> calls_;
};

// The unique id, the shown name and the addon; the addon "keyboard" marks the entries the expected
// listings show with an empty description.
struct FakeItem {
    QString unique, name, addon;
};

// A bus that takes connections and never says a word; or, mute after the greeting, one that
// accepts the authentication and then never answers the Hello call.
class SilentBus {
public:
    // Silent and SilentTcp never read a byte: their connections are completed by the kernel's
    // listen backlog and then wait forever. MuteAfterGreeting answers the first line a client
    // sends, then falls silent.
    enum class Kind { Silent, MuteAfterGreeting, SilentTcp };

    explicit SilentBus(Kind kind) {
        if (kind == Kind::SilentTcp) {
            listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in in{};
            in.sin_family = AF_INET;
            in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof in;
            if (::bind(listener_, reinterpret_cast<sockaddr*>(&in), len) != 0 || ::listen(listener_, 8) != 0 ||
                ::getsockname(listener_, reinterpret_cast<sockaddr*>(&in), &len) != 0)
                throw std::runtime_error("no loopback listener");
            address_ = QString("tcp:host=127.0.0.1,port=%1").arg(ntohs(in.sin_port));
            // No greeter thread for TCP, so it stays as silent as Kind::Silent.
            return;
        }
        const std::string path = dir_.file("bus");
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        // snprintf truncates a path longer than sun_path instead of writing past it.
        std::snprintf(un.sun_path, sizeof un.sun_path, "%s", path.c_str());
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&un), sizeof un) != 0 || ::listen(listener_, 8) != 0)
            throw std::runtime_error("no socket at " + path);
        address_ = QString::fromStdString("unix:path=" + path);
        // Only the mute kind needs a thread; the greeter captures this, so the object is neither
        // copyable nor movable.
        if (kind == Kind::MuteAfterGreeting) greeter_ = std::thread([this] { greet(); });
    }
    ~SilentBus() {
        // stop_ is set before the join so greet's 20 ms poll loops notice it and return; the
        // accepted descriptors are closed only after the thread that fills accepted_ has ended.
        stop_ = true;
        if (greeter_.joinable()) greeter_.join();
        for (int fd : accepted_) ::close(fd);
        ::close(listener_);
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    const QString& address() const { return address_; }

private:
    // Polls the listener every 20 ms so a stop is noticed, accepts one connection at a time and
    // reads until the first CRLF-terminated line. It then sends a single OK line and never reads
    // or writes that connection again. The descriptor stays open in accepted_, so the client waits
    // for a reply rather than seeing the connection close.
    void greet() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            accepted_.push_back(fd);
            std::string in;
            char buf[256];
            while (!stop_ && in.find("\r\n") == std::string::npos) {
                pollfd q{fd, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                const ssize_t n = ::read(fd, buf, sizeof buf);
                // A closed peer or a read error ends the wait; the reply is still attempted below.
                if (n <= 0) break;
                in.append(buf, static_cast<std::size_t>(n));
            }
            const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
            // MSG_NOSIGNAL keeps a peer that has already gone from raising SIGPIPE, which would
            // end the whole test process.
            if (::send(fd, ok.data(), ok.size(), MSG_NOSIGNAL) < 0) continue;
        }
    }

    // Declared first, so the temporary folder exists before the constructor places the socket
    // inside it.
    testsupport::TempDir dir_;
    int listener_ = -1;
    QString address_;
    std::atomic<bool> stop_{false};
    // Pushed only on the greeter thread and read in the destructor after the join.
    std::vector<int> accepted_;  // held open, unanswered
    std::thread greeter_;
};

// Runs a private dbus-daemon, joins it with a named service connection and hosts fake objects on a
// separate thread, so they can answer while the test thread blocks inside the backend. TearDown
// can run more than once: the hung-service test calls it by hand between cases.
class InputMethodsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        // Each struct and its list must be registered before QVariant::fromValue of the lists can
        // be sent or read on the bus.
        qDBusRegisterMetaType<FcitxFullItem>();
        qDBusRegisterMetaType<QList<FcitxFullItem>>();
        qDBusRegisterMetaType<FcitxAvailable>();
        qDBusRegisterMetaType<QList<FcitxAvailable>>();
        qDBusRegisterMetaType<FcitxMember>();
        qDBusRegisterMetaType<QList<FcitxMember>>();

        // --print-address writes the bus address as one line on stdout; --nofork keeps the daemon
        // as this child process, so killing it in TearDown stops the bus.
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        while (!daemon_.canReadLine()) ASSERT_TRUE(daemon_.waitForReadyRead(5000)) << "dbus-daemon gave no address";
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        // QDBusConnection names are process-wide, so every SetUp, including the reruns inside a
        // single test, takes a new one: service-1, service-2, and so on.
        static int fixtures = 0;
        serviceName_ = "service-" + QString::number(++fixtures);
        service_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, serviceName_));
        ASSERT_TRUE(service_->isConnected());
        // Objects moved onto this thread get their messages delivered there, independently of the
        // test thread.
        thread_.start();
    }

    void TearDown() override {
        // Objects are unregistered before the thread stops and before objects_ frees them, so no
        // message can reach a destroyed object.
        for (const auto& path : paths_) service_->unregisterObject(path);
        paths_.clear();
        thread_.quit();
        thread_.wait();
        objects_.clear();
        // service_ is null when SetUp skipped before connecting; resetting the handle and then
        // disconnecting by name drops the named connection.
        if (service_) {
            service_.reset();
            QDBusConnection::disconnectFromBus(serviceName_);
        }
        // Nothing to kill when the daemon was never started or has already ended.
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

    // Registers the bus name and the object path on the service connection and moves the object to
    // the service thread. The returned reference is valid until TearDown clears objects_.
    FakeObject& serve(const QString& busName, const QString& path) {
        objects_.push_back(std::make_unique<FakeObject>());
        FakeObject& o = *objects_.back();
        o.moveToThread(&thread_);
        EXPECT_TRUE(service_->registerService(busName));
        EXPECT_TRUE(service_->registerVirtualObject(path, &o));
        paths_.push_back(path);
        return o;
    }

    // A Fcitx5 whose current group holds the items; an older one answers the group and the names
    // in separate calls, and only the entries' names tell the keyboard addon's.
    FakeObject& fcitx(const std::vector<FakeItem>& items, bool older = false) {
        // The current protocol answers in one FullInputMethodGroupInfo call: the group name, the
        // default item (items.front(), so items must not be empty), the layout "us", an empty map
        // and the full items.
        FakeObject& o = serve("org.fcitx.Fcitx5", "/controller");
        if (!older) {
            o.methods["FullInputMethodGroupInfo"] = [items](const QVariantList&) -> std::optional<QVariantList> {
                QList<FcitxFullItem> full;
                // Only the id, name and addon vary; every item gets language "zh", configurable
                // true and an empty layout.
                for (const FakeItem& i : items) full.push_back({i.unique, i.name, "", "icon", "", "zh", i.addon, true, "", {}});
                return QVariantList{QString("Default"), items.front().unique, QString("us"), QVariantMap(),
                                    QVariant::fromValue(full)};
            };
            return o;
        }
        // The older protocol takes three calls: the current group's name, that group's members by
        // name, then every available method with its name.
        o.methods["CurrentInputMethodGroup"] = [](const QVariantList&) -> std::optional<QVariantList> {
            return QVariantList{QString("Default")};
        };
        o.methods["InputMethodGroupInfo"] = [items](const QVariantList& args) -> std::optional<QVariantList> {
            QList<FcitxMember> members;
            // Only the group named "Default" has members; any other name gets an empty list, so
            // the backend must ask for the group it was told.
            if (args.value(0).toString() == "Default")
                for (const FakeItem& i : items) members.push_back({i.unique, ""});
            return QVariantList{QString("Default"), QVariant::fromValue(members)};
        };
        o.methods["AvailableInputMethods"] = [items](const QVariantList&) -> std::optional<QVariantList> {
            // The list holds an extra "wubi" outside the group and then the items in reverse: for
            // sampleGroup that is wubi, chewing, keyboard-de, pinyin, keyboard-us, while the
            // expected listing still runs keyboard-us, pinyin, keyboard-de, chewing without wubi.
            QList<FcitxAvailable> all{{"wubi", "五笔", "", "", "", "zh", true}};
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                all.push_back({it->unique, it->name, "", "", "", "zh", true});
            return QVariantList{QVariant::fromValue(all)};
        };
        return o;
    }

    // An IBus that knows the engines and their long names.
    FakeObject& ibus(const std::vector<std::pair<QString, QString>>& engines) {
        // GetEnginesByNames answers with an array of variants, each wrapping an engine struct:
        // type name, empty map, engine name and long name, then fixed text fields and a zero.
        FakeObject& o = serve("org.freedesktop.IBus", "/org/freedesktop/IBus");
        o.methods["GetEnginesByNames"] = [engines](const QVariantList& args) -> std::optional<QVariantList> {
            // Only engines both asked for and known here are answered; a preloaded xkb name the
            // fake does not know, such as xkb:de::ger, gets no entry at all.
            const QStringList asked = args.value(0).toStringList();
            QDBusArgument all;
            all.beginArray(QMetaType::fromType<QDBusVariant>());
            // The daemon answers in its own order, not the one asked.
            for (auto it = engines.rbegin(); it != engines.rend(); ++it) {
                if (!asked.contains(it->first)) continue;
                QDBusArgument desc;
                desc.beginStructure();
                desc << QString("IBusEngineDesc") << QVariantMap() << it->first << it->second << QString("about")
                     << QString("zh") << QString("GPL") << QString("someone") << QString("icon") << QString("us")
                     << 0u;
                desc.endStructure();
                all << QDBusVariant(QVariant::fromValue(desc));
            }
            all.endArray();
            return QVariantList{QVariant::fromValue(all)};
        };
        return o;
    }

    // A command line whose output is the given GVariant text plus a newline; the tests pass it as
    // the gsettings command, so the backend reads that text as the preloaded engine list.
    static QStringList printing(const QString& gvariant) { return {"printf", "%s\\n", gvariant}; }

    // Sources point at the private daemon. ibusAddress defaults to an engaged but empty string,
    // and gsettings defaults to "false", a command that only fails. X11 is off, and waiting for
    // focus is off unless asked.
    qthost::InputMethods backend(std::optional<QString> ibusAddress = QString(), QStringList gsettings = {"false"},
                                 bool waitForFocus = false) {
        qthost::InputMethods::Sources s;
        s.sessionAddress = address_;
        s.ibusAddress = std::move(ibusAddress);
        s.gsettings = std::move(gsettings);
        s.x11 = false;
        s.fcitx5WaitsForFocus = waitForFocus;
        return qthost::InputMethods(std::move(s));
    }

    // A switch is sent without waiting, so the fake may see it a moment later.
    static std::vector<QVariantList> awaitCalls(FakeObject& o, const QString& method, std::size_t count) {
        // Polls about every 10 ms for up to three seconds and returns as soon as count calls are
        // seen, or whatever is there at the deadline, so the caller's size check reports the
        // shortfall.
        QElapsedTimer t;
        t.start();
        std::vector<QVariantList> calls = o.callsOf(method);
        while (calls.size() < count && t.elapsed() < 3000) {
            // Pumps this thread's events between polls, since the test thread runs no event loop
            // of its own.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
            calls = o.callsOf(method);
        }
        return calls;
    }

    // Protected so tests can hand the same daemon's address to the backend as IBus's address too.
    QString address_;

private:
    QProcess daemon_;
    QString serviceName_;
    std::unique_ptr<QDBusConnection> service_;
    // The thread on which every fake object receives and answers its calls.
    QThread thread_;
    // Owns the objects whose raw pointers are registered on the connection; cleared only after
    // they are unregistered.
    std::vector<std::unique_ptr<FakeObject>> objects_;
    std::vector<QString> paths_;
};

// Keyboards and input methods alternate, so the listing's order is checked across both kinds.
std::vector<FakeItem> sampleGroup() {
    return {{"keyboard-us", "Keyboard - English (US)", "keyboard"},
            {"pinyin", "拼音", "pinyin"},
            {"keyboard-de", "Keyboard - German", "keyboard"},
            {"chewing", "Chewing", "chewing"}};
}

// Ids carry the "fcitx5:" prefix; keyboard entries list with an empty description and the others
// with their group names.
const Layouts kSampleListed{
    {"fcitx5:keyboard-us", ""}, {"fcitx5:pinyin", "拼音"}, {"fcitx5:keyboard-de", ""}, {"fcitx5:chewing", "Chewing"}};

void expectLayouts(const Layouts& got, const Layouts& want) {
    // ASSERT stops the comparison on a size mismatch; each failed field is tagged with its index
    // k.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].id, want[k].id) << k;
        EXPECT_EQ(got[k].description, want[k].description) << k;
    }
}

// The group's order and names come out the same whichever way the release answers them.
class Fcitx5Releases : public InputMethodsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Fcitx5Releases, ListTheGroupInOrderKeyboardsPlain) {
    // The parameter picks the protocol: true serves the older three-call one.
    fcitx(sampleGroup(), GetParam());
    auto im = backend();
    expectLayouts(im.list(), kSampleListed);
}

TEST_P(Fcitx5Releases, KeepTheFirstSixteen) {
    std::vector<FakeItem> items;
    // Twenty items im1 to im20 with names 输入法1 to 输入法20; only the first sixteen are expected, in
    // order.
    for (int k = 1; k <= 20; ++k) items.push_back({QString("im%1").arg(k), QString("输入法%1").arg(k), "table"});
    fcitx(items, GetParam());
    auto im = backend();
    const Layouts got = im.list();
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(got.front().id, "fcitx5:im1");
    EXPECT_EQ(got.back().id, "fcitx5:im16");
    EXPECT_EQ(got.back().description, "输入法16");
}

// The name generator gives the suffixes Current and Older.
INSTANTIATE_TEST_SUITE_P(InputMethods, Fcitx5Releases, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Older" : "Current"; });

// Only an id of the last listing reaches the service, and as the name it lists.
TEST_F(InputMethodsTest, Fcitx5SwitchesToAListedNameOnlyOnce) {
    // The ids checked here: the wrong prefix, no prefix, an empty string, an empty name after the
    // prefix, and fcitx5:wubi, which the older service would name but the group does not hold.
    FakeObject& f = fcitx(sampleGroup());
    auto im = backend();
    // Issued before any listing, so no id is known yet and no call may follow.
    im.activate("fcitx5:chewing");  // nothing listed yet
    im.list();
    for (const char* foreign : {"ibus:chewing", "xkb:0", "fcitx5:wubi", "chewing", "", "fcitx5:"})
        im.activate(foreign);
    im.activate("fcitx5:chewing");
    // Waits for the first switch, then 100 ms more so any extra call has time to arrive before the
    // count of one is checked.
    const auto calls = awaitCalls(f, "SetCurrentIM", 1);
    QThread::msleep(100);
    ASSERT_EQ(f.callsOf("SetCurrentIM").size(), 1u);
    // The service receives the bare name, without the "fcitx5:" prefix.
    EXPECT_EQ(calls.front().value(0).toString(), "chewing");
}

// Fcitx5 switches whatever window it last saw focused: never a menu, nor nothing of ours.
TEST_F(InputMethodsTest, Fcitx5SwitchWaitsForAWindowOfOursToHoldTheFocus) {
    FakeObject& f = fcitx(sampleGroup());
    // The third argument turns on waiting for focus before a Fcitx5 switch is sent.
    auto im = backend(QString(), {"false"}, true);
    im.list();
    const auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    // Events are pumped with no window shown, so nothing of this process can hold the focus yet.
    pump(100);
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    im.activate("fcitx5:chewing");
    pump(400);
    EXPECT_TRUE(f.callsOf("SetCurrentIM").empty()) << "sent with nothing focused";

    // A popup window, as a menu would be; if the platform focuses it, it must be a popup, and no
    // switch may go out either way.
    QWidget menu(nullptr, Qt::Popup);
    menu.resize(50, 50);
    menu.show();
    pump(400);
    if (QGuiApplication::focusWindow()) {
        EXPECT_EQ(QGuiApplication::focusWindow()->type(), Qt::Popup);
    }
    EXPECT_TRUE(f.callsOf("SetCurrentIM").empty()) << "sent to a menu";
    menu.close();

    // An ordinary top-level window is shown and activated; the switch requested earlier then goes
    // out with the name stored at the time.
    QWidget window;
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    const auto calls = awaitCalls(f, "SetCurrentIM", 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().value(0).toString(), "chewing");
}

TEST_F(InputMethodsTest, IbusListsItsPreloadedEnginesWithLongNamesAndXkbPlain) {
    // The fake answers in reverse order and knows nothing of xkb:de::ger, yet the expected listing
    // follows the preload order, with xkb engines shown with empty descriptions.
    FakeObject& b = ibus({{"xkb:us::eng", "English (US)"}, {"libpinyin", "智能拼音"}, {"anthy", "Anthy"}});
    auto im = backend(address_, printing("['xkb:us::eng', 'libpinyin', 'xkb:de::ger', 'anthy']"));
    expectLayouts(im.list(), {{"ibus:xkb:us::eng", ""},
                              {"ibus:libpinyin", "智能拼音"},
                              {"ibus:xkb:de::ger", ""},
                              {"ibus:anthy", "Anthy"}});

    // ibus:rime is not preloaded, so it is ignored like the ids with a wrong prefix or no prefix.
    for (const char* foreign : {"fcitx5:libpinyin", "xkb:1", "ibus:rime", "libpinyin"}) im.activate(foreign);
    im.activate("ibus:libpinyin");
    const auto calls = awaitCalls(b, "SetGlobalEngine", 1);
    QThread::msleep(100);
    ASSERT_EQ(b.callsOf("SetGlobalEngine").size(), 1u);
    EXPECT_EQ(calls.front().value(0).toString(), "libpinyin");
}

TEST_F(InputMethodsTest, IbusKeepsTheFirstSixteen) {
    std::vector<std::pair<QString, QString>> engines;
    QString preload = "[";
    for (int k = 1; k <= 20; ++k) {
        engines.push_back({QString("e%1").arg(k), QString("引擎%1").arg(k)});
        // The first placeholder is the separator: k=1 adds "'e1'", k=2 adds ", 'e2'", giving
        // "['e1', 'e2', …, 'e20']" once the bracket is closed.
        preload += QString("%1'e%2'").arg(k > 1 ? ", " : "").arg(k);
    }
    FakeObject& b = ibus(engines);
    auto im = backend(address_, printing(preload + "]"));
    const Layouts got = im.list();
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(got.back().id, "ibus:e16");
    EXPECT_EQ(got.back().description, "引擎16");
    // Only what is kept is asked for.
    ASSERT_EQ(b.callsOf("GetEnginesByNames").size(), 1u);
    EXPECT_EQ(b.callsOf("GetEnginesByNames").front().value(0).toStringList().size(), 16);
}

TEST_F(InputMethodsTest, Fcitx5IsPreferredToIbus) {
    // Both services answer, and the listing is still the Fcitx5 group.
    fcitx(sampleGroup());
    ibus({{"libpinyin", "智能拼音"}});
    auto im = backend(address_, printing("['libpinyin']"));
    expectLayouts(im.list(), kSampleListed);
}

// Whatever part of a service stops answering, the listing gives up after its bound and lists
// nothing, rather than holding the panel.
TEST_F(InputMethodsTest, AHungServiceIsGivenUpAfterASecond) {
    // A handler that never replies, so the call hangs until the caller's own timeout.
    const auto never = [](const QVariantList&) -> std::optional<QVariantList> { return std::nullopt; };
    struct Case {
        const char* name;
        std::function<void()> serveIt;
        bool withIbus;
        QStringList gsettings;
    };
    // The last case hangs no D-Bus call: its gsettings command sleeps for ten seconds.
    const std::vector<Case> cases{
        {"fcitx5 group", [&] { fcitx(sampleGroup()).methods["FullInputMethodGroupInfo"] = never; }, false, {}},
        {"older fcitx5 names", [&] { fcitx(sampleGroup(), true).methods["AvailableInputMethods"] = never; }, false, {}},
        {"ibus engines", [&] { ibus({{"libpinyin", "智能拼音"}}).methods["GetEnginesByNames"] = never; }, true,
         printing("['libpinyin']")},
        {"gsettings", [&] { ibus({{"libpinyin", "智能拼音"}}); }, true, {"sleep", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh daemon and fresh fakes, so a call still hanging from the previous
        // case cannot reach the next one.
        TearDown();
        SetUp();
        c.serveIt();
        // Without IBus the address is an empty string.
        auto im = backend(c.withIbus ? address_ : QString(), c.gsettings);
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(im.list().empty());
        // Between 0.9 and 2.5 seconds: the listing waited for its bound of about one second and
        // did not wait much beyond it.
        EXPECT_GE(t.elapsed(), 900);
        EXPECT_LT(t.elapsed(), 2500);
    }
}

// A bus that takes the connection and never answers counts as absent once the listing's
// second is spent, the session bus as well as IBus's own; the listing ends within it in all.
TEST_F(InputMethodsTest, ABusThatNeverAnswersIsAbsentAfterASecond) {
    SilentBus silent(SilentBus::Kind::Silent);
    SilentBus mute(SilentBus::Kind::MuteAfterGreeting);
    struct Case {
        const char* name;
        // When set, the address is put in DBUS_SESSION_BUS_ADDRESS and sessionAddress is left at
        // its default.
        std::optional<QString> sessionEnvironment;  // unset: the test's own bus, given directly
        QString ibus;
    };
    const std::vector<Case> cases{
        {"ibus silent", std::nullopt, silent.address()},
        {"ibus mute after the greeting", std::nullopt, mute.address()},
        {"session silent", silent.address(), QString()},
        {"session mute after the greeting", mute.address(), QString()},
        {"both", silent.address(), mute.address()},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gsettings runs only once IBus is there.
        const std::string marker = dir.file("asked");
        qthost::InputMethods::Sources s;
        if (!c.sessionEnvironment) s.sessionAddress = address_;
        s.ibusAddress = c.ibus;
        // The command creates the marker file, so the file's existence shows that gsettings was
        // run.
        s.gsettings = {"touch", QString::fromStdString(marker)};
        s.x11 = false;
        s.fcitx5WaitsForFocus = false;
        // nullptr when the case gives the backend its session bus directly.
        testsupport::ScopedEnv env("DBUS_SESSION_BUS_ADDRESS",
                                   c.sessionEnvironment ? c.sessionEnvironment->toUtf8().constData() : nullptr);
        qthost::InputMethods im(std::move(s));
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(im.list().empty());
        EXPECT_GE(t.elapsed(), 900) << "the silent bus was not asked";
        // Under 1.5 seconds even in "both", so the session bus and IBus share one second rather
        // than waiting a second each.
        EXPECT_LT(t.elapsed(), 1500);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(marker))) << "an IBus that does not answer is not there";
    }
}

// The probe takes the first entry of an address that connects, as a client does, and gives up
// at its deadline.
TEST_F(InputMethodsTest, TheBusProbeTakesTheFirstEntryThatConnects) {
    SilentBus silent(SilentBus::Kind::Silent);
    SilentBus tcp(SilentBus::Kind::SilentTcp);
    struct Case {
        QString address;
        bool answers;
    };
    // A first entry that fails to connect falls through to the next one. The silent bus does
    // connect, so the probe stops there and reports false even though the daemon follows. The TCP,
    // unixexec, malformed and empty addresses all end false.
    const std::vector<Case> cases{
        {address_, true},
        {"unix:path=/nonexistent/bus;" + address_, true},
        {"unix:abstract=qz-nobody-listens;" + address_, true},
        {silent.address() + ";" + address_, false},
        {tcp.address(), false},
        {"unixexec:path=/bin/true", false},
        {"unix:path=%zz", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        QElapsedTimer t;
        t.start();
        // A 300 ms deadline; each case must finish well within 800 ms.
        EXPECT_EQ(qthost::busAnswers(c.address.toStdString(), std::chrono::steady_clock::now() + std::chrono::milliseconds(300)),
                  c.answers);
        EXPECT_LT(t.elapsed(), 800);
    }
}

// Before the toolkit starts: a session bus that does not answer within the second is out of
// the environment for the run, the one named by the address as well as the runtime folder's
// socket found without one; a bus that answers, or an address the probe cannot try, stays.
TEST_F(InputMethodsTest, ASessionBusThatDoesNotAnswerLeavesTheEnvironment) {
    SilentBus silent(SilentBus::Kind::Silent);
    SilentBus mute(SilentBus::Kind::MuteAfterGreeting);
    SilentBus tcp(SilentBus::Kind::SilentTcp);
    // The runtime folder's own socket, silent.
    testsupport::TempDir runtime;
    // A socket at <runtime>/bus with no thread behind it: the kernel completes connections and
    // nothing ever answers.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    std::snprintf(un.sun_path, sizeof un.sun_path, "%s", runtime.file("bus").c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&un), sizeof un), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    // Closes the listener on every way out of the test, including a failed ASSERT.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{listener};
    testsupport::TempDir empty;
    struct Case {
        const char* name;
        std::optional<std::string> address;  // unset: none in the environment
        std::string runtimeDir;
        bool kept;
    };
    // Every silent or mute address, and the runtime socket found without an address, must be
    // dropped. The answering daemon, no bus at all and the unixexec transport must be kept.
    const std::vector<Case> cases{
        {"silent", silent.address().toStdString(), empty.path(), false},
        {"mute after the greeting", mute.address().toStdString(), empty.path(), false},
        {"silent over tcp", tcp.address().toStdString(), empty.path(), false},
        {"the runtime folder's silent socket", std::nullopt, runtime.path(), false},
        {"answering", address_.toStdString(), runtime.path(), true},
        {"no bus at all", std::nullopt, empty.path(), true},
        {"a transport the probe does not know", std::string("unixexec:path=/bin/true"), runtime.path(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", c.address ? c.address->c_str() : nullptr);
        testsupport::ScopedEnv dir("XDG_RUNTIME_DIR", c.runtimeDir.c_str());
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(qthost::keepSessionBusOnlyIfItAnswers(), c.kept);
        EXPECT_LT(t.elapsed(), 1500);
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.kept) {
            // A kept bus leaves the variable exactly as it was, including unset when the case had
            // none.
            EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, c.address);
            continue;
        }
        ASSERT_NE(now, nullptr);
        // A dropped bus is replaced by kAbsentBusAddress rather than unset.
        EXPECT_STREQ(now, qthost::kAbsentBusAddress);
        // Nothing finds a bus there now, nor waits for one.
        EXPECT_TRUE(qthost::keepSessionBusOnlyIfItAnswers());
        t.restart();
        // A Qt session-bus connection with the absent address must fail within 200 ms instead of
        // waiting.
        EXPECT_FALSE(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "qz-absent").isConnected());
        QDBusConnection::disconnectFromBus("qz-absent");
        EXPECT_LT(t.elapsed(), 200);
        // sessionAddressFromEnvironment hands back the absent address verbatim.
        EXPECT_TRUE(qthost::InputMethods::sessionAddressFromEnvironment() == QString::fromLatin1(qthost::kAbsentBusAddress));
    }
}

TEST(InputMethodsNames, GVariantStringArrays) {
    struct Case {
        const char* text;
        QStringList want;
    };
    // A typed empty array, a list followed by a newline, and quotes escaped inside both single-
    // and double-quoted strings.
    for (const Case& c : std::vector<Case>{{"@as []", {}},
                                           {"['xkb:us::eng', 'libpinyin']\n", {"xkb:us::eng", "libpinyin"}},
                                           {R"(['it\'s', "say \"hi\""])", {"it's", "say \"hi\""}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qthost::parseGVariantStrings(c.text), c.want);
    }
}

TEST(InputMethodsNames, IbusBusFileNamedForTheDisplay) {
    struct Case {
        const char* display;
        const char* want;
    };
    // The file name is the machine part, then the host (or "unix" when none), then the display
    // number without the screen: "box:12.1" gives m-box-12, and an empty display gives m-unix-0.
    for (const Case& c : std::vector<Case>{{":0", "m-unix-0"},
                                           {":1.0", "m-unix-1"},
                                           {"box:12.1", "m-box-12"},
                                           {"", "m-unix-0"}}) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(qthost::ibusBusFileName("m", c.display), c.want);
    }
}

// IBus clients find the daemon through its bus file unless told the address.
TEST(InputMethodsNames, IbusAddressFromTheBusFileOrTheEnvironment) {
    QString machineId;
    // The first of the two files that opens gives the id; once it is set, the later file is not
    // read.
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile f(path);
        if (machineId.isEmpty() && f.open(QIODevice::ReadOnly)) machineId = QString::fromLatin1(f.readAll()).trimmed();
    }
    if (machineId.isEmpty()) GTEST_SKIP() << "no machine id";
    testsupport::TempDir dir;
    const QString folder = QString::fromStdString(dir.path()) + "/ibus/bus";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Named for DISPLAY :7.0 below, in $XDG_CONFIG_HOME/ibus/bus.
    QFile bus(folder + "/" + machineId + "-unix-7");
    ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
    // Only the IBUS_ADDRESS line's value is expected back; the comment and pid lines must be
    // skipped.
    bus.write("# written by ibus-daemon\nIBUS_ADDRESS=unix:abstract=/tmp/ibus-x,guid=42\nIBUS_DAEMON_PID=1\n");
    bus.close();
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
    testsupport::ScopedEnv display("DISPLAY", ":7.0");
    {
        // With IBUS_ADDRESS unset the bus file is read; once it is set, the variable's value is
        // returned instead of the file's.
        testsupport::ScopedEnv none("IBUS_ADDRESS", nullptr);
        EXPECT_EQ(qthost::InputMethods::ibusAddressFromEnvironment(), "unix:abstract=/tmp/ibus-x,guid=42");
    }
    testsupport::ScopedEnv given("IBUS_ADDRESS", "unix:path=/run/given");
    EXPECT_EQ(qthost::InputMethods::ibusAddressFromEnvironment(), "unix:path=/run/given");
}

}  // namespace
