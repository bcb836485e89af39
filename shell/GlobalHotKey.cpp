#include "shell/GlobalHotKey.h"

namespace brx {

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

GlobalHotKey& GlobalHotKey::shared() {
    static GlobalHotKey one;
    return one;
}

bool GlobalHotKey::isRegistered(int id) const {
    return id >= 1 && id <= 4 && registered_[std::size_t(id)];
}

bool GlobalHotKey::take(int id) {
    registered_[std::size_t(id)] = grab && grab(id, keyCode(id));
    return registered_[std::size_t(id)];
}

void GlobalHotKey::letGo(int id) {
    if (!registered_[std::size_t(id)]) return;
    registered_[std::size_t(id)] = false;
    if (release) release(id);
}

void GlobalHotKey::registerKeys() {
    if (handler_) return;
    handler_ = true;
    take(show);
    take(add);
    take(nextAgent);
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

} // namespace brx
