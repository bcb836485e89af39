/*
 * Decides whether the dictation key can be watched and keeps the one running watch. A start rules
 * out Wayland first, then a key that shifts the layout's level, and only then opens a watcher. The
 * outcome is stored beside the chosen key, and the user's note is worked out from the two. The
 * session check, the level check and the opening go through replaceable functions, which the
 * constructor fills with the real ones.
 */
#include "speech/DictationKeyWatcher.h"

#include "platform/KeyWatcher.h"
#include "speech/DictationKey.h"

#include <QLoggingCategory>

namespace brx::speech {

namespace {
Q_LOGGING_CATEGORY(lcDictation, "brenvix.dictation")
} // namespace

QString holdKeyLongLabel(DictationHoldKey key) {
    switch (key) {
    case DictationHoldKey::rightOption: return QStringLiteral("Right Alt");
    case DictationHoldKey::rightCommand: return QStringLiteral("Right Super");
    case DictationHoldKey::rightControl: return QStringLiteral("Right Ctrl");
    }
    return {};
}

QString holdKeyShortLabel(DictationHoldKey key) {
    switch (key) {
    case DictationHoldKey::rightOption: return QStringLiteral("right Alt");
    case DictationHoldKey::rightCommand: return QStringLiteral("right Super");
    case DictationHoldKey::rightControl: return QStringLiteral("right Ctrl");
    }
    return {};
}

std::optional<QString> keyWatchNote(KeyWatchOutcome outcome, DictationHoldKey key) {
    switch (outcome) {
    case KeyWatchOutcome::noX11:
        return QStringLiteral("Voice typing needs an X11 session: it can't hear the dictation key or type into other "
                              "apps here.");
    case KeyWatchOutcome::keyShiftsLevel:
        return holdKeyLongLabel(key) + QStringLiteral(" types characters on this keyboard layout (it is AltGr), so it "
                                                      "can't be the dictation key. Choose Right Ctrl or Right Super.");
    case KeyWatchOutcome::watching:
    case KeyWatchOutcome::off: break;
    }
    return std::nullopt;
}

DictationKeyWatcher::DictationKeyWatcher() {
    onWayland = [] {
        return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
               !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    };
    shiftsLevel = [](std::uint16_t code) { return KeyWatcher::shiftsLevel(code); };
    startWatcher = [](Handler handler) -> std::shared_ptr<KeyWatcher> {
        std::shared_ptr<KeyWatcher> watcher = KeyWatcher::make(std::move(handler));
        if (!watcher->start()) return nullptr;
        return watcher;
    };
}

DictationKeyWatcher::~DictationKeyWatcher() { stop(); }

KeyWatchOutcome DictationKeyWatcher::start(DictationHoldKey key, Handler handler) {
    key_ = key;
    if (onWayland && onWayland()) {
        stop();
        // Has to follow stop(), which sets the outcome to off.
        settle(KeyWatchOutcome::noX11);
        return outcome_;
    }
    // An unset check counts as "does not shift"; an empty answer from a set one is treated below
    // like a missing X11 session.
    const std::optional<bool> shifts = shiftsLevel ? shiftsLevel(holdKeyCodes(key).code) : std::optional<bool>(false);
    if (!shifts) {
        stop();
        settle(KeyWatchOutcome::noX11);
        return outcome_;
    }
    if (*shifts) {
        stop();
        settle(KeyWatchOutcome::keyShiftsLevel);
        return outcome_;
    }
    // A running watch is kept and the new handler is dropped, so going from right Ctrl to right
    // Super changes only `key_`. After a failed start `watcher_` is still null, and the next call
    // tries again.
    if (!watcher_) watcher_ = startWatcher ? startWatcher(std::move(handler)) : nullptr;
    settle(watcher_ ? KeyWatchOutcome::watching : KeyWatchOutcome::noX11);
    return outcome_;
}

void DictationKeyWatcher::stop() {
    if (watcher_) {
        watcher_->stop();
        watcher_.reset();
    }
    outcome_ = KeyWatchOutcome::off;
}

void DictationKeyWatcher::setEscapeIsOurs(bool ours) {
    if (watcher_) watcher_->setEscapeIsOurs(ours);
}

void DictationKeyWatcher::settle(KeyWatchOutcome outcome) {
    outcome_ = outcome;
    // stop() leaves `logged_` alone: watching, off, watching writes one line, while watching,
    // noX11, watching writes three.
    if (logged_ == outcome) return;
    logged_ = outcome;
    switch (outcome) {
    case KeyWatchOutcome::watching: qCInfo(lcDictation, "watching the key"); break;
    case KeyWatchOutcome::noX11: qCWarning(lcDictation, "key tap couldn't be created: no X11 session to watch"); break;
    case KeyWatchOutcome::keyShiftsLevel:
        qCWarning(lcDictation, "key tap couldn't be created: the key shifts the keyboard layout's level");
        break;
    case KeyWatchOutcome::off: break;
    }
}

} // namespace brx::speech
