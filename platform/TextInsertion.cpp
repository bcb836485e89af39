/*
 * Puts text into the window that has the keyboard focus, either by a clipboard paste or by typed
 * X11 key events. insert refuses a target that may take a secret, picks paste or typing, and hands
 * one shared Paste record to pasteWhenFree, which calls itself again through the clock while
 * modifiers are down. A paste then ends in scheduleRestore, which puts the earlier clipboard back
 * if nothing else changed it. Typing runs through strokesFor, keyStrokesFor and xTypeKeys, and
 * leaves the clipboard alone when it succeeds. Two generation counters make outdated timer
 * callbacks do nothing, and the clipboard's change count tells whether a snapshot is still
 * current.
 */
#include "platform/TextInsertion.h"

#include "foundation/Clock.h"
#include "platform/Clipboard.h"
#include "platform/FrontmostWindow.h"
#include "platform/ScreenLock.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>

// Xlib after Qt: its macros (None, Bool, KeyPress, ...) break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brx {

namespace {
constexpr qsizetype kStrokeUnits = 20;

// A line feed, vertical tab, form feed, carriage return, next line, line
// separator or paragraph separator.
bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}
} // namespace

std::vector<Stroke> strokesFor(const QString& text) {
    std::vector<Stroke> strokes;
    QString chunk;
    // Does nothing on an empty chunk, so two line breaks in a row, or one at the start of the
    // text, produce no empty text stroke.
    const auto flush = [&] {
        if (chunk.isEmpty()) return;
        strokes.push_back({Stroke::Kind::text, chunk});
        chunk.clear();
    };
    // Character by character (grapheme clusters: "\r\n" is one, and one break).
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype b = graphemes.toNextBoundary(); b != -1; b = graphemes.toNextBoundary()) {
        const QStringView character = QStringView(text).sliced(start, b - start);
        start = b;
        if (character.isEmpty()) continue;
        // A "\r\n" cluster begins with "\r", so looking at its first unit is enough to turn the
        // pair into one break.
        if (isLineBreak(character.front())) {
            flush();
            strokes.push_back({Stroke::Kind::lineBreak, {}});
            continue;
        }
        // The chunk goes out before the character that would overfill it, so a cluster is never
        // cut. With 19 units collected, a two-unit emoji would make 21: the 19 leave as one stroke
        // and the emoji starts the next. With 18 collected it still fits.
        if (chunk.size() + character.size() > kStrokeUnits) flush();
        chunk += character;
    }
    flush();
    return strokes;
}

std::vector<KeyStroke> keyStrokesFor(const std::vector<Stroke>& strokes) {
    std::vector<KeyStroke> keys;
    for (const Stroke& stroke : strokes) {
        if (stroke.kind == Stroke::Kind::lineBreak) {
            keys.push_back({XK_Return, true});
            continue;
        }
        // Going by UCS-4 joins surrogate pairs, so an emoji of two UTF-16 units becomes one key
        // press.
        for (const char32_t scalar : stroke.text.toUcs4()) {
            if (scalar == U'\t')
                keys.push_back({XK_Tab, false});
            else if ((scalar >= 0x20 && scalar <= 0x7E) || (scalar >= 0xA0 && scalar <= 0xFF))
                keys.push_back({quint32(scalar), false});
            else if (scalar > 0xFF)
                keys.push_back({quint32(0x1000000 + scalar), false});
        }
    }
    return keys;
}

bool needsTyping(const QString& folder) {
    const auto isEngineVersion = [](const QString& name) {
        const QStringList pieces = name.split(u'.', Qt::SkipEmptyParts);
        if (pieces.size() != 4) return false;
        bool number = false;
        const int major = pieces.front().toInt(&number);
        return number && (major == 155 || major == 156);
    };
    for (const QString& at : {folder, folder + QStringLiteral("/Versions")}) {
        const QStringList names = QDir(at).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (std::any_of(names.begin(), names.end(), isEngineVersion)) return true;
    }
    return false;
}

std::optional<QString> programFolder(qint64 pid) {
    if (pid <= 0) return std::nullopt;
    // The exe entry is a symbolic link to the running program. Resolving it gives an empty string
    // when the link cannot be read or its target is gone from disk, and the function then returns
    // none.
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    if (program.isEmpty()) return std::nullopt;
    return QFileInfo(program).absolutePath();
}

QString terminalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a "\r" directly before "\n" is skipped, so "a\r\nb" becomes "a b", while a lone
        // "\r" still turns into a space of its own.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue; // the \n stands for both
        out += isLineBreak(text[i]) ? QChar(u' ') : text[i];
    }
    return out;
}

bool isPasswordPromptWindow(const WindowClass& window) {
    static const QSet<QString> prompts = {
        QStringLiteral("pinentry"),      QStringLiteral("Pinentry"),        QStringLiteral("pinentry-gtk-2"),
        QStringLiteral("Pinentry-gtk-2"), QStringLiteral("pinentry-gnome3"), QStringLiteral("pinentry-qt"),
        QStringLiteral("gcr-prompter"),  QStringLiteral("Gcr-prompter"),    QStringLiteral("ssh-askpass"),
        QStringLiteral("Ssh-askpass"),   QStringLiteral("ksshaskpass"),     QStringLiteral("x11-ssh-askpass"),
        QStringLiteral("polkit-gnome-authentication-agent-1"), QStringLiteral("Polkit-gnome-authentication-agent-1"),
        QStringLiteral("polkit-kde-authentication-agent-1"),
    };
    // The set is matched exactly and with regard to case, hence the two spellings of several
    // names. The prefix test also covers pinentry variants that are not listed, but only by
    // instance name.
    return prompts.contains(window.instance) || prompts.contains(window.className) ||
           window.instance.startsWith(QLatin1String("pinentry-"));
}

namespace {

// Owns one connection to the X server for the length of a scope, so every early return closes it.
// The display is null when no server can be reached, and each user checks that before any other
// Xlib call.
struct DisplayHandle {
    DisplayHandle() : display(XOpenDisplay(nullptr)) {}
    ~DisplayHandle() {
        if (display) XCloseDisplay(display);
    }
    Display* display;
};

// Whether any key that the server maps to a modifier is down now.
bool xModifiersHeld() {
    DisplayHandle x;
    if (!x.display) return false;
    char keys[32] = {};
    XQueryKeymap(x.display, keys);
    XModifierKeymap* map = XGetModifierMapping(x.display);
    if (!map) return false;
    bool held = false;
    for (int modifier = 0; modifier < 8 && !held; ++modifier) {
        if (modifier == LockMapIndex) continue; // Caps Lock is a lock, not held
        for (int k = 0; k < map->max_keypermod && !held; ++k) {
            // The map is a flat table with max_keypermod slots per modifier, where code 0 marks an
            // unused slot. The keymap has one bit per key code: code 37 is bit 5 of byte 4.
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            held = code != 0 && (keys[code / 8] >> (code % 8)) & 1;
        }
    }
    XFreeModifiermap(map);
    return held;
}

// Ctrl+V, or Ctrl+Shift+V, through XTest. The key of "v" on the current
// layout, else the evdev key V.
bool xPressPaste(bool terminal) {
    DisplayHandle x;
    if (!x.display) return false;
    int a, b, c, d;
    if (!XTestQueryExtension(x.display, &a, &b, &c, &d)) return false;
    KeyCode v = XKeysymToKeycode(x.display, XK_v);
    // X key codes are evdev codes plus 8, so evdev's 47 for V becomes 55. This serves layouts that
    // have no Latin "v".
    if (v == 0) v = 55;
    const KeyCode control = XKeysymToKeycode(x.display, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(x.display, XK_Shift_L);
    // Checked before the first event, so that a missing key never leaves Control pressed without
    // its release.
    if (control == 0 || (terminal && shift == 0)) return false;
    // The last argument is a delay in milliseconds. CurrentTime is 0, so the events follow each
    // other at once, with the modifiers down before V and up after it.
    XTestFakeKeyEvent(x.display, control, True, CurrentTime);
    if (terminal) XTestFakeKeyEvent(x.display, shift, True, CurrentTime);
    XTestFakeKeyEvent(x.display, v, True, CurrentTime);
    XTestFakeKeyEvent(x.display, v, False, CurrentTime);
    if (terminal) XTestFakeKeyEvent(x.display, shift, False, CurrentTime);
    XTestFakeKeyEvent(x.display, control, False, CurrentTime);
    XSync(x.display, False);
    return true;
}

// Types `keys` through XTest. A keysym that no key of the keymap gives (at
// its first or shifted level) is put on a key that gives nothing; such keys
// are noted in `borrowed` and must be given back once the target has read
// the keymap that types them. Every key is found first: when one cannot be
// found or put anywhere, nothing is typed.
bool xTypeKeys(const std::vector<KeyStroke>& keys, std::vector<unsigned char>& borrowed) {
    if (keys.empty()) return true;
    DisplayHandle x;
    if (!x.display) return false;
    int a, b, c, d;
    if (!XTestQueryExtension(x.display, &a, &b, &c, &d)) return false;
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(x.display, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(x.display, KeyCode(minCode), maxCode - minCode + 1, &perCode);
    if (!map) return false;
    const auto symAt = [&](int code, int level) { return map[(code - minCode) * perCode + level]; };
    std::vector<int> spare;
    // Collects the codes with no keysym at any level. They are gathered from the highest down and
    // taken from the back, so the lowest free code is borrowed first.
    for (int code = maxCode; code >= minCode; --code) {
        bool empty = true;
        for (int level = 0; level < perCode && empty; ++level) empty = symAt(code, level) == NoSymbol;
        if (empty) spare.push_back(code);
    }
    struct Press {
        KeyCode code;
        bool shift;
    };
    std::vector<Press> presses;
    std::vector<std::pair<KeyCode, KeySym>> toMap;
    bool found = true;
    for (const KeyStroke& key : keys) {
        std::optional<Press> press;
        // Only the first two levels are searched, because Shift is the only modifier pressed here.
        // "A" is usually found at level 1 of the "a" key and so gets Shift.
        for (int code = minCode; code <= maxCode && !press; ++code)
            for (int level = 0; level < std::min(perCode, 2) && !press; ++level)
                if (symAt(code, level) == KeySym(key.keysym)) press = Press{KeyCode(code), level == 1};
        // A keysym that already has a borrowed key reuses it, so a text with ten "€" takes one
        // spare key, not ten.
        for (const auto& [code, sym] : toMap)
            if (!press && sym == KeySym(key.keysym)) press = Press{code, false};
        if (!press && !spare.empty()) {
            press = Press{KeyCode(spare.back()), false};
            toMap.push_back({press->code, KeySym(key.keysym)});
            spare.pop_back();
        }
        if (!press) {
            found = false;
            break;
        }
        // Shift is held if the level needs it or the stroke asks for it, as a line break does with
        // Return.
        press->shift = press->shift || key.shift;
        presses.push_back(*press);
    }
    XFree(map);
    const KeyCode shift = XKeysymToKeycode(x.display, XK_Shift_L);
    const bool needsShift = std::any_of(presses.begin(), presses.end(), [](const Press& p) { return p.shift; });
    // The last exit before anything changes on the server: up to here no key is remapped or
    // pressed, and borrowed is still empty.
    if (!found || (needsShift && shift == 0)) return false;
    for (auto& [code, sym] : toMap) {
        // The same keysym goes on both levels, so the key gives it with or without Shift.
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(x.display, code, 2, both, 1);
        borrowed.push_back(code);
    }
    // The server must have taken the new mapping before the first key event that relies on it.
    XSync(x.display, False);
    for (const Press& press : presses) {
        if (press.shift) XTestFakeKeyEvent(x.display, shift, True, CurrentTime);
        XTestFakeKeyEvent(x.display, press.code, True, CurrentTime);
        XTestFakeKeyEvent(x.display, press.code, False, CurrentTime);
        if (press.shift) XTestFakeKeyEvent(x.display, shift, False, CurrentTime);
    }
    XSync(x.display, False);
    return true;
}

// Gives borrowed keys back: they give nothing again.
void xReturnKeys(const std::vector<unsigned char>& borrowed) {
    if (borrowed.empty()) return;
    // The key mapping belongs to the server and not to a connection, so a new connection can undo
    // what xTypeKeys changed over one that is closed by now.
    DisplayHandle x;
    if (!x.display) return;
    for (const unsigned char code : borrowed) {
        KeySym nothing[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(x.display, code, 2, nothing, 1);
    }
    XSync(x.display, False);
}

} // namespace

bool keyboardGrabbedElsewhere() {
    DisplayHandle x;
    if (!x.display) return false;
    const int status = XGrabKeyboard(x.display, DefaultRootWindow(x.display), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime);
    // A successful grab means that nobody else held the keyboard. It is released at once, since
    // keeping it would take the keys away from the focused window.
    if (status == GrabSuccess) XUngrabKeyboard(x.display, CurrentTime);
    XSync(x.display, False);
    return status == AlreadyGrabbed || status == GrabFrozen;
}

bool targetMayTakeSecret(const std::optional<WindowClass>& window) {
    // The grab probe comes last and runs only when the first two tests say no, because it takes
    // the keyboard for a moment. A lock state that cannot be told counts as not locked.
    return (window && isPasswordPromptWindow(*window)) || screenLockedNow().value_or(false) ||
           keyboardGrabbedElsewhere();
}

TextInserter::TextInserter(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    focusedWindow = [] { return frontmostWindowClass(); };
    targetIsSecure = targetMayTakeSecret;
    modifiersHeld = [] { return xModifiersHeld(); };
    pressPaste = [](bool terminal) { return xPressPaste(terminal); };
    targetNeedsTyping = [] {
        const std::optional<qint64> pid = frontmostPid();
        // Without a process or a readable program folder the answer is no, and the text is pasted.
        const std::optional<QString> folder = pid ? programFolder(*pid) : std::nullopt;
        return folder && needsTyping(*folder);
    };
    typeKeys = [this](const std::vector<KeyStroke>& keys) {
        std::vector<unsigned char> borrowed;
        const bool typed = xTypeKeys(keys, borrowed);
        // The target reads the changed keymap when it takes the keys: the
        // borrowed keys go back only once it had time to.
        if (!borrowed.empty())
            clock_.callAfter(kKeymapReturnSeconds, this, [borrowed] { xReturnKeys(borrowed); });
        return typed;
    };
    clipboardChangeCount(); // counting starts before the first paste
}

TextInserter::~TextInserter() = default;

// One insertion on its way: what goes on the clipboard and the snapshot to
// put back, with the change count at which that snapshot is still the
// user's clipboard.
struct TextInserter::Paste {
    QString text;
    bool terminal = false;
    bool typing = false;
    std::shared_ptr<ClipboardSnapshot> before;
    quint64 beforeCount = 0;
    std::function<void(InsertOutcome)> done;
    // Set once by insert and not at each poll, so the limit covers the whole wait.
    double waitedSince = 0;
    quint64 generation = 0;
};

void TextInserter::insert(const QString& text, std::shared_ptr<ClipboardSnapshot> before,
                          std::function<void(InsertOutcome)> done) {
    // Advanced before the secure check, so even a refused insertion ends an older one that is
    // still waiting for modifiers.
    const quint64 generation = ++generation_;
    const std::optional<WindowClass> window = focusedWindow ? focusedWindow() : std::nullopt;
    if (targetIsSecure && targetIsSecure(window)) {
        done(InsertOutcome::secure);
        return;
    }
    auto paste = std::make_shared<Paste>();
    paste->terminal = window && isTerminalWindow(*window);
    paste->text = paste->terminal ? terminalText(text) : text;
    paste->typing = targetNeedsTyping && targetNeedsTyping();
    paste->before = paste->typing ? nullptr : std::move(before);
    paste->beforeCount = paste->before ? paste->before->changeCount() : 0;
    // A restore still pending is taken over: the clipboard from before the
    // earlier dictation goes back after this one, unless the user copied
    // something since the earlier paste. Typing leaves the clipboard alone.
    if (pendingRestore_ && !paste->typing) {
        // Suppose the earlier paste left the count at 7. If it is still 7, the clipboard holds
        // that dictation, so the older snapshot replaces the one passed in. At 8 something was
        // copied since, and the passed snapshot stays.
        if (clipboardChangeCount() == restoreAtCount_) {
            paste->before = pendingRestore_;
            paste->beforeCount = restoreAtCount_;
        }
        pendingRestore_.reset();
        // Makes the timer of the earlier restore do nothing when it fires, even if a new restore
        // is pending by then.
        ++restoreGeneration_;
    }
    paste->done = std::move(done);
    paste->waitedSince = clock_.continuousNow();
    paste->generation = generation;
    pasteWhenFree(std::move(paste));
}

void TextInserter::pasteWhenFree(std::shared_ptr<Paste> paste) {
    // A newer insertion has begun, so this one stops before it touches the clipboard or the
    // keyboard.
    if (paste->generation != generation_) return;
    if (modifiersHeld && modifiersHeld()) {
        if (clock_.continuousNow() - paste->waitedSince < kModifierWaitSeconds) {
            // The lambda shares ownership of the record, which keeps it alive between polls. At
            // 0.02 s each, about 50 polls fit into the 1 s limit.
            clock_.callAfter(kModifierPollSeconds, this, [this, paste] { pasteWhenFree(paste); });
            return;
        }
        copySecretToClipboard(paste->text);
        paste->done(InsertOutcome::copied);
        return;
    }
    if (paste->typing) {
        if (typeKeys && typeKeys(keyStrokesFor(strokesFor(paste->text)))) {
            paste->done(InsertOutcome::pasted);
            return;
        }
        // Failed typing has sent no key, so copying the whole text cannot lead to half of it
        // appearing twice.
        copySecretToClipboard(paste->text);
        paste->done(InsertOutcome::copied);
        return;
    }
    // The snapshot is the user's clipboard only while nothing changed it.
    const bool restorable = paste->before && paste->before->formats() && paste->beforeCount == clipboardChangeCount();
    copySecretToClipboard(paste->text);
    // When the keys cannot be pressed, the text stays on the clipboard for the user to paste by
    // hand, so no restore is scheduled.
    if (!pressPaste || !pressPaste(paste->terminal)) {
        paste->done(InsertOutcome::copied);
        return;
    }
    if (restorable) scheduleRestore(std::move(paste->before));
    paste->done(InsertOutcome::pasted);
}

void TextInserter::scheduleRestore(std::shared_ptr<ClipboardSnapshot> before) {
    pendingRestore_ = std::move(before);
    // Read after the dictated text was copied, so a later difference means that something else
    // wrote to the clipboard. With 12 noted here, 12 a second later restores the snapshot and 13
    // leaves the clipboard as it is.
    restoreAtCount_ = clipboardChangeCount();
    const quint64 generation = ++restoreGeneration_;
    clock_.callAfter(kRestoreSeconds, this, [this, generation] {
        if (generation != restoreGeneration_ || !pendingRestore_) return;
        const std::shared_ptr<ClipboardSnapshot> snapshot = std::move(pendingRestore_);
        pendingRestore_.reset();
        // Something copied within the second stays.
        if (clipboardChangeCount() == restoreAtCount_) snapshot->restore();
    });
}

} // namespace brx
