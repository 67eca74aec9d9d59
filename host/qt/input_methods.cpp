/*
 * Lists the input methods or keyboard layouts a user can switch to, and switches to one of them.
 * list() asks Fcitx5 on the session bus first, then IBus on its own bus (with a gsettings process
 * naming its engines), and otherwise falls back to the X keyboard's groups. All the calls of one
 * listing share a single deadline. Bus connections are cached per Bus under a name unique to this
 * object. activate() only accepts ids from the last listing, and each id's prefix picks the
 * backend. A Fcitx5 switch can be held until focus has rested on one of the program's windows.
 */
#include "host/qt/input_methods.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QVariantMap>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <chrono>
#include <utility>

#include "host/qt/bus_probe.h"

namespace qthost {

namespace {

// The Fcitx5 controller that every fcitxCall addresses: its bus name, object path and interface.
constexpr char kFcitxService[] = "org.fcitx.Fcitx5";
constexpr char kFcitxPath[] = "/controller";
constexpr char kFcitxInterface[] = "org.fcitx.Fcitx.Controller1";
// Signature expected of a FullInputMethodGroupInfo reply; its fifth argument is the array of
// (seven strings, bool, string, map) items read in listFcitx5.
constexpr char kFcitxGroupSignature[] = "sssa{sv}a(sssssssbsa{sv})";
constexpr char kFcitxKeyboardAddon[] = "keyboard";
constexpr char kFcitxKeyboardPrefix[] = "keyboard-";

constexpr char kIbusService[] = "org.freedesktop.IBus";
constexpr char kIbusPath[] = "/org/freedesktop/IBus";
constexpr char kIbusInterface[] = "org.freedesktop.IBus";

// Every listed id begins with one of these; activate() picks the backend from the prefix.
constexpr char kFcitxPrefix[] = "fcitx5:";
constexpr char kIbusPrefix[] = "ibus:";
constexpr char kXkbPrefix[] = "xkb:";
// How long, in milliseconds, focus must rest before a held Fcitx5 switch is sent.
constexpr int kFocusSettleMs = 100;

// Defined at the end of the file, away from the macros of the X11 headers.
int xkbGroupCount();
void xkbLockGroup(int group);

// A call with no arguments yet; callers append them with <<.
QDBusMessage fcitxCall(const char* method) {
    return QDBusMessage::createMethodCall(kFcitxService, kFcitxPath, kFcitxInterface, method);
}

using Deadline = std::chrono::steady_clock::time_point;

// What is left of a listing's time, in milliseconds; 0 when it is spent.
int msLeft(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Clamped to kListingTimeoutMs so the int cast cannot overflow; a deadline 250 ms away gives
    // 250, and one already passed gives 0.
    return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), InputMethods::kListingTimeoutMs));
}

// The reply of a call made in the time left, or nothing once it is spent.
QDBusMessage callBefore(QDBusConnection& bus, const QDBusMessage& call, Deadline deadline) {
    const int ms = msLeft(deadline);
    // A spent deadline yields a default (invalid) message instead of a call, which every caller
    // treats as no reply.
    if (ms == 0) return {};
    return bus.call(call, QDBus::Block, ms);
}

// A reply only when it is one and has the expected signature: a stranger's reply is no list.
std::optional<QList<QVariant>> answer(QDBusConnection& bus, const QDBusMessage& call, const char* signature,
                                      Deadline deadline) {
    const QDBusMessage reply = callBefore(bus, call, deadline);
    // Error replies, the empty message of a spent deadline and replies of any other signature all
    // give nullopt.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String(signature))
        return std::nullopt;
    return reply.arguments();
}

// Asks the bus daemon whether the name has an owner; a late or malformed answer counts as no
// owner.
bool hasOwner(QDBusConnection& bus, const QString& name, Deadline deadline) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "NameHasOwner");
    call << name;
    const auto args = answer(bus, call, "b", deadline);
    // The signature check guarantees exactly one argument, so front() exists.
    return args && args->front().toBool();
}

std::string utf8(const QString& s) { return s.toStdString(); }

// The id is prefix plus name, e.g. "xkb:" and "0" give "xkb:0"; the description may be empty.
platform::KeyboardLayout layout(const char* prefix, const QString& name, const QString& description) {
    return {prefix + utf8(name), utf8(description)};
}

QString machineId() {
    // The first file with non-empty trimmed content wins; an empty result when neither is
    // readable.
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QString id = QString::fromLatin1(f.readAll()).trimmed();
            if (!id.isEmpty()) return id;
        }
    }
    return {};
}

}  // namespace

// Traces: display ":1.0" leaves host "unix" and takes number "1", giving id-unix-1; "box:2" gives
// id-box-2; an empty display gives id-unix-0; a display without a colon becomes the host with an
// empty number.
QString ibusBusFileName(const QString& machineId, const QString& display) {
    // As IBus names it: the display's host (or "unix") and its number without the screen.
    QString host = "unix";
    QString number = "0";
    if (!display.isEmpty()) {
        const qsizetype colon = display.indexOf(':');
        const QString h = colon < 0 ? display : display.left(colon);
        if (!h.isEmpty()) host = h;
        number = colon < 0 ? QString() : display.mid(colon + 1).section('.', 0, 0);
    }
    return machineId + '-' + host + '-' + number;
}


// Collects every single- or double-quoted string in order, dropping the text between them; a
// backslash keeps the next character as it is. "['a', 'b\\'c']" gives a and b'c; an unterminated
// last string is still kept.
QStringList parseGVariantStrings(const QString& text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar quote = text[i];
        if (quote != '\'' && quote != '"') continue;
        QString s;
        for (++i; i < text.size() && text[i] != quote; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) ++i;
            s += text[i];
        }
        out << s;
    }
    return out;
}

// Order: the IBUS_ADDRESS variable, then the bus file named from the machine id and DISPLAY under
// the config directory, whose first IBUS_ADDRESS= line gives the rest. Empty when none is found.
QString InputMethods::ibusAddressFromEnvironment() {
    const QString env = qEnvironmentVariable("IBUS_ADDRESS");
    if (!env.isEmpty()) return env;
    const QString id = machineId();
    if (id.isEmpty()) return {};
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + "/.config";
    QFile f(config + "/ibus/bus/" + ibusBusFileName(id, qEnvironmentVariable("DISPLAY")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    const QByteArray key = "IBUS_ADDRESS=";
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith(key)) return QString::fromUtf8(line.mid(key.size()));
    }
    return {};
}

QString InputMethods::sessionAddressFromEnvironment() { return QString::fromStdString(sessionBusAddress()); }

InputMethods::InputMethods() : InputMethods(Sources{}) {}

// The connection names include this object's address, so two instances never share a registered
// connection.
InputMethods::InputMethods(Sources sources)
    : src_(std::move(sources)),
      session_{QString("qz-session-%1").arg(reinterpret_cast<quintptr>(this)), {}},
      ibus_{QString("qz-ibus-%1").arg(reinterpret_cast<quintptr>(this)), {}},
      context_(std::make_unique<QObject>()),
      settle_(new QTimer(context_.get())) {
    // Single-shot, and start() restarts it, so it fires only after 100 ms without a new focus
    // change; it marks the focus settled and retries the held switch.
    settle_->setSingleShot(true);
    settle_->setInterval(kFocusSettleMs);
    QObject::connect(settle_, &QTimer::timeout, context_.get(), [this] {
        settled_ = true;
        sendFcitx5Switch();
    });
    // Without a GUI application no focus changes arrive, and only activate() tries to send.
    if (qGuiApp)
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, context_.get(), [this] { sendFcitx5Switch(); });
}

// Only connections this object made are removed from Qt's registry.
InputMethods::~InputMethods() {
    for (const Bus* bus : {&session_, &ibus_})
        if (!bus->connectedTo.isEmpty()) QDBusConnection::disconnectFromBus(bus->name);
}

std::vector<platform::KeyboardLayout> InputMethods::list() {
    // One deadline covers the session connection, every bus call and the gsettings run of this
    // listing.
    const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kListingTimeoutMs);
    std::optional<QDBusConnection> session = sessionConnection(deadline);
    // Fcitx5 wins whenever it owns its name, even with an empty list; IBus wins whenever its bus
    // connects, even with an empty list; only then the X groups.
    if (session && hasOwner(*session, kFcitxService, deadline))
        listed_ = listFcitx5(*session, deadline);
    else if (auto ibus = listIbus(deadline))
        listed_ = std::move(*ibus);
    else
        listed_ = listXkb();
    // listed_ is what activate() checks ids against.
    if (listed_.size() > kMaxLayouts) listed_.resize(kMaxLayouts);
    return listed_;
}

std::vector<platform::KeyboardLayout> InputMethods::listFcitx5(QDBusConnection& session, Deadline deadline) {
    std::vector<platform::KeyboardLayout> out;
    QDBusMessage call = fcitxCall("FullInputMethodGroupInfo");
    call << QString();  // the current group
    const QDBusMessage reply = callBefore(session, call, deadline);
    // Only a reply with the full signature carries the group's items, as its fifth argument.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String(kFcitxGroupSignature)) {
        const QDBusArgument items = reply.arguments().at(4).value<QDBusArgument>();
        items.beginArray();
        while (!items.atEnd() && out.size() < kMaxLayouts) {
            QString unique, name, nativeName, icon, label, language, addon, layoutName;
            bool configurable = false;
            QVariantMap properties;
            items.beginStructure();
            items >> unique >> name >> nativeName >> icon >> label >> language >> addon >> configurable >>
                layoutName >> properties;
            items.endStructure();
            // Keyboard-addon entries get an empty description; any other takes its name, or its
            // unique name when the name is empty.
            const bool keyboard = addon == QLatin1String(kFcitxKeyboardAddon);
            out.push_back(layout(kFcitxPrefix, unique, keyboard ? QString() : (name.isEmpty() ? unique : name)));
        }
        items.endArray();
        return out;
    }
    // Only an UnknownMethod error falls back to the older calls; other errors, timeouts and wrong
    // signatures give an empty list.
    if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) return out;

    // Older releases, without that call, answer the group and the names separately.
    const auto group = answer(session, fcitxCall("CurrentInputMethodGroup"), "s", deadline);
    if (!group) return out;
    QDBusMessage groupCall = fcitxCall("InputMethodGroupInfo");
    groupCall << group->front().toString();
    const auto members = answer(session, groupCall, "sa(ss)", deadline);
    const auto available = answer(session, fcitxCall("AvailableInputMethods"), "a(ssssssb)", deadline);
    if (!members || !available) return out;

    // Unique name to display name, over every available input method, to describe the group's
    // members.
    QHash<QString, QString> names;
    const QDBusArgument all = available->at(0).value<QDBusArgument>();
    all.beginArray();
    while (!all.atEnd()) {
        QString unique, name, nativeName, icon, label, language;
        bool configurable = false;
        all.beginStructure();
        all >> unique >> name >> nativeName >> icon >> label >> language >> configurable;
        all.endStructure();
        names.insert(unique, name);
    }
    all.endArray();

    // The group's second argument is its array of (unique name, layout) pairs.
    const QDBusArgument entries = members->at(1).value<QDBusArgument>();
    entries.beginArray();
    while (!entries.atEnd() && out.size() < kMaxLayouts) {
        QString unique, layoutName;
        entries.beginStructure();
        entries >> unique >> layoutName;
        entries.endStructure();
        // These releases name the addon of an entry wrongly; the keyboard addon's entries are
        // the ones it names after their layout.
        const bool keyboard = unique.startsWith(QLatin1String(kFcitxKeyboardPrefix));
        const QString name = names.value(unique);
        out.push_back(layout(kFcitxPrefix, unique, keyboard ? QString() : (name.isEmpty() ? unique : name)));
    }
    entries.endArray();
    return out;
}

// A cached connection is reused only for the same address while still connected; any other
// address, or a dropped link, unregisters it first. An empty connectedTo means nothing is
// registered.
std::optional<QDBusConnection> InputMethods::connection(Bus& bus, const QString& address, Deadline deadline) {
    if (!bus.connectedTo.isEmpty()) {
        if (address == bus.connectedTo && QDBusConnection(bus.name).isConnected()) return QDBusConnection(bus.name);
        QDBusConnection::disconnectFromBus(bus.name);
        bus.connectedTo.clear();
    }
    // Qt D-Bus connects without any time limit, and serves no other connection meanwhile: the
    // bus must first have answered in the time left, else it counts as absent.
    if (address.isEmpty() || !busAnswers(address.toStdString(), deadline)) return std::nullopt;
    QDBusConnection connected = QDBusConnection::connectToBus(address, bus.name);
    if (!connected.isConnected()) {
        // A failed connection stays registered under its name and would be handed back as it is.
        QDBusConnection::disconnectFromBus(bus.name);
        return std::nullopt;
    }
    bus.connectedTo = address;
    return connected;
}

std::optional<QDBusConnection> InputMethods::sessionConnection(Deadline deadline) {
    // An override set in Sources takes precedence over the environment; one set to an empty string
    // means no bus.
    return connection(session_, src_.sessionAddress ? *src_.sessionAddress : sessionAddressFromEnvironment(), deadline);
}

std::optional<QDBusConnection> InputMethods::ibusConnection(Deadline deadline) {
    return connection(ibus_, src_.ibusAddress ? *src_.ibusAddress : ibusAddressFromEnvironment(), deadline);
}

// nullopt only when no IBus bus connects; every later failure gives an empty list, which list()
// still takes as IBus's answer.
std::optional<std::vector<platform::KeyboardLayout>> InputMethods::listIbus(Deadline deadline) {
    std::optional<QDBusConnection> bus = ibusConnection(deadline);
    if (!bus) return std::nullopt;
    std::vector<platform::KeyboardLayout> out;
    // The gsettings command line: its first element is the program, the rest its arguments.
    if (src_.gsettings.isEmpty()) return out;

    // The daemon's own engine list cannot be read back over the bus; its settings hold it.
    if (msLeft(deadline) == 0) return out;
    QProcess gsettings;
    gsettings.start(src_.gsettings.front(), src_.gsettings.mid(1));
    // At least 1 ms is given. On a timeout the process is killed and reaped, which may wait past
    // the deadline by up to kListingTimeoutMs.
    if (!gsettings.waitForFinished(std::max(1, msLeft(deadline)))) {
        gsettings.kill();
        gsettings.waitForFinished(kListingTimeoutMs);
        return out;
    }
    if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0) return out;
    QStringList engines = parseGVariantStrings(QString::fromUtf8(gsettings.readAllStandardOutput()));
    if (engines.size() > static_cast<qsizetype>(kMaxLayouts)) engines.resize(kMaxLayouts);
    if (engines.isEmpty()) return out;

    QDBusMessage call = QDBusMessage::createMethodCall(kIbusService, kIbusPath, kIbusInterface, "GetEnginesByNames");
    call << engines;
    // Each element of the av reply is a variant that should hold an engine's structure; anything
    // else is skipped below.
    const auto descs = answer(*bus, call, "av", deadline);
    if (!descs) return out;
    QHash<QString, QString> longNames;
    const QDBusArgument all = descs->at(0).value<QDBusArgument>();
    all.beginArray();
    while (!all.atEnd()) {
        QDBusVariant v;
        all >> v;
        const QVariant inner = v.variant();
        if (!inner.canConvert<QDBusArgument>()) continue;
        // An engine description: its type name, attachments, then name and long name.
        const QDBusArgument desc = inner.value<QDBusArgument>();
        if (desc.currentType() != QDBusArgument::StructureType) continue;
        QString type, name, longName;
        QVariantMap attachments;
        desc.beginStructure();
        desc >> type >> attachments >> name >> longName;
        desc.endStructure();
        longNames.insert(name, longName);
    }
    all.endArray();

    // Engines keep the order of the settings. "xkb:" engines are plain layouts with no
    // description; others take their long name, or their own name when the daemon gave none.
    for (const QString& engine : engines) {
        const bool plain = engine.startsWith(QLatin1String(kXkbPrefix));
        QString description = plain ? QString() : longNames.value(engine);
        if (!plain && description.isEmpty()) description = engine;
        out.push_back(layout(kIbusPrefix, engine, description));
    }
    return out;
}

// One id per named group: "xkb:0", "xkb:1", and so on; empty unless Sources enables x11.
std::vector<platform::KeyboardLayout> InputMethods::listXkb() {
    std::vector<platform::KeyboardLayout> out;
    if (!src_.x11) return out;
    const int groups = xkbGroupCount();
    for (int g = 0; g < groups; ++g) out.push_back(layout(kXkbPrefix, QString::number(g), QString()));
    return out;
}

// Ids not in the latest listing are ignored; the prefix that matches picks the backend, and the
// rest of the id is the name passed on.
void InputMethods::activate(const std::string& id) {
    const bool listed = std::any_of(listed_.begin(), listed_.end(),
                                    [&](const platform::KeyboardLayout& l) { return l.id == id; });
    if (!listed) return;
    const auto named = [&](const char* prefix) -> std::optional<QString> {
        const std::string p = prefix;
        if (id.compare(0, p.size(), p) != 0) return std::nullopt;
        return QString::fromStdString(id.substr(p.size()));
    };
    if (auto name = named(kFcitxPrefix)) {
        // A later activation replaces a switch still held.
        pendingFcitx5_ = *name;
        sendFcitx5Switch();
    } else if (auto engine = named(kIbusPrefix)) {
        // A fresh deadline, since this is not part of a listing.
        const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kListingTimeoutMs);
        if (std::optional<QDBusConnection> bus = ibusConnection(deadline)) {
            QDBusMessage call = QDBusMessage::createMethodCall(kIbusService, kIbusPath, kIbusInterface, "SetGlobalEngine");
            call << *engine;
            // Sent without waiting for a reply.
            bus->send(call);
        }
    } else if (auto group = named(kXkbPrefix)) {
        bool ok = false;
        const int g = group->toInt(&ok);
        // A non-numeric group is ignored; xkbLockGroup checks the range.
        if (ok) xkbLockGroup(g);
    }
}

namespace {
// A popup holding focus does not count, so an open menu never releases a held switch.
bool ourWindowFocused() {
    const QWindow* w = QGuiApplication::focusWindow();
    return w && w->type() != Qt::Popup;
}
}  // namespace

// Reached from activate(), from each focus change and from the timer. When fcitx5WaitsForFocus is
// set, a switch goes only once the timer has fired with no focus change since and a non-popup
// window has focus; each other call clears settled_ and restarts the timer.
void InputMethods::sendFcitx5Switch() {
    if (!pendingFcitx5_) return;
    if (!src_.fcitx5WaitsForFocus || (settled_ && ourWindowFocused())) {
        QDBusMessage call = fcitxCall("SetCurrentIM");
        call << *pendingFcitx5_;
        // The held switch is cleared before sending, so it goes at most once; it is dropped when
        // no session connection exists.
        pendingFcitx5_.reset();
        settled_ = false;
        // The listing that named it made the connection.
        if (!session_.connectedTo.isEmpty()) QDBusConnection(session_.name).send(call);
        return;
    }
    // The input-method module tells Fcitx5 of each new focus on its own connection, and a closing
    // menu hands the focus on more than once: the switch goes once the focus has rested a moment.
    settled_ = false;
    if (ourWindowFocused()) settle_->start();
}

}  // namespace qthost

// ---- X11 keyboard groups; the X11 headers' macros stay below everything else ----

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace qthost {
namespace {

// Null without a GUI application or off the X11 platform.
Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Counts named groups from the first, up to the first unnamed one and at most XkbNumKbdGroups; any
// failure gives 0.
int xkbGroupCount() {
    Display* dpy = x11Display();
    if (!dpy) return 0;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (!desc) return 0;
    int count = 0;
    if (XkbGetNames(dpy, XkbGroupNamesMask, desc) == Success && desc->names)
        while (count < XkbNumKbdGroups && desc->names->groups[count] != None) ++count;
    // Frees the description together with its names.
    XkbFreeKeyboard(desc, 0, True);
    return count;
}

void xkbLockGroup(int group) {
    // Groups outside the core protocol's range are ignored.
    if (group < 0 || group >= XkbNumKbdGroups) return;
    Display* dpy = x11Display();
    if (!dpy) return;
    XkbLockGroup(dpy, XkbUseCoreKbd, static_cast<unsigned>(group));
    // Flushed so the request reaches the server at once rather than waiting in the output buffer.
    XFlush(dpy);
}

}  // namespace
}  // namespace qthost
