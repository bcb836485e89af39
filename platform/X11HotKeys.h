#pragma once

// System-wide hot keys on X11: Ctrl+Alt with a key, grabbed on the root
// window, so the key reaches us whichever application is in front. Each key
// is grabbed once for every combination of NumLock and CapsLock, so a lock
// that is on does not turn the key off. The server's auto-repeat is made
// detectable (a held key repeats its press, never a release-press pair),
// and repeated presses are dropped: holding a key gives one press and one
// release.
//
// Events are read on the main thread, from the connection's socket; the
// handler is called there. Where there is no X server (no DISPLAY, or a
// Wayland session, where grabs on XWayland only see X windows), `connect`
// gives none.

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace brx {

class X11HotKeys : public QObject {
  public:
    // The key `id` went down (true) or came up (false).
    using Handler = std::function<void(int id, bool pressed)>;

    // Whether this session's desktop is an X11 one: DISPLAY is set and the
    // session is not a Wayland one.
    static bool isX11Session();

    // A connection to the X server of DISPLAY (or `displayName`); none when
    // it cannot be opened.
    static std::unique_ptr<X11HotKeys> connect(Handler handler, const QByteArray& displayName = {});
    ~X11HotKeys() override;

    // Grabs Ctrl+Alt+`keyName` (an X key name: "space", "n") for `id`. False
    // when the key is unknown or another client holds the combination; then
    // nothing of it stays grabbed.
    bool grab(int id, const char* keyName);
    // Lets go of the key of `id`.
    void ungrab(int id);

    // The server time of the key event being handled (the last one handled
    // after the handler returns); 0 before the first. A window raised for a
    // key asks the window manager for the focus with it.
    unsigned long lastKeyTime() const { return lastKeyTime_; }

  private:
    X11HotKeys(Handler handler, void* display);
    void readEvents();

    Handler handler_;
    void* display_ = nullptr;
    unsigned long root_ = 0;
    unsigned int numLockMask_ = 0;
    // Whether the server makes auto-repeat detectable for us. Without it, a
    // release followed at once by a press of the same key at the same time
    // is taken for a repeat and dropped.
    bool detectable_ = false;
    unsigned long lastKeyTime_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    // The key code grabbed for each id, and which ids are down.
    std::map<int, int> codes_;
    std::map<int, bool> down_;
};

} // namespace brx
