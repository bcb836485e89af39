/*
 * Checks how dictated text reaches another window: cut into strokes and key symbols for typing, or
 * put on the clipboard, pasted and followed by a restore of what was there. The first tests call
 * the plain functions with tables of input and result. The fixture tests run a whole insertion
 * with its seams replaced by fields, and move a fake clock to reach the wait for modifiers and the
 * restore. They share the clipboard of the process, so a test that checks it afterwards first
 * copies a known text.
 */
#include "platform/TextInsertion.h"

#include "platform/Clipboard.h"
#include "platform/FrontmostWindow.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

namespace brx {
namespace {

Stroke text(const char* t) { return {Stroke::Kind::text, QString::fromUtf8(t)}; }
const Stroke lineBreak{Stroke::Kind::lineBreak, {}};

TEST(TextStrokes, SplitAtLineBreaksAndIntoWholeCharacterChunks) {
    // Four emoji of two units each and three joiners of one unit make the 11.
    const QString family = QString::fromUtf8("👨‍👩‍👧‍👦"); // 11 UTF-16 units, one character
    ASSERT_EQ(family.size(), 11);
    struct Case {
        const char* name;
        QString in;
        std::vector<Stroke> out;
    };
    // A chunk holds at most 20 UTF-16 units, so 45 letters give 20, 20 and 5. Fifteen letters and
    // the 11 units of the family would make 26, so the chunk ends early at 15 and the family goes
    // whole into the next. Breaks next to each other give one stroke each, with no empty text
    // between them.
    const Case cases[] = {
        {"CR LF is one break", QStringLiteral("ab\r\ncd"), {text("ab"), lineBreak, text("cd")}},
        {"two line feeds alone", QStringLiteral("\n\n"), {lineBreak, lineBreak}},
        {"a lone CR", QStringLiteral("a\rb"), {text("a"), lineBreak, text("b")}},
        {"the other breaks: VT, FF, NEL, line and paragraph separators",
         QString::fromUtf16(u"a\u000Bb\u000C\u0085c\u2028\u2029"),
         {text("a"), lineBreak, text("b"), lineBreak, lineBreak, text("c"), lineBreak, lineBreak}},
        {"45 letters", QString(45, u'x'), {text(std::string(20, 'x').c_str()), text(std::string(20, 'x').c_str()),
                                           text("xxxxx")}},
        {"an emoji is never split",
         QString(15, u'a') + family,
         {{Stroke::Kind::text, QString(15, u'a')}, {Stroke::Kind::text, family}}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(strokesFor(c.in), c.out) << c.name;
}

TEST(TextStrokes, TerminalsGetLineBreaksAsSpaces) {
    EXPECT_EQ(terminalText(QStringLiteral("ls\npwd")), QStringLiteral("ls pwd"));
    // CR LF becomes one space, while two line feeds become two. A line break left in would make
    // the terminal run the line before the user has seen it.
    EXPECT_EQ(terminalText(QStringLiteral("a\r\nb\rc\n\nd")), QStringLiteral("a b c  d"));
}

TEST(TextStrokes, KeysTypeEachScalarAndShiftReturnForABreak) {
    struct Case {
        const char* name;
        QString in;
        std::vector<KeyStroke> out;
    };
    // Keysyms follow X11: Latin-1 characters use their own code, and others add 0x1000000 to the
    // scalar, so U+2192 gives 0x1002192. 0xff0d is Return and 0xff09 is Tab. The flag is Shift,
    // set for a break because a bare Return sends the message in many applications.
    const Case cases[] = {
        {"ASCII and a break", QStringLiteral("Hi 1\nx"),
         {{'H', false}, {'i', false}, {' ', false}, {'1', false}, {0xff0d, true}, {'x', false}}},
        {"Latin-1 by its own keysym", QString::fromUtf16(u"\u00E9\u00A0"), {{0xe9, false}, {0xa0, false}}},
        {"others by their Unicode keysym", QString::fromUtf16(u"\u2192\U0001F600"),
         {{0x1002192, false}, {0x101F600, false}}},
        {"a tab is Tab; other controls are not typed", QString::fromUtf16(u"a\tb\u0001\u007F\u0090"),
         {{'a', false}, {0xff09, false}, {'b', false}}},
        {"a family emoji, scalar by scalar", QString::fromUtf16(u"\U0001F468\u200D\U0001F466"),
         {{0x101F468, false}, {0x100200D, false}, {0x101F466, false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(keyStrokesFor(strokesFor(c.in)), c.out) << c.name;
}

TEST(TextStrokes, OnlyAnEmbeddedEngine155Or156IsTypedInto) {
    struct Case {
        const char* name;
        const char* folder; // made inside the program's folder; none: nothing
        bool typed;
    };
    // A folder name counts when it has four number pieces after empty ones are dropped and the
    // first is 155 or 156. "156..0.1.2" therefore still passes, while "156.0.7000" is one piece
    // short.
    const Case cases[] = {
        {"156 with four pieces", "156.0.7000.10", true},
        {"155 in the Versions folder", "Versions/155.0.1.2", true},
        {"empty pieces dropped", "Versions/156..0.1.2", true},
        {"three pieces", "156.0.7000", false},
        {"157", "Versions/157.0.1.2", false},
        {"not a number", "v156.0.1.2", false},
        {"nothing there", nullptr, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a match made for an earlier case cannot answer for a
        // later one.
        QTemporaryDir program;
        if (c.folder) {
            ASSERT_TRUE(QDir(program.path()).mkpath(QString::fromLatin1(c.folder)));
        }
        EXPECT_EQ(needsTyping(program.path()), c.typed) << c.name;
    }
    EXPECT_FALSE(needsTyping(QStringLiteral("/nonexistent/program")));
    // The result has its symbolic links resolved, so the expected side needs canonicalPath too.
    EXPECT_EQ(programFolder(QCoreApplication::applicationPid()),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    // No program has process id 0, and the answer is empty rather than a guessed folder.
    EXPECT_EQ(programFolder(0), std::nullopt);
}

// The insertion's order and timing through its seams, on the fake clock;
// the clipboard is this process's own.
class Inserting : public ::testing::Test {
  protected:
    // Each seam reads its field when called, so a test can change the window, the modifiers or the
    // typing between two steps of the clock.
    Inserting() {
        inserter.focusedWindow = [this] { return window; };
        inserter.targetIsSecure = [this](const std::optional<WindowClass>&) { return secure; };
        inserter.modifiersHeld = [this] { return held; };
        // Records the clipboard at the moment of the key press, which shows that the words were
        // already there when the application was told to paste.
        inserter.pressPaste = [this](bool terminal) {
            pastes.push_back({clipboardText(), terminal});
            return true;
        };
        inserter.targetNeedsTyping = [this] { return typing; };
        inserter.typeKeys = [this](const std::vector<KeyStroke>& keys) {
            typed.push_back(keys);
            return typingWorks;
        };
    }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }
    static void copy(const QString& t) { QGuiApplication::clipboard()->setText(t, QClipboard::Clipboard); }
    // A snapshot of the clipboard as it is now.
    static std::shared_ptr<ClipboardSnapshot> snapshot() {
        // The change count ties the snapshot to this state of the clipboard: a later copy raises
        // the count and makes the snapshot stale.
        return ClipboardSnapshot::of({{"UTF8_STRING", clipboardText().toUtf8()}}, clipboardChangeCount());
    }
    // For insertions that finish before the call returns. The callback writes to a local of this
    // function, so one that has to wait for modifiers must go through insertLater. An empty result
    // means nothing was reported yet.
    std::optional<InsertOutcome> insert(const QString& t, std::shared_ptr<ClipboardSnapshot> before) {
        std::optional<InsertOutcome> outcome;
        inserter.insert(t, std::move(before), [&outcome](InsertOutcome o) { outcome = o; });
        return outcome;
    }
    // The outcome goes to the fixture, which is still there when the callback comes during a later
    // clock.advance.
    void insertLater(const QString& t, std::shared_ptr<ClipboardSnapshot> before) {
        inserter.insert(t, std::move(before), [this](InsertOutcome o) { outcome = o; });
    }

    // Declared before the inserter, which is built on it and must be destroyed first.
    test::FakeClock clock;
    TextInserter inserter{clock};
    std::optional<WindowClass> window = WindowClass{QStringLiteral("gedit"), QStringLiteral("Gedit")};
    bool secure = false;
    bool held = false;
    bool typing = false;
    bool typingWorks = true;
    std::vector<std::vector<KeyStroke>> typed;
    std::vector<std::pair<QString, bool>> pastes;
    std::optional<InsertOutcome> outcome;
};

TEST_F(Inserting, PastesAndPutsTheClipboardBackASecondLater) {
    copy(QStringLiteral("mine"));
    const auto before = snapshot();
    EXPECT_EQ(insert(QStringLiteral("hello\nworld"), before), InsertOutcome::pasted);
    EXPECT_EQ(pastes, (std::vector<std::pair<QString, bool>>{{QStringLiteral("hello\nworld"), false}}));
    const QMimeData* marked = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->data(QString::fromLatin1(kPasswordManagerHint)), QByteArray(kPasswordManagerSecret));
    // The restore is due at 1.0: at 0.9 the words are still there for a slow application to read,
    // and at 1.1 the old text is back.
    clock.advance(0.9);
    EXPECT_EQ(clipboardText(), QStringLiteral("hello\nworld"));
    clock.advance(0.2);
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));
}

TEST_F(Inserting, KeepsWhatTheUserCopiedAndWhatChangedMeanwhile) {
    copy(QStringLiteral("mine"));
    EXPECT_EQ(insert(QStringLiteral("dictated"), snapshot()), InsertOutcome::pasted);
    clock.advance(0.5);
    // Copied at 0.5, before the restore due at 1.0. The clock then goes to 1.5, so the restore has
    // had its turn and must have left the newer copy alone.
    copy(QStringLiteral("copied within the second"));
    clock.advance(1);
    EXPECT_EQ(clipboardText(), QStringLiteral("copied within the second"));

    // A snapshot taken before the clipboard changed is not put back.
    const auto stale = snapshot();
    copy(QStringLiteral("newer"));
    EXPECT_EQ(insert(QStringLiteral("dictated"), stale), InsertOutcome::pasted);
    clock.advance(2);
    EXPECT_EQ(clipboardText(), QStringLiteral("dictated"));

    // Nor one still being read: the words stay on the clipboard.
    copy(QStringLiteral("mine"));
    EXPECT_EQ(insert(QStringLiteral("unread"), ClipboardSnapshot::take()), InsertOutcome::pasted);
    clock.advance(2);
    EXPECT_EQ(clipboardText(), QStringLiteral("unread"));
}

TEST_F(Inserting, TwoPastesWithinASecondPutBackTheClipboardFromBeforeTheFirst) {
    copy(QStringLiteral("mine"));
    EXPECT_EQ(insert(QStringLiteral("first"), snapshot()), InsertOutcome::pasted);
    clock.advance(0.5);
    // This snapshot holds "first", the inserter's own text. Put back as it is, it would cost the
    // user "mine", so the second paste takes over the snapshot of the first.
    EXPECT_EQ(insert(QStringLiteral("second"), snapshot()), InsertOutcome::pasted);
    // The first paste set its restore for 1.0 and the second moves it to 1.5. At 1.1 "second" must
    // still be there, and at 1.6 "mine" is back.
    clock.advance(0.6); // the first restore's second has passed: it was taken over
    EXPECT_EQ(clipboardText(), QStringLiteral("second"));
    clock.advance(0.5);
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));
}

TEST_F(Inserting, TerminalsGetTheirPasteAndNoLineBreaks) {
    window = WindowClass{QStringLiteral("xterm"), QStringLiteral("XTerm")};
    // A null snapshot is allowed: there is then nothing to put back.
    EXPECT_EQ(insert(QStringLiteral("ls\npwd"), nullptr), InsertOutcome::pasted);
    EXPECT_EQ(pastes, (std::vector<std::pair<QString, bool>>{{QStringLiteral("ls pwd"), true}}));
}

TEST_F(Inserting, WaitsForHeldModifiersThenCopiesOnly) {
    copy(QStringLiteral("mine"));
    held = true;
    insertLater(QStringLiteral("later"), snapshot());
    // Pasting with a modifier down would turn the paste keys into another shortcut, so nothing is
    // pressed and no outcome is reported yet.
    clock.advance(0.5);
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(pastes.empty());
    held = false;
    // One short step after the release is enough, so the modifiers are looked at again at least
    // this often.
    clock.advance(0.05);
    EXPECT_EQ(outcome, InsertOutcome::pasted);
    ASSERT_EQ(pastes.size(), 1u);

    outcome.reset();
    held = true;
    insertLater(QStringLiteral("never pasted"), snapshot());
    // The wait has an end between 0.5 and 1.1 seconds. After it the words stay on the clipboard
    // for the user to paste, and no key is pressed.
    clock.advance(1.1);
    EXPECT_EQ(outcome, InsertOutcome::copied);
    EXPECT_EQ(pastes.size(), 1u);
    EXPECT_EQ(clipboardText(), QStringLiteral("never pasted"));
}

TEST_F(Inserting, AnApplicationThatNeedsTypingIsTypedIntoAndTheClipboardLeftAlone) {
    copy(QStringLiteral("mine"));
    // A paste's restore is pending: typing neither takes it over nor ends it.
    EXPECT_EQ(insert(QStringLiteral("pasted"), snapshot()), InsertOutcome::pasted);
    typing = true;
    held = true;
    insertLater(QStringLiteral("ok\n"), snapshot());
    clock.advance(0.5);
    EXPECT_TRUE(typed.empty()) << "typed while a modifier was held";
    held = false;
    clock.advance(0.05);
    EXPECT_EQ(outcome, InsertOutcome::pasted);
    // The whole text arrives in one call, with its break as Shift and Return. The outcome is
    // "pasted" for typed words too.
    EXPECT_EQ(typed, (std::vector<std::vector<KeyStroke>>{{{'o', false}, {'k', false}, {0xff0d, true}}}));
    EXPECT_EQ(pastes.size(), 1u);
    // The clock is now at 1.55, past the restore that the paste set for 1.0. "mine" comes back
    // only if typing left both the clipboard and that restore alone.
    clock.advance(1);
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));

    // Keys that cannot be typed: the words are only copied.
    typingWorks = false;
    EXPECT_EQ(insert(QStringLiteral("not typed"), snapshot()), InsertOutcome::copied);
    EXPECT_EQ(clipboardText(), QStringLiteral("not typed"));
    EXPECT_EQ(pastes.size(), 1u);
}

TEST_F(Inserting, RefusesASecureTargetBeforeTouchingAnything) {
    copy(QStringLiteral("mine"));
    secure = true;
    // The refusal has to come before the clipboard is written, or the words would be left where
    // other programs can read them.
    EXPECT_EQ(insert(QStringLiteral("hunter2"), snapshot()), InsertOutcome::secure);
    EXPECT_TRUE(pastes.empty());
    EXPECT_EQ(clipboardText(), QStringLiteral("mine"));
}

TEST(PasswordPrompts, AreKnownByTheirClass) {
    // The instance name alone is enough, as pinentry-curses with an empty class shows. A window
    // with neither name is not taken for a prompt.
    const std::pair<WindowClass, bool> cases[] = {
        {{"pinentry-gtk-2", "Pinentry-gtk-2"}, true}, {{"pinentry-curses", ""}, true},
        {{"gcr-prompter", "Gcr-prompter"}, true},     {{"ssh-askpass", "Ssh-askpass"}, true},
        {{"gedit", "Gedit"}, false},                  {{"", ""}, false},
    };
    for (const auto& [window, expected] : cases)
        EXPECT_EQ(isPasswordPromptWindow(window), expected) << window.instance.toStdString();
}

} // namespace
} // namespace brx
