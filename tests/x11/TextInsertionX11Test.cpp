// Text insertion against a real X server: the paste keys go through XTest to
// a field of a window on the throwaway Xvfb display, and the clipboard is
// read on a connection of its own. Runs as CTest's x11-windows, where Qt
// draws on that display.
#include "platform/TextInsertion.h"

#include "foundation/Clock.h"
#include "platform/Clipboard.h"
#include "platform/FrontmostWindow.h"
#include "tests/x11/AppWindowsX11.h"

#include <QApplication>
#include <algorithm>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QtGui/QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace brx {
namespace {

using test::pumpUntil;

class TextInsertionX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped()) return;
        field.emplace();
        focusField(*field);
    }
    void TearDown() override {
        field.reset();
        AppWindowsX11::TearDown();
    }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }
    // The user's clipboard, read as a dictation reads it when it begins.
    std::shared_ptr<ClipboardSnapshot> snapshotOf(const QString& text) {
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
        auto snapshot = ClipboardSnapshot::take();
        EXPECT_TRUE(pumpUntil([&] { return snapshot->formats().has_value(); })) << "the clipboard was not read";
        return snapshot;
    }
    std::optional<InsertOutcome> insert(const QString& text, std::shared_ptr<ClipboardSnapshot> before) {
        std::optional<InsertOutcome> outcome;
        inserter.insert(text, std::move(before), [&](InsertOutcome o) { outcome = o; });
        EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }))
            << "the insertion never reported its outcome";
        return outcome;
    }

    std::optional<QLineEdit> field;
    TextInserter inserter{Clock::system()};
};

TEST_F(TextInsertionX11, PastesIntoTheFocusedFieldAndGivesTheClipboardBack) {
    const auto before = snapshotOf(QStringLiteral("the user's own"));
    ASSERT_TRUE(before->formats());
    EXPECT_EQ(insert(QStringLiteral("dictated words"), before), InsertOutcome::pasted);
    EXPECT_TRUE(pumpUntil([&] { return field->text() == QLatin1String("dictated words"); })) << field->text().toStdString();
    EXPECT_TRUE(pumpUntil([] { return clipboardText() == QLatin1String("the user's own"); }, 2500));
}

TEST_F(TextInsertionX11, KeepsACopyMadeWithinTheSecond) {
    const auto before = snapshotOf(QStringLiteral("old"));
    EXPECT_EQ(insert(QStringLiteral("typed"), before), InsertOutcome::pasted);
    ASSERT_TRUE(pumpUntil([&] { return field->text() == QLatin1String("typed"); }));
    QTest::qWait(300);
    QGuiApplication::clipboard()->setText(QStringLiteral("copied meanwhile"), QClipboard::Clipboard);
    QTest::qWait(1500);
    EXPECT_EQ(clipboardText(), QStringLiteral("copied meanwhile"));
}

TEST_F(TextInsertionX11, AHeldShiftDelaysThePasteUntilItGoesUp) {
    press(XK_Shift_L, true);
    std::optional<InsertOutcome> outcome;
    inserter.insert(QStringLiteral("after shift"), nullptr, [&](InsertOutcome o) { outcome = o; });
    QTest::qWait(400);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(field->text(), QString());
    press(XK_Shift_L, false);
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, InsertOutcome::pasted);
    EXPECT_TRUE(pumpUntil([&] { return field->text() == QLatin1String("after shift"); })) << field->text().toStdString();
}

TEST_F(TextInsertionX11, NothingGoesWhereAnotherClientHoldsTheKeyboard) {
    // A password prompt or a screen locker holds the keyboard this way.
    Display* prompt = XOpenDisplay(nullptr);
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(XGrabKeyboard(prompt, DefaultRootWindow(prompt), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
    XSync(prompt, False);
    QGuiApplication::clipboard()->setText(QStringLiteral("mine"), QClipboard::Clipboard);
    EXPECT_EQ(insert(QStringLiteral("secret words"), nullptr), InsertOutcome::secure);
    QTest::qWait(200);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));
    XCloseDisplay(prompt);
    EXPECT_FALSE(keyboardGrabbedElsewhere());
}

// An xterm running bash, with the keyboard's focus (no window manager
// here). The shell notes each prompt it shows and each line it runs in
// files of the test.
class TerminalX11 {
  public:
    TerminalX11(Display* display, const QString& home)
        : prompts(home + QStringLiteral("/prompts")), history(home + QStringLiteral("/history")), display_(display) {}
    ~TerminalX11() {
        terminal_.kill();
        terminal_.waitForFinished();
    }
    static QList<QByteArray> lines(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().split('\n') : QList<QByteArray>();
    }
    // Starts it and waits for its first prompt; an empty text, else why not.
    QString start() {
        const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
        if (xterm.isEmpty()) return QStringLiteral("xterm is missing (scripts/install-deps installs it)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HISTFILE"), history);
        env.insert(QStringLiteral("PROMPT_COMMAND"), QStringLiteral("history -a; echo prompt >> ") + prompts);
        terminal_.setProcessEnvironment(env);
        // xterm's paste of the clipboard on Ctrl+Shift+V, as the other
        // terminals have it.
        terminal_.start(xterm, {QStringLiteral("-geometry"), QStringLiteral("80x5+0+100"), QStringLiteral("-xrm"),
                                QStringLiteral("XTerm*VT100.translations: #override Ctrl Shift <Key>V: "
                                               "insert-selection(CLIPBOARD)"),
                                QStringLiteral("-e"), QStringLiteral("bash"), QStringLiteral("--norc"),
                                QStringLiteral("-i")});
        if (!terminal_.waitForStarted()) return QStringLiteral("xterm did not start");
        if (!pumpUntil([&] { return lines(prompts).size() == 1; }, 10000)) return QStringLiteral("the shell showed no prompt");
        Window window = 0;
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(display_, root, &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count && !window; ++i) {
            XClassHint hint{};
            if (XGetClassHint(display_, children[i], &hint)) {
                if (qstrcmp(hint.res_class, "XTerm") == 0) window = children[i];
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
        }
        XFree(children);
        if (!window) return QStringLiteral("no xterm window");
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        return {};
    }
    const QString prompts;
    const QString history;

  private:
    Display* display_;
    QProcess terminal_;
};

// Dictated "ls new line pwd" into a terminal: one line, not run.
TEST_F(TextInsertionX11, ATerminalGetsOneLineThatDoesNotRun) {
    TerminalX11 terminal(display, home());
    const QString why = terminal.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    inserter.focusedWindow = [] { return WindowClass{QStringLiteral("xterm"), QStringLiteral("XTerm")}; };

    EXPECT_EQ(insert(QStringLiteral("ls\npwd"), nullptr), InsertOutcome::pasted);
    QTest::qWait(1000);
    EXPECT_EQ(TerminalX11::lines(terminal.prompts).size(), 1) << "a line ran";
    // Return runs what the paste left: one line.
    press(XK_Return, true);
    press(XK_Return, false);
    // Under load the shell may take seconds to draw its next prompt.
    EXPECT_TRUE(pumpUntil([&] { return TerminalX11::lines(terminal.prompts).size() == 2; }, 15000));
    EXPECT_EQ(TerminalX11::lines(terminal.history), QList<QByteArray>{"ls pwd"});
}

// An application that drops pastes is typed into, key by key: a character
// that no key of the keymap gives goes on a borrowed key, which gives
// nothing again afterwards; the clipboard stays the user's.
TEST_F(TextInsertionX11, TypesIntoAnApplicationThatDropsPastesAndLeavesTheClipboard) {
    inserter.targetNeedsTyping = [] { return true; };
    QGuiApplication::clipboard()->setText(QStringLiteral("mine"), QClipboard::Clipboard);
    const QString words = QString::fromUtf16(u"Typed W\u00F6rds \u2192 #1!");
    EXPECT_EQ(insert(words, nullptr), InsertOutcome::pasted);
    EXPECT_TRUE(pumpUntil([&] { return field->text() == words; })) << field->text().toStdString();
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));
    // The server's keymap now, not this connection's copy of it.
    const auto keymapGives = [this](KeySym sym) {
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(display, &low, &high);
        KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perCode);
        const bool gives = std::find(map, map + (high - low + 1) * perCode, sym) != map + (high - low + 1) * perCode;
        XFree(map);
        return gives;
    };
    EXPECT_TRUE(pumpUntil([&] { return !keymapGives(0x1002192); }, 2500)) << "the borrowed key stayed";

    // A terminal typed into gets its line, and Return runs it.
    TerminalX11 terminal(display, home());
    const QString why = terminal.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(insert(QStringLiteral("echo Typed: A+b_c"), nullptr), InsertOutcome::pasted);
    press(XK_Return, true);
    press(XK_Return, false);
    EXPECT_TRUE(pumpUntil([&] { return TerminalX11::lines(terminal.prompts).size() == 2; }, 15000));
    EXPECT_EQ(TerminalX11::lines(terminal.history), QList<QByteArray>{"echo Typed: A+b_c"});
}

} // namespace
} // namespace brx
