// The focused field read through AT-SPI from widgets of this program on the
// throwaway Xvfb display: Qt answers on the accessibility bus of a session
// bus of the test's own. Runs as CTest's x11-accessibility (dbus-run-session,
// Qt's accessibility always on).
#include "platform/Accessibility.h"

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "speech/DictationFixes.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "tests/x11/AppWindowsX11.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::pumpUntil;

// Reads the focus on a worker while the main thread answers for the widgets.
std::optional<FocusedField> readWhilePumping() {
    std::future<FocusedField> reading = std::async(std::launch::async, readFocusedField);
    if (!pumpUntil([&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000))
        return std::nullopt;
    return reading.get();
}

// Reads this process's focused text on a worker, as readWhilePumping does.
std::optional<std::optional<FocusedText>> readTextWhilePumping(qint64 pid, qsizetype maxUnits) {
    std::future<std::optional<FocusedText>> reading =
        std::async(std::launch::async, [=] { return readFocusedText(pid, maxUnits); });
    if (!pumpUntil([&] { return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000))
        return std::nullopt;
    return reading.get();
}

// Shows `window` at `size` and waits until it is the active window.
bool showActive(QWidget& window, QSize size) {
    window.resize(size);
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

class AccessibilityX11 : public test::AppWindowsX11 {
  protected:
    void SetUp() override {
        AppWindowsX11::SetUp();
        if (IsSkipped()) return;
        if (qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != QLatin1String("1")) {
            GTEST_SKIP() << "runs as x11-accessibility, with Qt's accessibility on";
        }
    }
};

TEST_F(AccessibilityX11, TheFocusedWidgetGivesItsKind) {
    struct Row {
        const char* name;
        std::function<QWidget*(QLineEdit& field, QPushButton& button)> focus;
        FocusedField expected;
    };
    const std::vector<Row> rows = {
        {"a text field", [](QLineEdit& f, QPushButton&) { return &f; }, {FocusKind::textBox, false}},
        {"a password field",
         [](QLineEdit& f, QPushButton&) {
             f.setEchoMode(QLineEdit::Password);
             return &f;
         },
         {FocusKind::textBox, true}},
        {"a button", [](QLineEdit&, QPushButton& b) { return &b; }, {FocusKind::noTextBox, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        QLineEdit field(&window);
        QPushButton button(QStringLiteral("Go"), &window);
        button.move(0, 50);
        ASSERT_TRUE(showActive(window, {300, 100}));
        row.focus(field, button)->setFocus();
        // Qt publishes the window on the bus a moment after it shows.
        std::optional<FocusedField> read;
        EXPECT_TRUE(pumpUntil(
            [&] {
                read = readWhilePumping();
                return read && *read == row.expected;
            },
            8000))
            << "the focused field was never read as expected";
        ASSERT_TRUE(read.has_value()) << "the read never ended";
        EXPECT_EQ(int(read->kind), int(row.expected.kind));
        EXPECT_EQ(read->password, row.expected.password);
    }
}

TEST_F(AccessibilityX11, TheFocusedFieldOfAProcessGivesItsTextAndCaret) {
    const qint64 pid = QCoreApplication::applicationPid();
    // A character outside the Basic Multilingual Plane before the caret:
    // one character on the bus, two UTF-16 units here.
    const QString text = QStringLiteral("say ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" hello world");
    const qsizetype afterHello = text.indexOf(QStringLiteral(" world"));
    QWidget window;
    QLineEdit field(text, &window);
    QLineEdit other(QStringLiteral("other"), &window);
    other.move(0, 50);
    ASSERT_TRUE(showActive(window, {300, 100}));
    field.setFocus();

    struct Row {
        const char* name;
        std::function<void()> act;
        qsizetype selectionEnd;
    };
    const std::vector<Row> rows = {
        {"the caret after a word", [&] { field.setCursorPosition(afterHello); }, afterHello},
        {"a word selected", [&] { field.setSelection(afterHello - 5, 5); }, afterHello},
        {"the caret at the end", [&] { field.end(false); }, text.size()},
    };
    std::optional<quint64> element;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        // Qt publishes the window on the bus a moment after it shows.
        std::optional<FocusedText> read;
        EXPECT_TRUE(pumpUntil(
            [&] {
                const auto done = readTextWhilePumping(pid, 50000);
                if (done) read = *done;
                return read && read->text == text && read->selectionEnd == row.selectionEnd;
            },
            8000))
            << "the field's text and caret were never read";
        ASSERT_TRUE(read.has_value()) << "the field was never read";
        EXPECT_EQ(read->text, text);
        EXPECT_EQ(read->selectionEnd, row.selectionEnd);
        if (element) {
            EXPECT_EQ(read->element, *element) << "the same field is the same element";
        }
        element = read->element;
    }

    // A text over the cap is not read; the element still is.
    const auto capped = readTextWhilePumping(pid, 5);
    ASSERT_TRUE(capped.has_value() && capped->has_value());
    EXPECT_EQ((*capped)->text, std::nullopt);
    EXPECT_EQ((*capped)->element, *element);

    // Another field is another element.
    other.setFocus();
    std::optional<FocusedText> read;
    EXPECT_TRUE(pumpUntil(
        [&] {
            const auto done = readTextWhilePumping(pid, 50000);
            if (done) read = *done;
            return read && read->text == QStringLiteral("other");
        },
        8000))
        << "the other field was never read";
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, QStringLiteral("other"));
    EXPECT_NE(read->element, *element);

    // A process that is not on the bus has nothing focused.
    const auto elsewhere = readTextWhilePumping(pid + 100000, 50000);
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_FALSE(elsewhere->has_value());
}

// Passes the learner's reads through, counting those that read a text.
struct CountingReader final : speech::FocusedFieldReader {
    std::unique_ptr<speech::FocusedFieldReader> inner;
    int texts = 0;
    QCoro::Task<std::optional<speech::FieldRead>> readFocused(qint64 pid) override {
        std::optional<speech::FieldRead> read = co_await inner->readFocused(pid);
        if (read && read->text) ++texts;
        co_return read;
    }
};

// Words put into a field of an application in front, then one misheard word
// typed over with the keyboard: the process's learner reads the field over
// the bus and offers the correction.
TEST_F(AccessibilityX11, AWordTypedOverInTheFieldIsOfferedAsAFix) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    QWidget window;
    QLineEdit field(&window);
    ASSERT_TRUE(showActive(window, {300, 60}));
    field.setFocus();
    // No window manager here: the test names the window in front, whose
    // _NET_WM_PID Qt sets.
    const Window front = Window(window.winId());
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&front), 1);
    XSync(display, False);

    const QString typed = QStringLiteral("see you tommorow then");
    field.insert(typed);
    speech::DictationFixes& fixes = speech::DictationFixes::shared();
    ASSERT_TRUE(fixes.reader);
    auto counting = std::make_unique<CountingReader>();
    CountingReader& reads = *counting;
    counting->inner = std::move(fixes.reader);
    fixes.reader = std::move(counting);
    fixes.watch(typed, model);
    ASSERT_TRUE(fixes.isFollowing());
    // The first text read holds the words just put there: it is followed.
    ASSERT_TRUE(pumpUntil([&] { return reads.texts > 0; }, 8000)) << "the field was never read";
    ASSERT_TRUE(fixes.isFollowing()) << "the field was not followed";

    // The caret goes back over " then", the word is erased and typed anew.
    press(XK_End, true);
    press(XK_End, false);
    for (int i = 0; i < 5; ++i) {
        press(XK_Left, true);
        press(XK_Left, false);
    }
    for (int i = 0; i < 8; ++i) {
        press(XK_BackSpace, true);
        press(XK_BackSpace, false);
    }
    for (const char letter : std::string("tomorrow")) {
        press(XStringToKeysym(std::string(1, letter).c_str()), true);
        press(XStringToKeysym(std::string(1, letter).c_str()), false);
    }
    ASSERT_TRUE(pumpUntil([&] { return field.text() == QStringLiteral("see you tomorrow then"); }, 3000))
        << field.text().toStdString();

    ASSERT_TRUE(pumpUntil([&] { return fixes.offered().has_value(); }, 8000)) << "no fix was offered";
    EXPECT_EQ(fixes.offered()->heard, QStringLiteral("tommorow"));
    EXPECT_EQ(fixes.offered()->write, QStringLiteral("tomorrow"));
    const auto& words = coreState(model).prefs().dictationWords;
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const DictationWord& w) {
        return w.heard == QStringLiteral("tommorow") && w.write == QStringLiteral("tomorrow");
    }));
    fixes.undo();
    EXPECT_FALSE(fixes.offered().has_value());
    // Another application in front (here: none) ends the following. The
    // counting reader stays: a read may still be under way.
    XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    XSync(display, False);
    EXPECT_TRUE(pumpUntil([&] { return !fixes.isFollowing(); }, 3000));
}

} // namespace
} // namespace brx
