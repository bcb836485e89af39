// The note-taker panel on a real X server, over a recorder fed by fake
// capture sides and a fake engine: it shows when the recording begins, at
// the top right on every desktop, with the running time and the live lines;
// Stop shows the write-up's progress, and "ready" opens the meeting's page.
// Runs only on the throwaway Xvfb display that tests/run-with-xvfb.sh starts.
#include "capture/NoteTakerWidget.h"

#include "foundation/LocalCipher.h"
#include "meetings/MeetingRecorder.h"
#include "platform/X11FloatingPanel.h"
#include "tests/support/Async.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/TempHome.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace brx::note_taker_x11_test {
namespace {

using capture::NoteTakerWidget;
using meetings::AudioSide;
using meetings::MeetingRecorder;
using meetings::SideSamples;
using meetings::SpeechFailure;
using C = MeetingRecorder::State::Case;

struct FakeSide final : AudioSide {
    explicit FakeSide(SideSamples s) : samples(std::move(s)) {}
    void stop() override {}
    SideSamples samples;
};

// Speech (a tone) of `loudness`, then the pause that lets the live track
// take it.
std::vector<float> spoken(float loudness) {
    std::vector<float> out(16000 + 19200, 0.0f);
    for (std::size_t i = 0; i < 16000; ++i)
        out[i] = loudness * float(std::sin(2 * std::numbers::pi * 220.0 * double(i) / 16000.0));
    return out;
}

// The texts of the shown items named `name` under `item`, in the order of
// the item tree (a repeater's items are not its QObject children).
void collect(QQuickItem* item, const QString& name, QStringList& out) {
    if (!item->isVisible()) return;
    if (item->objectName() == name) out << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}
QStringList textsOf(QQuickView& view, const char* name) {
    QStringList out;
    collect(view.rootObject(), QString::fromUtf8(name), out);
    return out;
}

bool underX11() {
    return !qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") && QGuiApplication::platformName() == u"xcb";
}

struct NoteTakerX11 : test::TempHome {
    test::FakeClock clock;
    test::FakeSecretStore secrets;
    std::unique_ptr<MeetingRecorder> recorder;
    FakeSide* call = nullptr;
    FakeSide* mic = nullptr;

    void SetUp() override {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        recorder = std::make_unique<MeetingRecorder>();
        meetings::RecorderEquipment kit;
        kit.files = std::make_shared<meetings::MeetingFiles>(dataHome() + QStringLiteral("/Brenvix/meetings"));
        kit.clock = &clock;
        kit.modelIsPresent = [] { return true; };
        kit.microphoneAllowed = [] { return true; };
        kit.openCall = [this](SideSamples s) -> std::expected<std::unique_ptr<AudioSide>, QString> {
            auto side = std::make_unique<FakeSide>(std::move(s));
            call = side.get();
            return side;
        };
        kit.openMicrophone = [this](SideSamples s, std::function<void(bool)> opened) -> std::unique_ptr<AudioSide> {
            auto side = std::make_unique<FakeSide>(std::move(s));
            mic = side.get();
            QMetaObject::invokeMethod(QCoreApplication::instance(), [opened] { opened(true); }, Qt::QueuedConnection);
            return side;
        };
        kit.watchInputs = [](std::function<void()>) { return [] {}; };
        // The louder side is the call.
        kit.transcribe = [](std::span<const float> samples) -> std::expected<QString, SpeechFailure> {
            float loudest = 0;
            for (float v : samples)
                loudest = std::max(loudest, std::abs(v));
            return loudest > 0.45f ? QStringLiteral("they answered that") : QStringLiteral("you said this");
        };
        kit.dictationBusy = [] { return false; };
        kit.dictationWords = [] { return std::vector<DictationWord>{}; };
        kit.applyWords = [](const std::vector<DictationWord>&, const QString& text) { return text; };
        recorder->equip(std::move(kit));
    }
    void TearDown() override {
        recorder.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
};

TEST_F(NoteTakerX11, ShowsTheRecordingItsWriteUpAndOpensTheNotes) {
    if (!underX11()) GTEST_SKIP() << "shows a real panel: runs only under tests/run-with-xvfb.sh on xcb";
    NoteTakerWidget widget(*recorder, clock);
    widget.followRecorder();
    std::vector<QString> opened;
    widget.view().openNotes = [&](const QString& id) {
        opened.push_back(id);
        recorder->dismissReady();
    };
    bool recorded = false;
    recorder->onFinished = [&](MeetingRecord) -> QCoro::Task<> {
        recorded = true;
        co_return;
    };

    ASSERT_EQ(recorder->start(QStringLiteral("Design review"), {}, clock.now()), std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return widget.window() && widget.window()->isExposed(); }));
    QQuickView& panel = *widget.window();
    EXPECT_TRUE(panel.flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(panel.flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(isOnEveryDesktop(panel));
    // Closed: a pill at the top right of the screen, 14 points in.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(test::spinUntil([&] { return panel.geometry().right() == free.right() - NoteTakerWidget::kEdge; }))
        << panel.geometry().right();
    EXPECT_EQ(panel.geometry().top(), free.top() + NoteTakerWidget::kEdge);
    EXPECT_TRUE(textsOf(panel, "noteTakerNotes").isEmpty());

    // The timer runs.
    clock.advance(65);
    EXPECT_TRUE(test::spinUntil([&] { return textsOf(panel, "noteTakerStatus") == QStringList{"1:05"}; }, 3000))
        << textsOf(panel, "noteTakerStatus").join(u',').toStdString();

    // Open, the live turns of both sides show as bubbles.
    widget.hover(true);
    ASSERT_TRUE(test::spinUntil([&] { return panel.width() >= 380; })) << panel.width();
    mic->samples(spoken(0.3f));
    call->samples(spoken(0.6f));
    clock.advance(5);
    EXPECT_TRUE(test::spinUntil([&] { return textsOf(panel, "noteTakerLine").size() == 2; }, 8000));
    const QStringList lines = textsOf(panel, "noteTakerLine");
    EXPECT_TRUE(lines.contains(QStringLiteral("you said this"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("they answered that"))) << lines.join(u'|').toStdString();

    // Stop writes up with its progress; the card goes back to a pill.
    widget.view().press(QStringLiteral("stop"));
    std::vector<QString> labels;
    QObject::connect(&widget.view(), &capture::NoteTakerView::changed, &widget.view(), [&] {
        if (widget.view().header() == capture::NoteTakerView::Header::writing)
            labels.push_back(widget.view().progressLabel());
    });
    ASSERT_TRUE(test::spinUntil([&] { return recorder->state().which == C::ready; }, 10000));
    EXPECT_TRUE(recorded);
    EXPECT_FALSE(labels.empty());
    EXPECT_TRUE(widget.window() != nullptr);
    EXPECT_TRUE(textsOf(panel, "noteTakerLine").isEmpty());

    // "Open notes" opens the meeting's page, and the panel goes with idle.
    const QString id = recorder->state().id;
    ASSERT_TRUE(test::spinUntil([&] { return !textsOf(panel, "noteTaker-openNotes").isEmpty(); }));
    widget.view().press(QStringLiteral("openNotes"));
    EXPECT_EQ(opened, std::vector<QString>{id});
    EXPECT_EQ(widget.window(), nullptr);
}

// Writing up with progress, seen as the card draws it.
TEST_F(NoteTakerX11, TheWriteUpShowsItsProgress) {
    if (!underX11()) GTEST_SKIP() << "shows a real panel: runs only under tests/run-with-xvfb.sh on xcb";
    MeetingRecorder shown;
    NoteTakerWidget widget(shown, clock);
    widget.followRecorder();
    shown.setState({C::recording, QStringLiteral("Design review"), clock.now()});
    ASSERT_TRUE(test::spinUntil([&] { return widget.window() && widget.window()->isExposed(); }));
    MeetingRecorder::State writing{C::writing, QStringLiteral("Design review"), clock.now()};
    writing.id = QStringLiteral("8c7f5a4e-3a39-4c5e-9a55-0b0a4d9a6c11");
    writing.done = 0.5;
    shown.setState(writing);
    QQuickView& panel = *widget.window();
    QQuickItem* fill = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        fill = panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("noteTakerProgress"));
        return fill && fill->isVisible();
    }));
    EXPECT_DOUBLE_EQ(fill->width(), 35);
    EXPECT_EQ(widget.view().progressLabel(), QStringLiteral("Writing up, 50 percent"));
    shown.setState({});
    EXPECT_EQ(widget.window(), nullptr);
}

} // namespace
} // namespace brx::note_taker_x11_test
