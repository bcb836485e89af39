#include "platform/TextInsertion.h"

#include "foundation/Clock.h"
#include "platform/Clipboard.h"
#include "platform/FrontmostWindow.h"
#include "platform/ScreenLock.h"

#include <QSet>
#include <QTextBoundaryFinder>

// Xlib after Qt: its macros (None, Bool, KeyPress, ...) break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brx {

namespace {
constexpr qsizetype kStrokeUnits = 20;

bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }
} // namespace

std::vector<Stroke> strokesFor(const QString& text) {
    std::vector<Stroke> strokes;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isLineBreak(text[i])) {
            i += (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            strokes.push_back({Stroke::Kind::lineBreak, {}});
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !isLineBreak(text[end])) ++end;
        // The run [i, end) in chunks that end on grapheme boundaries.
        const QString run = text.sliced(i, end - i);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
        qsizetype chunkStart = 0, lastBoundary = 0;
        for (qsizetype b = graphemes.toNextBoundary(); b != -1; b = graphemes.toNextBoundary()) {
            if (b - chunkStart > kStrokeUnits && lastBoundary > chunkStart) {
                strokes.push_back({Stroke::Kind::text, run.sliced(chunkStart, lastBoundary - chunkStart)});
                chunkStart = lastBoundary;
            }
            lastBoundary = b;
        }
        if (lastBoundary > chunkStart) strokes.push_back({Stroke::Kind::text, run.sliced(chunkStart, lastBoundary - chunkStart)});
        i = end;
    }
    return strokes;
}

QString terminalText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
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
    return prompts.contains(window.instance) || prompts.contains(window.className) ||
           window.instance.startsWith(QLatin1String("pinentry-"));
}

namespace {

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
    if (v == 0) v = 55;
    const KeyCode control = XKeysymToKeycode(x.display, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(x.display, XK_Shift_L);
    if (control == 0 || (terminal && shift == 0)) return false;
    XTestFakeKeyEvent(x.display, control, True, CurrentTime);
    if (terminal) XTestFakeKeyEvent(x.display, shift, True, CurrentTime);
    XTestFakeKeyEvent(x.display, v, True, CurrentTime);
    XTestFakeKeyEvent(x.display, v, False, CurrentTime);
    if (terminal) XTestFakeKeyEvent(x.display, shift, False, CurrentTime);
    XTestFakeKeyEvent(x.display, control, False, CurrentTime);
    XSync(x.display, False);
    return true;
}

} // namespace

bool keyboardGrabbedElsewhere() {
    DisplayHandle x;
    if (!x.display) return false;
    const int status = XGrabKeyboard(x.display, DefaultRootWindow(x.display), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(x.display, CurrentTime);
    XSync(x.display, False);
    return status == AlreadyGrabbed || status == GrabFrozen;
}

bool targetMayTakeSecret(const std::optional<WindowClass>& window) {
    return (window && isPasswordPromptWindow(*window)) || screenLockedNow().value_or(false) ||
           keyboardGrabbedElsewhere();
}

TextInserter::TextInserter(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    focusedWindow = [] { return frontmostWindowClass(); };
    targetIsSecure = targetMayTakeSecret;
    modifiersHeld = [] { return xModifiersHeld(); };
    pressPaste = [](bool terminal) { return xPressPaste(terminal); };
    clipboardChangeCount(); // counting starts before the first paste
}

TextInserter::~TextInserter() = default;

// One insertion on its way: what goes on the clipboard and the snapshot to
// put back, with the change count at which that snapshot is still the
// user's clipboard.
struct TextInserter::Paste {
    QString text;
    bool terminal = false;
    std::shared_ptr<ClipboardSnapshot> before;
    quint64 beforeCount = 0;
    std::function<void(InsertOutcome)> done;
    double waitedSince = 0;
    quint64 generation = 0;
};

void TextInserter::insert(const QString& text, std::shared_ptr<ClipboardSnapshot> before,
                          std::function<void(InsertOutcome)> done) {
    const quint64 generation = ++generation_;
    const std::optional<WindowClass> window = focusedWindow ? focusedWindow() : std::nullopt;
    if (targetIsSecure && targetIsSecure(window)) {
        done(InsertOutcome::secure);
        return;
    }
    auto paste = std::make_shared<Paste>();
    paste->terminal = window && isTerminalWindow(*window);
    paste->text = paste->terminal ? terminalText(text) : text;
    paste->before = std::move(before);
    paste->beforeCount = paste->before ? paste->before->changeCount() : 0;
    // A restore still pending is taken over: the clipboard from before the
    // earlier dictation goes back after this one, unless the user copied
    // something since the earlier paste.
    if (pendingRestore_) {
        if (clipboardChangeCount() == restoreAtCount_) {
            paste->before = pendingRestore_;
            paste->beforeCount = restoreAtCount_;
        }
        pendingRestore_.reset();
        ++restoreGeneration_;
    }
    paste->done = std::move(done);
    paste->waitedSince = clock_.continuousNow();
    paste->generation = generation;
    pasteWhenFree(std::move(paste));
}

void TextInserter::pasteWhenFree(std::shared_ptr<Paste> paste) {
    if (paste->generation != generation_) return;
    if (modifiersHeld && modifiersHeld()) {
        if (clock_.continuousNow() - paste->waitedSince < kModifierWaitSeconds) {
            clock_.callAfter(kModifierPollSeconds, this, [this, paste] { pasteWhenFree(paste); });
            return;
        }
        copySecretToClipboard(paste->text);
        paste->done(InsertOutcome::copied);
        return;
    }
    // The snapshot is the user's clipboard only while nothing changed it.
    const bool restorable = paste->before && paste->before->formats() && paste->beforeCount == clipboardChangeCount();
    copySecretToClipboard(paste->text);
    if (!pressPaste || !pressPaste(paste->terminal)) {
        paste->done(InsertOutcome::copied);
        return;
    }
    if (restorable) scheduleRestore(std::move(paste->before));
    paste->done(InsertOutcome::pasted);
}

void TextInserter::scheduleRestore(std::shared_ptr<ClipboardSnapshot> before) {
    pendingRestore_ = std::move(before);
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
