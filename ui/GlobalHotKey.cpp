/*
 * Holds the app's four global keys and turns their presses into its actions. A backend, the X
 * server or the desktop portal, puts its own grab and release functions in place and reports key
 * events to keyEvent. That drops events of keys not held and queues the rest for dispatch, which
 * calls the matching action. registered_ records which ids are held and changes in take and letGo
 * alone. An action must be set before its key is asked for, and setAskKey(true) has an effect only
 * while the handler is installed.
 */
#include "ui/GlobalHotKey.h"

#include "platform/PortalHotKeys.h"
#include "platform/X11HotKeys.h"
#include "ui/ShowMainWindow.h"

#include <QCoreApplication>
#include <QTimer>

namespace brx {

// The code goes to grab as its second argument; both backends here ignore it and use keyName
// instead. Since 0 is the ask key's code, an unknown id gives -1.
int GlobalHotKey::keyCode(int id) {
    switch (id) {
    case show:
        return 49;
    case add:
        return 45;
    case nextAgent:
        return 13;
    case ask:
        return 0;
    default:
        return -1;
    }
}

const char* GlobalHotKey::keyName(int id) {
    switch (id) {
    case show:
        return "space";
    case add:
        return "n";
    case nextAgent:
        return "w";
    case ask:
        return "a";
    default:
        return "";
    }
}

QString GlobalHotKey::description(int id) {
    switch (id) {
    case show:
        return QStringLiteral("Show or hide Brenvix");
    case add:
        return QStringLiteral("Quick add");
    case nextAgent:
        return QStringLiteral("Go to the next coding agent waiting on you");
    case ask:
        return QStringLiteral("Ask Brenvix while held");
    default:
        return {};
    }
}

GlobalHotKey::GlobalHotKey() : toggleWindow([] { toggleMainWindow(); }) {}

GlobalHotKey::~GlobalHotKey() = default;

GlobalHotKey& GlobalHotKey::shared() {
    // The object is made on first use and never deleted. An X11 session does not fall back to the
    // portal when useX11 fails; the default grab then stays and refuses every key.
    static GlobalHotKey* one = [] {
        auto* keys = new GlobalHotKey;
        if (X11HotKeys::isX11Session())
            keys->useX11();
        else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            keys->usePortal();
        return keys;
    }();
    return *one;
}

bool GlobalHotKey::useX11(const QByteArray& displayName) {
    std::unique_ptr<X11HotKeys> x11 =
        X11HotKeys::connect([this](int id, bool pressed) { keyEvent(id, pressed); }, displayName);
    if (!x11)
        return false;
    x11_ = std::move(x11);
    desktopOffersKeys = true;
    grab = [this](int id, int) { return x11_->grab(id, keyName(id)); };
    release = [this](int id) { x11_->ungrab(id); };
    return true;
}

bool GlobalHotKey::usePortal(const QString& connectionName) {
    std::unique_ptr<PortalHotKeys> portal =
        PortalHotKeys::connect([this](int id, bool pressed) { keyEvent(id, pressed); }, connectionName);
    if (!portal)
        return false;
    portal_ = std::move(portal);
    desktopOffersKeys = true;
    grab = [this](int id, int) {
        portal_->bind(id, QString::fromLatin1(keyName(id)), description(id));
        return true;
    };
    release = [this](int id) { portal_->unbind(id); };
    // The portal's answer corrects what bind had counted as held. With ids 1 to 4 held and 1 and 4
    // bound, 2 and 3 are let go; with 4 alone bound, the three main keys go and unregisterKeys
    // then lets go of 4 too.
    portal_->onBound = [this](const std::set<int>& bound) {
        bool changed = false;
        for (int id = show; id <= ask; ++id)
            if (registered_[std::size_t(id)] && !bound.contains(id)) {
                letGo(id);
                changed = true;
            }
        // As when asking: with none of the three main keys, nothing stays.
        if (handler_ && !isRegistered(show) && !isRegistered(add) && !isRegistered(nextAgent))
            unregisterKeys();
        if (changed && onRegistrationChanged)
            onRegistrationChanged();
    };
    return true;
}

bool GlobalHotKey::isRegistered(int id) const {
    return id >= 1 && id <= 4 && registered_[std::size_t(id)];
}

bool GlobalHotKey::hasAction(int id) const {
    switch (id) {
    case show: return bool(toggleWindow);
    case add: return bool(onAdd);
    case nextAgent: return bool(onNextAgent);
    case ask: return bool(onAsk);
    default: return false;
    }
}

bool GlobalHotKey::take(int id) {
    registered_[std::size_t(id)] = hasAction(id) && grab && grab(id, keyCode(id));
    return registered_[std::size_t(id)];
}

void GlobalHotKey::letGo(int id) {
    if (!registered_[std::size_t(id)]) return;
    // Cleared before release is called, so a second letGo for the same id does nothing and each
    // registration is released once.
    registered_[std::size_t(id)] = false;
    if (release) release(id);
}

void GlobalHotKey::registerKeys() {
    if (handler_) return;
    handler_ = true;
    take(show);
    take(add);
    take(nextAgent);
    // unregisterKeys clears handler_ again when no key was got, so a later registerKeys can try
    // anew.
    if (!isRegistered(show) && !isRegistered(add) && !isRegistered(nextAgent)) unregisterKeys();
}

void GlobalHotKey::setAskKey(bool on) {
    if (on) {
        if (handler_ && !isRegistered(ask)) take(ask);
        return;
    }
    letGo(ask);
}

void GlobalHotKey::unregisterKeys() {
    letGo(ask);
    letGo(show);
    letGo(add);
    letGo(nextAgent);
    handler_ = false;
}

void GlobalHotKey::keyEvent(int id, bool pressed) {
    if (!handler_ || !isRegistered(id))
        return;
    QObject* app = QCoreApplication::instance();
    if (!app)
        return;
    // Read now rather than in the queued call, when another key may have come in.
    const unsigned long time = x11_ ? x11_->lastKeyTime() : 0;
    // The timer is tied to the application object, as this class is no QObject; the weak pointer
    // stands in for a tie to this object, since `this` is captured bare.
    QTimer::singleShot(0, app, [this, alive = std::weak_ptr<bool>(alive_), id, pressed, time] {
        if (alive.lock())
            dispatch(id, pressed, time);
    });
}

void GlobalHotKey::dispatch(int id, bool pressed, unsigned long eventTime) {
    if (id == ask) {
        if (onAsk) onAsk(pressed);
        return;
    }
    if (!pressed) return;
    switch (id) {
    case nextAgent:
        if (onNextAgent) onNextAgent();
        return;
    case add:
        if (onAdd) onAdd(eventTime);
        return;
    case show:
        if (isPractising) {
            if (postPractice) postPractice();
        } else if (toggleWindow) {
            toggleWindow();
        }
        return;
    default:
        return;
    }
}

} // namespace brx
