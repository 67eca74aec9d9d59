/*
 * Implements the runtime's single-threaded loop: the host posts input into queue_, and dispatchOne
 * takes one entry at a time and routes it. Mouse input goes to the InputRouter, keys and text go
 * to the active form and its key target, close requests go through QueryUnload, and link notices
 * go to their browser. pump weighs queued input against due timers and waits on the host; every
 * nested loop (modal form, message box, popup, drag, sleep) calls pump until its own condition
 * clears. Forms report load, show, hide and unload here, which keeps loaded_, shown_, activeForm_
 * and focused_ in step. Handlers run through invoke, and endProgram unwinds to run by throwing
 * ProgramEnd.
 */
#include "forms/runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/legacy_text.h"

namespace forms {

namespace {

// The control that takes the keyboard and the focus now; null leaves them with the form.
Control* keyTarget(const Form& f) {
    // A hidden or disabled active control gives up the keys, so the form itself takes them.
    Control* target = f.activeControl();
    if (target && (!target->effectivelyVisible() || !target->effectivelyEnabled())) return nullptr;
    return target;
}

}  // namespace

// Maps out_of_range to error 9, bad_alloc to 7 and any other std::exception to 5 with its message;
// an exception outside std::exception leaves this function uncaught.
platform::VbError asVbError(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const platform::VbError& v) {
        return v;
    } catch (const std::out_of_range& x) {
        return platform::VbError(9, "Subscript out of range");
    } catch (const std::bad_alloc&) {
        return platform::VbError(7, "Out of memory");
    } catch (const std::exception& x) {
        return platform::VbError(5, x.what());
    }
}

// The runtime registers itself with the host at once, so the host must outlive it.
Runtime::Runtime(Host& host) : host_(host) { host_.attach(*this); }

// Clearing first destroys buried forms while every member, input_ among them, still exists; by
// member order alone, input_ (declared later) would be destroyed before graves_.
Runtime::~Runtime() { graves_.clear(); }

void Runtime::unhandled(const platform::VbError& e) {
    if (onUnhandledError) {
        onUnhandledError(e);
        return;
    }
    std::fprintf(stderr, "run-time error %d: %s\n", e.number, e.what());
}

// ---- input queue ----

void Runtime::postMouse(const MouseInput& m) {
    // Fields in order: type, mouse, key, text, form, browser; only the one matching the type is
    // filled.
    Queued q{Queued::Mouse, m, {}, {}, nullptr, nullptr};
    queue_.push_back(std::move(q));
}

void Runtime::postKey(const KeyInput& k) {
    Queued q{Queued::Key, {}, k, {}, nullptr, nullptr};
    queue_.push_back(std::move(q));
}

void Runtime::postText(const std::string& utf8) {
    Queued q{Queued::Text, {}, {}, utf8, nullptr, nullptr};
    queue_.push_back(std::move(q));
}

void Runtime::postClose(Form& f) {
    Queued q{Queued::Close, {}, {}, {}, &f, nullptr};
    queue_.push_back(std::move(q));
}

void Runtime::postNavigated(const WebBrowser& wb, const std::string& location) {
    // The host holds the model's controls as it paints them; the queue hands it back to the model.
    Queued q{Queued::Navigated, {}, {}, location, nullptr, const_cast<WebBrowser*>(&wb)};
    // controlDestroyed removes queued entries naming a browser, so a destroyed browser never
    // receives its navigation.
    queue_.push_back(std::move(q));
}

bool Runtime::dispatchOne() {
    if (queue_.empty()) return false;
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    // Discarded input is still popped and counted as progress, so the loops keep draining the
    // queue.
    if (inputDiscarded_ > 0) return true;
    switch (q.type) {
        case Queued::Mouse: input_.dispatch(q.mouse); break;
        case Queued::Key: dispatchKey(q.key); break;
        case Queued::Text: dispatchText(q.text); break;
        case Queued::Navigated: {
            WebBrowser* wb = q.browser;
            invoke([wb, &q] { wb->navigatedTo(q.text); });
            break;
        }
        case Queued::Close:
            // A form already unloaded, or blocked by a modal, ignores the close request.
            if (std::find(loaded_.begin(), loaded_.end(), q.form) != loaded_.end() && acceptsInput(*q.form)) {
                Form* f = q.form;
                invoke([f] {
                    int cancel = 0;
                    // A handler that sets cancel to nonzero keeps the form loaded.
                    f->Form_QueryUnload(cancel, 0);
                    if (cancel == 0) f->unload();
                });
                // Set only when the form really left loaded_, so a cancelled close never ends the
                // program.
                if (std::find(loaded_.begin(), loaded_.end(), f) == loaded_.end()) closedByUser_ = true;
            }
            break;
    }
    return true;
}

// ---- loops ----

void Runtime::run(const std::function<void()>& start) {
    try {
        if (start) invoke(start);
        // The loop stops when the program ended, no form is loaded, or the host has nothing more
        // to give.
        while (!ended_ && !loaded_.empty()) {
            if (!pump(-1)) break;
            if (closedByUser_) endIfNoWindowLeft();
        }
    } catch (const ProgramEnd&) {
        ended_ = true;
    }
    queue_.clear();
}

void Runtime::endProgram() {
    ended_ = true;
    // Iterates a copy, so the host's reaction cannot disturb the loop.
    for (Form* f : std::vector<Form*>(shown_)) host_.formHidden(*f);
    shown_.clear();
    throw ProgramEnd{};
}

// Checked only here, once every handler of the close has returned: a window hidden while one
// window hands over to the next is shown again by then.
void Runtime::endIfNoWindowLeft() {
    // The flag is reset first, so a later close is looked at afresh.
    closedByUser_ = false;
    if (!shown_.empty()) return;
    // What stays loaded unseen (the picture window, a panel kept for its session) would keep
    // the program running with nothing to close; it goes without its handlers, which could
    // only bring a window back, since ending saves nothing further.
    for (Form* f : std::vector<Form*>(loaded_)) {
        // The state is set directly and skips Form's own unload, so no handler runs; the loop
        // walks a copy because formUnloaded erases from loaded_.
        f->state_ = FormState::Unloaded;
        formUnloaded(*f);
    }
    endProgram();
}

void Runtime::collectGraves() {
    // Buried forms are freed only outside every handler and nested loop, since code of the buried
    // form may still be on the stack.
    if (depth_ == 0 && nested_ == 0) graves_.clear();
}

bool Runtime::pump(int maxMs) {
    collectGraves();
    if (dispatchOne()) return true;
    // Input waiting at the host goes before due timers: a timer whose handler outlasts its
    // interval must not shut the host out.
    if (nextTimerDue() <= now()) {
        // A zero wait only polls; false from the host means no more input ever, and pump reports
        // it.
        if (!host_.waitForInput(0)) return false;
        if (dispatchOne()) return true;
    }
    if (fireDueTimers()) return true;
    int wait = maxMs;
    std::int64_t next = nextTimerDue();
    if (next != std::numeric_limits<std::int64_t>::max()) {
        std::int64_t until = std::max<std::int64_t>(0, next - now());
        // The wait is the nearer of maxMs and the next timer, capped at 2^30 ms to fit an int:
        // with maxMs -1 and a timer due in 250 ms the wait is 250, and with maxMs 10 it stays 10.
        if (wait < 0 || until < wait) wait = static_cast<int>(std::min<std::int64_t>(until, 1 << 30));
    }
    if (!host_.waitForInput(wait)) return false;
    if (dispatchOne()) return true;
    // Waking without input means a timer came due.
    fireDueTimers();
    return true;
}

void Runtime::doEvents() {
    host_.pollInput();
    std::size_t n = queue_.size();
    // Only the entries queued at entry are dispatched, so input posted during this call waits for
    // a later pass and doEvents always returns.
    for (std::size_t i = 0; i < n && dispatchOne(); ++i) {
    }
    fireDueTimers();
}

void Runtime::sleepWithEvents(int ms) {
    NestGuard g(*this);
    std::int64_t t0 = now();
    do {
        std::int64_t left = ms - (now() - t0);
        // Each pass waits at most 10 ms and never less than 0: for ms 25 the waits are about 10,
        // 10, then 5.
        if (!pump(static_cast<int>(std::clamp<std::int64_t>(left, 0, 10)))) endProgram();
    } while (now() - t0 < ms);
}

void Runtime::runModal(Form& f) {
    NestGuard g(*this);
    modal_.push_back(&f);
    struct Pop {
        Runtime& r;
        Form* f;
        // Removes the form by value on every exit, ProgramEnd included.
        ~Pop() { r.modal_.erase(std::remove(r.modal_.begin(), r.modal_.end(), f), r.modal_.end()); }
    } pop{*this, &f};
    while (f.state() == FormState::Loaded && f.visible()) {
        if (!pump(-1)) {
            host_.waitingForever("modal window " + f.name());
            endProgram();
        }
    }
}

int Runtime::msgBox(const std::string& prompt, int flags, const std::string& title) {
    NestGuard g(*this);
    // An empty title falls back to appTitle.
    MessageBoxRequest req{prompt, title.empty() ? appTitle : title, flags};
    // HostModal makes acceptsInput false for every form while the box is open; releaseAll drops
    // the mouse capture the box takes over.
    HostModal open(*this);
    input_.releaseAll();
    host_.beginMessageBox(req);
    for (;;) {
        if (auto r = host_.messageBoxResult()) return *r;
        if (!pump(-1)) {
            host_.waitingForever("message box \"" + prompt + "\"");
            endProgram();
        }
    }
}

void Runtime::popup(MenuItem& menu, Point screen, bool rightAligned) {
    NestGuard g(*this);
    std::vector<MenuItem*> byId;
    // Skips items not offered; only leaf items that are not "-" separators get an id, their index
    // in byId. For A, -, B{C, D}, A gets 0, C gets 1 and D gets 2.
    std::function<std::vector<PopupItem>(const MenuItem&)> build = [&](const MenuItem& m) {
        std::vector<PopupItem> out;
        for (MenuItem* it : m.items) {
            if (!it->offered()) continue;
            PopupItem p;
            p.caption = it->caption;
            p.enabled = it->enabled;
            p.checked = it->checked;
            p.children = build(*it);
            if (p.children.empty() && it->caption != "-") {
                p.id = static_cast<int>(byId.size());
                byId.push_back(it);
            }
            out.push_back(std::move(p));
        }
        return out;
    };
    PopupRequest req{build(menu), screen, rightAligned};
    // A menu with nothing offered shows no popup.
    if (req.items.empty()) return;
    int chosen = -1;
    {
        HostModal open(*this);
        input_.releaseAll();
        host_.beginPopup(req);
        for (;;) {
            if (auto r = host_.popupResult()) {
                chosen = *r;
                break;
            }
            if (!pump(-1)) {
                host_.waitingForever("popup menu");
                endProgram();
            }
        }
    }
    // A negative or out-of-range result chooses nothing; the item's enabled flag is checked again
    // at this point.
    if (chosen >= 0 && chosen < static_cast<int>(byId.size())) {
        MenuItem* item = byId[static_cast<std::size_t>(chosen)];
        if (item->enabled && item->Click) item->Click();
    }
}

// ---- timers ----

void Runtime::timerCreated(Timer& t) { timers_.push_back({&t, ++timerSerial_}); }

std::int64_t Runtime::nextTimerDue() const {
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    for (const auto& ref : timers_) {
        Timer* t = ref.timer;
        // Disabled timers, timers with interval 0 or less, timers already firing and timers of
        // unloaded forms never count; with none left the result stays at max.
        if (!t->timerEnabled() || t->interval() <= 0 || t->firing) continue;
        if (!t->form().isLoaded()) continue;
        next = std::min(next, t->due);
    }
    return next;
}

bool Runtime::fireDueTimers() {
    std::int64_t t = now();
    std::vector<TimerRef> due;
    for (const auto& ref : timers_) {
        Timer* tm = ref.timer;
        if (tm->timerEnabled() && tm->interval() > 0 && !tm->firing && tm->due <= t && tm->form().isLoaded())
            due.push_back(ref);
    }
    // The earliest due fires first.
    std::sort(due.begin(), due.end(), [](const TimerRef& a, const TimerRef& b) { return a.timer->due < b.timer->due; });
    // A Tick may destroy timers or create new ones, so each pending timer is matched by pointer
    // and serial before use.
    auto alive = [this](const TimerRef& r) {
        return std::any_of(timers_.begin(), timers_.end(),
                           [&](const TimerRef& x) { return x.timer == r.timer && x.serial == r.serial; });
    };
    bool any = false;
    for (const auto& ref : due) {
        if (!alive(ref)) continue;
        Timer* tm = ref.timer;
        // An earlier Tick in this pass may have disabled it, delayed it or unloaded its form.
        if (!tm->timerEnabled() || tm->firing || tm->due > now() || !tm->form().isLoaded()) continue;
        // Missed ticks coalesce into one; the next is a whole interval from now.
        tm->due = now() + tm->interval();
        any = true;
        // While the flag is set, a nested loop inside Tick cannot fire the same timer again.
        tm->firing = true;
        try {
            invoke([tm] { if (tm->Tick) tm->Tick(); });
        } catch (...) {
            // The flag clears even when Tick throws, ProgramEnd included, before the exception
            // travels on.
            if (alive(ref)) tm->firing = false;
            throw;
        }
        if (alive(ref)) tm->firing = false;
    }
    return any;
}

// ---- forms ----

void Runtime::formLoaded(Form& f) { loaded_.push_back(&f); }

void Runtime::formShown(Form& f) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &f), shown_.end());
    // A form shown again moves to the top of shown_.
    shown_.push_back(&f);
    host_.formShown(f);
    activate(f);
}

void Runtime::formHidden(Form& f) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &f), shown_.end());
    input_.formHidden(f);
    host_.formHidden(f);
    if (activeForm_ == &f) {
        activeForm_ = nullptr;
        auto z = zOrderedForms();
        // Hiding the active form activates the top remaining visible form, which prefers topmost
        // forms; with none left, the focus is only recomputed.
        if (!z.empty()) activate(*z.back());
        else focusChanged();
    }
}

void Runtime::formUnloaded(Form& f) {
    loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), &f), loaded_.end());
    bool wasShown = std::find(shown_.begin(), shown_.end(), &f) != shown_.end();
    // A form never shown loses only its mouse state.
    if (wasShown || activeForm_ == &f)
        formHidden(f);
    else
        input_.formHidden(f);
    // The focus is cleared without LostFocus.
    if (focused_ && &focused_->form() == &f) focused_ = nullptr;
}

void Runtime::controlDestroyed(Control& c) {
    input_.controlDestroyed(c);
    // Queued navigations for this browser are dropped.
    std::erase_if(queue_, [&](const Queued& q) { return q.browser == &c; });
    if (focused_ == &c) focused_ = nullptr;
    if (c.kind() == Kind::Timer)
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const TimerRef& r) { return r.timer == &c; }),
                      timers_.end());
    Form& f = c.form();
    // The form's active control is reset so keyTarget never returns the destroyed control.
    if (f.active_ == &c) f.active_ = nullptr;
}

void Runtime::hostGeometry(Form& f, Rect r) {
    // Only a form whose windowState_ is 2 follows the host's geometry, and an unchanged rectangle
    // does nothing.
    if (f.windowState_ != 2 || f.rect() == r) return;
    f.setGeometry(r);
    invalidate(f);
}

void Runtime::hostWindowState(Form& f, int state) {
    // States outside 0 to 2, or equal to the current one, are ignored.
    if (state < 0 || state > 2 || f.windowState_ == state) return;
    f.windowState_ = state;
    invalidate(f);
}

void Runtime::activate(Form& f) {
    if (!f.isLoaded() || !f.visible()) return;
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &f), shown_.end());
    // The form rises to the top even when already active; Activate runs only when the active form
    // changes, after the focus has moved.
    shown_.push_back(&f);
    host_.formChanged(f);
    if (activeForm_ == &f) return;
    activeForm_ = &f;
    focusChanged();
    invoke([&f] { f.Form_Activate(); });
}

void Runtime::focusChanged() {
    // Focus follows the active form's key target; an unloaded form gives none.
    Control* want = activeForm_ && activeForm_->isLoaded() ? keyTarget(*activeForm_) : nullptr;
    if (want == focused_) return;
    Control* old = focused_;
    focused_ = want;
    if (old && old->LostFocus) invoke([old] { old->LostFocus(); });
    // LostFocus may have moved the focus again; only the control still focused hears of it.
    if (want && focused_ == want && want->GotFocus) invoke([want] { want->GotFocus(); });
}

void Runtime::beginDrag(Form& f) {
    // With no button held nothing is dragged and the call returns at once.
    if (!input_.startDrag(f)) return;
    if (host_.startSystemMove(f)) input_.dragBySystem();
    NestGuard g(*this);
    // Nested loop until the release ends the drag, whether the model or the desktop moves the
    // window.
    while (input_.dragging(f)) {
        if (!pump(-1)) {
            host_.waitingForever("the drag of window " + f.name());
            endProgram();
        }
    }
}

void Runtime::bury(std::unique_ptr<Form> f) {
    if (!f) return;
    // A still-loaded form is unloaded without handlers, then kept in graves_ until collectGraves.
    if (f->state() == FormState::Loaded) {
        f->state_ = FormState::Unloaded;
        formUnloaded(*f);
    }
    graves_.push_back(std::move(f));
}

std::vector<Form*> Runtime::zOrderedForms() const {
    std::vector<Form*> out;
    for (Form* f : shown_)
        if (!f->topmost()) out.push_back(f);
    // Forms that are not topmost come first and topmost forms last, each group in shown_ order.
    for (Form* f : shown_)
        if (f->topmost()) out.push_back(f);
    return out;
}

bool Runtime::acceptsInput(const Form& f) const {
    if (hostModals_ > 0 || !f.enabled()) return false;
    // With modal forms open, only the innermost one takes input.
    if (!modal_.empty()) return modal_.back() == &f;
    return true;
}

// ---- keyboard ----

namespace {

// Editing keys reach a text box through editKey; Backspace arrives as KeyPress code 8.
bool isEditingKey(int code) {
    switch (code) {
        case vk::LeftArrow: case vk::RightArrow: case vk::Home: case vk::End: case vk::Delete:
        case vk::Insert:
            return true;
        default:
            return false;
    }
}

}  // namespace

void Runtime::keyTo(Form& f, const KeyInput& k) {
    Control* target = keyTarget(f);
    // The form hears keys first when KeyPreview is set or when no control takes them.
    bool formFirst = f.keyPreview() || !target;
    int code = k.keyCode;
    int shift = k.shift;
    if (!k.down) {
        invoke([&] {
            if (formFirst) f.Form_KeyUp(code, shift);
            // code is read again after the form's handler; the control hears the key only while
            // code is nonzero.
            if (code && target && target->KeyUp) target->KeyUp(code, shift);
        });
        return;
    }
    invoke([&] {
        if (formFirst) f.Form_KeyDown(code, shift);
        if (code && target && target->KeyDown) target->KeyDown(code, shift);
    });
    // Text the key produces is dispatched after KeyDown and before any edit key is applied.
    if (!k.text.empty()) dispatchText(k.text);
    if (code && target && target->kind() == Kind::TextBox && isEditingKey(code)) {
        auto* tb = static_cast<TextBox*>(target);
        invoke([&] { tb->editKey(code, shift); });
    }
}

void Runtime::dispatchKey(const KeyInput& k) {
    Form* f = activeForm_;
    if (!f || !f->isLoaded() || !acceptsInput(*f)) return;
    keyTo(*f, k);
}

void Runtime::dispatchText(const std::string& t) {
    Form* f = activeForm_;
    if (!f || !f->isLoaded() || !acceptsInput(*f)) return;
    // The target is looked up again for each character, since a KeyPress handler may move the
    // focus.
    for (char32_t c : platform::toU32(t)) {
        Control* target = keyTarget(*f);
        bool formFirst = f->keyPreview() || !target;
        int ascii = c == U'\n' ? 13 : platform::ansiCode(c);
        // typed keeps the original code, so a handler that changed ascii can be detected.
        const int typed = ascii;
        invoke([&] {
            if (formFirst) f->Form_KeyPress(ascii);
            if (ascii && target && target->KeyPress) target->KeyPress(ascii);
            if (ascii && target && target->kind() == Kind::TextBox) {
                auto* tb = static_cast<TextBox*>(target);
                // Code 8 deletes backward and 13 inserts "\r"; an unchanged code inserts the
                // original character, a changed one inserts the character of the new code (97 set
                // to 65 inserts charFromAnsiCode(65)), and negative codes count as printable.
                if (ascii == 8) tb->editKey(vk::Back, 0);
                else if (ascii == 13) tb->typeText("\r");
                else if (tb->controlChar(ascii)) return;
                // An unchanged code inserts the character itself, which may lie outside GBK.
                else if (ascii == typed && (ascii >= 32 || ascii < 0)) tb->typeText(platform::fromU32(std::u32string(1, c)));
                else if (ascii >= 32 || ascii < 0) tb->typeText(platform::charFromAnsiCode(ascii));
            }
        });
    }
}

}  // namespace forms
