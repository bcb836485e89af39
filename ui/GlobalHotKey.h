#pragma once

// The app's global hot keys, all with Ctrl and Alt held (the computer's Control
// and Option): id 1 Space (shows or hides the main window), id 2 N (the
// quick-add panel), id 3 W (the next coding agent waiting on the user), and
// id 4 A (the ask key, held while speaking).
//
// On X11 the keys are grabbed from the X server (platform/X11HotKeys.h). On
// Wayland they are asked of the desktop portal's global shortcuts
// (platform/PortalHotKeys.h) when the desktop offers them: a key counts as
// registered from the asking on, until the desktop's answer says it was not
// bound. Elsewhere every registration fails, which the app takes as "not
// registered".

#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace brx {

class PortalHotKeys;
class X11HotKeys;

class GlobalHotKey {
  public:
    // The four-character signature the registrations carry.
    static inline const char* const kSignature = "BRNV";
    // What a press of the show key posts while the user practises it.
    static inline const char* const kPracticeNotice = "BrenvixShortcutPressed";
    // Ids 1 to 4 and their key codes.
    enum Id { show = 1, add = 2, nextAgent = 3, ask = 4 };
    static int keyCode(int id);
    // The X key name of each id: "space", "n", "w", "a".
    static const char* keyName(int id);
    // What each key does, as the desktop may show it.
    static QString description(int id);

    GlobalHotKey();
    ~GlobalHotKey();
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    // The one object of the process; on an X11 desktop it grabs its keys
    // from the X server.
    static GlobalHotKey& shared();

    // Takes the key `keyCode` with Control and Option from the desktop and
    // tells whether it got it; gives it back. Tests put fakes here.
    std::function<bool(int id, int keyCode)> grab = [](int, int) { return false; };
    std::function<void(int id)> release = [](int) {};
    // Grabs the keys from the X server of DISPLAY (or `displayName`); false
    // (and the keys left as they were) when there is none.
    bool useX11(const QByteArray& displayName = {});
    // Asks the desktop portal for the keys, on the bus of the D-Bus
    // connection named `connectionName` (the session bus when empty); false
    // (and the keys left as they were) when it offers no global shortcuts.
    bool usePortal(const QString& connectionName = {});
    // Called when a registration ended after the asking (the portal did not
    // bind a key), so the record of registered keys can follow.
    std::function<void()> onRegistrationChanged;
    // Whether this desktop lets the app take keys from any app at all (the
    // X server or the portal answered); without it no key is ever held,
    // which is not another app's doing. Tests set it.
    bool desktopOffersKeys = false;

    // The actions of the next-agent key and of the ask key (true when the
    // key goes down, false when it goes up).
    std::function<void()> onNextAgent;
    std::function<void(bool down)> onAsk;
    // The quick-add key: opens the quick-add panel, or closes it when open.
    // Given the X server time of the key's press (0 where the desktop does
    // not tell it), with which the panel asks for the focus.
    std::function<void(unsigned long eventTime)> onAdd;
    // The show key: shows or hides the main window (toggleMainWindow).
    std::function<void()> toggleWindow;
    // Posts kPracticeNotice to whoever listens.
    std::function<void()> postPractice;
    // While the hot-key practice runs, the show key only tells the practice.
    bool isPractising = false;

    // A key handler was installed (for tests).
    bool handlerInstalled() const { return handler_; }
    // Whether id 1 to 4 holds a registration.
    bool isRegistered(int id) const;

    // Installs the event handler once and registers ids 1, 2 and 3; an id
    // that fails stays unregistered, and when none registered everything is
    // let go again. Does nothing when the handler is already installed. A key
    // whose action is not set is not taken: it stays with the other
    // applications.
    void registerKeys();
    // With true, registers id 4 when the handler is installed and id 4 is not
    // registered; with false, lets id 4 go.
    void setAskKey(bool on);
    // Lets go of ids 4, 1, 2 and 3 and removes the handler.
    void unregisterKeys();

    // The desktop reports the key of `id` down (true) or up (false). The
    // work runs on the main thread after this returns; nothing happens
    // without the handler installed or for a key not registered.
    void keyEvent(int id, bool pressed);
    // The work of one key event: the ask key on press and release alike, the
    // others on the press only. `eventTime`: the server time of the event.
    void dispatch(int id, bool pressed, unsigned long eventTime = 0);

  private:
    bool hasAction(int id) const;
    bool take(int id);
    void letGo(int id);

    bool handler_ = false;
    std::array<bool, 5> registered_{};
    std::unique_ptr<X11HotKeys> x11_;
    std::unique_ptr<PortalHotKeys> portal_;
    // Gone with the object: a key event queued for it is then dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace brx
