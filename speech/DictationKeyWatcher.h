#pragma once

// Starting the global watch of the dictation key, and what the set-up says
// when it cannot run: outside an X11 session (Wayland, no display, no RECORD
// extension) nothing can be watched, and a chosen key that shifts the
// layout's level (right Alt as AltGr) is not watched, since every character
// typed with it would open the microphone. Each outcome is one set-up note;
// nothing retries, and the log says each change of outcome once.

#include "state/SettingsRecords.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class KeyWatcher;
} // namespace brx

namespace brx::speech {

enum class KeyWatchOutcome { watching, noX11, keyShiftsLevel, off };

// The hold keys' names: the long one in the key menu and the spoken labels,
// the short one on the key cap and in the texts that name the key. Right Alt
// is AltGr on some layouts; the key watcher takes either.
QString holdKeyLongLabel(DictationHoldKey key);
QString holdKeyShortLabel(DictationHoldKey key);

// The set-up note of an outcome for the chosen key; none while watching or off.
std::optional<QString> keyWatchNote(KeyWatchOutcome outcome, DictationHoldKey key);

class DictationKeyWatcher {
  public:
    // The raw key events, on the main thread (KeyWatcher::Handler).
    using Handler = std::function<void(std::uint32_t type, std::uint16_t keyCode, std::uint64_t flags)>;

    DictationKeyWatcher();
    ~DictationKeyWatcher();

    // Watches `key` for `handler`, or stops and says why it cannot. A watch
    // that runs is kept (it reports every key; the handler tells the chosen
    // one), and so is its handler.
    KeyWatchOutcome start(DictationHoldKey key, Handler handler);
    // Ends the watch (dictation switched off).
    void stop();

    KeyWatchOutcome outcome() const { return outcome_; }
    std::optional<QString> note() const { return keyWatchNote(outcome_, key_); }
    // While watching: whether Escape presses belong to the dictation.
    void setEscapeIsOurs(bool ours);

    // Seams. Whether this is a Wayland session (by default: its variables
    // say so); whether a key shifts the level (KeyWatcher::shiftsLevel);
    // starting a watcher (KeyWatcher::make and start; none when it could not
    // start).
    std::function<bool()> onWayland;
    std::function<std::optional<bool>(std::uint16_t keyCode)> shiftsLevel;
    std::function<std::shared_ptr<KeyWatcher>(Handler)> startWatcher;

  private:
    void settle(KeyWatchOutcome outcome);

    std::shared_ptr<KeyWatcher> watcher_;
    KeyWatchOutcome outcome_ = KeyWatchOutcome::off;
    DictationHoldKey key_ = DictationHoldKey::rightControl;
    std::optional<KeyWatchOutcome> logged_;
};

} // namespace brx::speech
