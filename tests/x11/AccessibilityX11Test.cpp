// The focused field read through AT-SPI from widgets of this program on the
// throwaway Xvfb display: Qt answers on the accessibility bus of a session
// bus of the test's own. Runs as CTest's x11-accessibility (dbus-run-session,
// Qt's accessibility always on).
#include "platform/Accessibility.h"

#include "tests/x11/AppWindowsX11.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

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
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        row.focus(field, button)->setFocus();
        // Qt publishes the window on the bus a moment after it shows.
        std::optional<FocusedField> read;
        pumpUntil([&] {
            read = readWhilePumping();
            return read && *read == row.expected;
        }, 8000);
        ASSERT_TRUE(read.has_value()) << "the read never ended";
        EXPECT_EQ(int(read->kind), int(row.expected.kind));
        EXPECT_EQ(read->password, row.expected.password);
    }
}

} // namespace
} // namespace brx
