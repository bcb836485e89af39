#pragma once

// The app's global hot keys, all with Control and Option (Alt) held: id 1
// Space, id 2 N, id 3 W, and id 4 A (the ask key, held while speaking).
//
// Still missing: grabbing the keys from the X server (with the NumLock and
// CapsLock variants) and the event handler that runs the keys' actions. Until
// then the desktop counts as one where global keys are unavailable: every
// registration fails, which the app takes as "not registered".

#include <QString>
#include <array>
#include <functional>

namespace brx {

class GlobalHotKey {
  public:
    // The four-character signature the registrations carry.
    static inline const char* const kSignature = "BRNV";
    // Ids 1 to 4 and their key codes.
    enum Id { show = 1, add = 2, nextAgent = 3, ask = 4 };
    static int keyCode(int id);

    // The one object of the process.
    static GlobalHotKey& shared();

    // Takes the key `keyCode` with Control and Option from the desktop and
    // tells whether it got it; gives it back. Tests put fakes here.
    std::function<bool(int id, int keyCode)> grab = [](int, int) { return false; };
    std::function<void(int id)> release = [](int) {};

    // The actions of the next-agent key and of the ask key (true when the
    // key goes down, false when it goes up).
    std::function<void()> onNextAgent;
    std::function<void(bool down)> onAsk;
    // While the hot-key practice runs, the show key only tells the practice.
    bool isPractising = false;

    bool handlerInstalled() const { return handler_; }
    // Whether id 1 to 4 holds a registration.
    bool isRegistered(int id) const;

    // Installs the event handler once and registers ids 1, 2 and 3; an id
    // that fails stays unregistered, and when none registered everything is
    // let go again. Does nothing when the handler is already installed.
    void registerKeys();
    // With true, registers id 4 when the handler is installed and id 4 is not
    // registered; with false, lets id 4 go.
    void setAskKey(bool on);
    // Lets go of ids 4, 1, 2 and 3 and removes the handler.
    void unregisterKeys();

  private:
    bool take(int id);
    void letGo(int id);

    bool handler_ = false;
    std::array<bool, 5> registered_{};
};

} // namespace brx
