#pragma once

// Putting dictated text into whatever field of whatever application has the
// keyboard focus, from outside it: on X11, the text goes on the clipboard
// and the paste keys are pressed through XTest; the user's own clipboard is
// read while the user speaks (ClipboardSnapshot) and put back a second after
// the paste, unless the user copied something meanwhile.
//
// Applications that embed a Chromium engine of the versions 155 and 156
// drop pasted dictations: they are typed into instead, key by key through
// XTest, and the clipboard is left alone.
//
// Terminals take Ctrl+Shift+V (Ctrl+V is the shell's quoted insert there)
// and get line breaks as spaces, so that no dictated line break runs a
// command. Modifiers the user still holds would turn the paste into another
// shortcut: the paste waits up to 1 s for them to go up, and otherwise the
// text is only copied. A target that may take a secret (a password prompt,
// a locked screen, another client holding the keyboard) gets nothing.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class Clock;
class ClipboardSnapshot;
struct WindowClass;

// One step of typing a text: a run of text of at most 20 UTF-16 units that
// never splits a character (a grapheme cluster), or one line break.
struct Stroke {
    enum class Kind { text, lineBreak };
    Kind kind = Kind::text;
    QString text;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// The strokes of `text`: each "\r\n", "\r" or "\n" one line break, the runs
// between them cut into chunks of at most 20 units.
std::vector<Stroke> strokesFor(const QString& text);

// One key press of typing: the X keysym to type, with Shift held (a line
// break is Shift+Return, so that a chat field starts a new line instead of
// sending).
struct KeyStroke {
    quint32 keysym = 0;
    bool shift = false;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// The key presses that type `strokes`: one per Unicode scalar of a text (a
// Latin-1 character by its own keysym, a tab by Tab, any other by its
// Unicode keysym 0x1000000 + the code point; other control characters are
// not typed), Shift+Return per line break.
std::vector<KeyStroke> keyStrokesFor(const std::vector<Stroke>& strokes);

// Whether the application installed in `folder` (the folder of its program)
// has to be typed into: beside the program or in its "Versions" folder lies
// a folder named as an embedded Chromium 155 or 156 version, four pieces
// split at "." of which the first is the number 155 or 156 ("156.0.7000.10").
// An unreadable folder counts as empty.
bool needsTyping(const QString& folder);

// The folder of the program of process `pid`; none when it cannot be read.
std::optional<QString> programFolder(qint64 pid);

// What a terminal gets for `text`: every line break (a "\r\n" counts as one)
// a space.
QString terminalText(const QString& text);

// How an insertion ended.
enum class InsertOutcome {
    pasted,    // the paste keys, or the typed keys, went to the focused window
    copied,    // only copied: modifiers stayed held, or the keys could not be pressed
    secure,    // refused: the target may take a secret ("Password field")
};

class TextInserter : public QObject {
    Q_OBJECT
  public:
    static constexpr double kModifierWaitSeconds = 1;
    static constexpr double kModifierPollSeconds = 0.02;
    static constexpr double kRestoreSeconds = 1;
    static constexpr double kKeymapReturnSeconds = 1;

    explicit TextInserter(Clock& clock, QObject* parent = nullptr);
    ~TextInserter() override;

    // Inserts `text` into the focused window and calls `done` with the
    // outcome (on the main thread, possibly after waiting for modifiers).
    // `before` is the user's clipboard read when the dictation began, or
    // none; it is put back a second after a paste while the clipboard holds
    // what the paste put there. An insertion that starts while the previous
    // one's restore is pending takes that restore over.
    void insert(const QString& text, std::shared_ptr<ClipboardSnapshot> before,
                std::function<void(InsertOutcome)> done);

    // Seams. The class of the focused application's window (by default the
    // frontmost window's class); whether the target is secure (by default
    // targetMayTakeSecret); the modifiers held now (by default the X keymap), and
    // pressing the paste keys (by default XTest; false when they could not
    // be pressed); whether the application in front is typed into (by
    // default needsTyping of its program's folder) and typing keys (by
    // default XTest: every key is found or mapped before the first goes, so
    // a failure types nothing; false then).
    std::function<std::optional<WindowClass>()> focusedWindow;
    std::function<bool(const std::optional<WindowClass>&)> targetIsSecure;
    std::function<bool()> modifiersHeld;
    std::function<bool(bool terminal)> pressPaste;
    std::function<bool()> targetNeedsTyping;
    std::function<bool(const std::vector<KeyStroke>&)> typeKeys;

  private:
    struct Paste;
    void pasteWhenFree(std::shared_ptr<Paste> paste);
    void scheduleRestore(std::shared_ptr<ClipboardSnapshot> before);

    Clock& clock_;
    quint64 generation_ = 0; // moves on with every insertion: older waits end
    // The snapshot the pending restore puts back, and the clipboard's change
    // count right after the paste wrote it.
    std::shared_ptr<ClipboardSnapshot> pendingRestore_;
    quint64 restoreAtCount_ = 0;
    quint64 restoreGeneration_ = 0;
};

// Whether another client holds an active grab of the keyboard (a password
// prompt or a screen locker does): probed by grabbing it for a moment. False
// without an X server.
bool keyboardGrabbedElsewhere();

// Whether what has the keyboard may take a secret: the screen is locked,
// another client holds the keyboard, or the window in front is a known
// password prompt. (A password field of an ordinary window is told by its
// accessible role, platform/Accessibility.h.)
bool targetMayTakeSecret(const std::optional<WindowClass>& window);

// Whether a window of this class is a password prompt (pinentry and the
// polkit and SSH askpass dialogs).
bool isPasswordPromptWindow(const WindowClass& window);

} // namespace brx
