// The where-you-are panel's window rules: where each kind of card goes and
// how big it starts, fitting the window to its card (a side that grows
// grows now, one that shrinks waits 0.42 s unless a later fit or a hide
// comes first), the holds and card numbers across shows, the note-taking
// gate; and on the real window, that a hundred shows leave one window, that
// the meeting clock's brief and the ask's card show in it and go with their
// actions.

#include "capture/AskAnywherePanel.h"
#include "capture/AskAnywhereView.h"
#include "capture/MeetingBriefView.h"
#include "capture/WhereYouAreCardModel.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "speech/DictationFixes.h"
#include "state/Preferences.h"
#include "tests/support/ActingModel.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::windows::where_you_are_panel_test {
namespace {

const PanelScreen kScreen{QRectF(0, 0, 1920, 1080), QRectF(0, 28, 1920, 1052), 28};

TEST(PanelPlacement, EachKindOfCardStartsAtItsSizeAndPlace) {
    struct Case {
        const char* what;
        std::optional<PanelNotch> notch;
        bool pill;
        QSizeF size;
        QPointF at;
    };
    const PanelNotch drawn{120, 28, true};
    const std::vector<Case> cases{
        {"floating card", std::nullopt, false, {340, 200}, {1920 - 340 - 14, 28 + 12}},
        {"floating pill", std::nullopt, true, {380, 150}, {960 - 190, 28 + 4}},
        {"drawn notch", drawn, true, {140, 28}, {960 - 70, 0}},
    };
    for (const Case& c : cases) {
        const QSizeF size = WhereYouArePanel::firstSize(c.notch, c.pill);
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(WhereYouArePanel::origin(kScreen, size, c.notch, c.pill), c.at) << c.what;
        // A shadow's margin moves only the floating card's window, so that
        // the card inside keeps its place.
        const QPointF shadowed = WhereYouArePanel::origin(kScreen, size, c.notch, c.pill, 14);
        EXPECT_EQ(shadowed, !c.notch && !c.pill ? c.at + QPointF(14, -14) : c.at) << c.what;
    }
}

TEST(PanelPlacement, OnlyThePillDrawsANotchAsHighAsTheTopBar) {
    EXPECT_EQ(WhereYouArePanel::notchFor(kScreen, true, true), (PanelNotch{120, 28, true}));
    EXPECT_EQ(WhereYouArePanel::notchFor(kScreen, false, true), std::nullopt);
    EXPECT_EQ(WhereYouArePanel::notchFor(kScreen, true, false), std::nullopt);
    EXPECT_EQ(WhereYouArePanel::notchFor(std::nullopt, true, true), std::nullopt);
    // A hidden bar leaves the whole screen free: the bar's own height holds.
    const PanelScreen barless{QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080), 24};
    EXPECT_EQ(WhereYouArePanel::notchFor(barless, true, true), (PanelNotch{120, 24, true}));
}

// A window that records its frames and take-downs.
struct RecordingWindow final : PanelWindow {
    std::optional<PanelScreen> screen() const override { return kScreen; }
    void showWhereYouAre(const WhereYouAreCard&, quint64 id, const std::optional<PanelNotch>&) override {
        shown.push_back(id);
    }
    void showMeetingBrief(const MeetingBriefCard&, quint64 id, const std::optional<PanelNotch>&) override {
        shown.push_back(id);
    }
    void setFrame(const QRect& f) override { frames.push_back(f); }
    QRect frame() const override { return frames.empty() ? QRect() : frames.back(); }
    void takeDown() override { ++takenDown; }
    std::vector<quint64> shown;
    std::vector<QRect> frames;
    int takenDown = 0;
};

struct Panel : ::testing::Test {
    test::FakeClock clock;
    RecordingWindow window;
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    void SetUp() override {
        panel.setWindow(&window);
        panel.setClock(&clock);
        panel.hide();
        window = {};
    }
    void TearDown() override {
        panel.hide();
        panel.setWindow(nullptr);
        panel.setClock(nullptr);
    }
    QSize size() const { return window.frame().size(); }
};

TEST_F(Panel, EachShowTakesDownTheCardBeforeAndClearsTheHolds) {
    panel.show({});
    const quint64 first = panel.cardID();
    EXPECT_EQ(window.takenDown, 1);
    EXPECT_EQ(window.frame(), QRect(1920 - 340 - 14, 40, 340, 200));
    panel.setMarks({.meetingBrief = true, .ask = true, .ownContent = true});
    EXPECT_TRUE(panel.marks().any()); // a hold set after the show stays

    panel.show({});
    EXPECT_EQ(window.takenDown, 2);
    EXPECT_EQ(panel.cardID(), first + 1);
    EXPECT_EQ(window.shown, (std::vector<quint64>{first, first + 1}));
    EXPECT_FALSE(panel.marks().any());

    panel.hide();
    EXPECT_FALSE(panel.isUp());
    EXPECT_EQ(panel.cardID(), first + 1); // numbers are never reused
}

TEST_F(Panel, AFloatingCardTakesItsOwnSizeThenGrowsNowAndShrinksLater) {
    panel.show({});
    panel.fit(340, 120); // its own size, as it comes up: at once
    EXPECT_EQ(window.frame(), QRect(1920 - 340 - 14, 40, 340, 120));
    const std::size_t frames = window.frames.size();
    panel.fit(340, 120);
    EXPECT_EQ(window.frames.size(), frames); // the same size changes nothing

    panel.fit(360, 150);
    EXPECT_EQ(size(), QSize(360, 150));

    // Narrower and taller: taller now, narrower 0.42 s later.
    panel.fit(300, 180);
    EXPECT_EQ(size(), QSize(360, 180));
    clock.advance(0.41);
    EXPECT_EQ(size(), QSize(360, 180));
    clock.advance(0.02);
    EXPECT_EQ(window.frame(), QRect(1920 - 300 - 14, 40, 300, 180));

    // A later fit within the delay decides anew; a hide cancels it.
    panel.fit(280, 100);
    panel.fit(300, 190);
    clock.advance(1);
    EXPECT_EQ(size(), QSize(300, 190));
    panel.fit(200, 100);
    panel.hide();
    panel.show({});
    const QRect shown = window.frame();
    clock.advance(1);
    EXPECT_EQ(window.frame(), shown);
}

TEST_F(Panel, MeetingNotesMayPromptOncePerHalfHourWithoutAMeeting) {
    const Timestamp at{1000000};
    panel.lastPromptWithoutMeeting.reset();
    EXPECT_TRUE(panel.mayPrompt(std::nullopt, at));
    panel.lastPromptWithoutMeeting = at;
    EXPECT_FALSE(panel.mayPrompt(std::nullopt, at + 1799));
    EXPECT_TRUE(panel.mayPrompt(std::nullopt, at + 1800));
    EXPECT_FALSE(panel.mayPrompt(std::nullopt, at - 5));
    Meeting m;
    m.id = QStringLiteral("panel-test-meeting");
    EXPECT_TRUE(panel.mayPrompt(m, at));
    panel.handledBriefs.insert(m.id);
    EXPECT_FALSE(panel.mayPrompt(m, at));
    panel.handledBriefs.erase(m.id);
    panel.lastPromptWithoutMeeting.reset();
}

int liveQuickWindows() {
    int n = 0;
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (qobject_cast<QQuickWindow*>(w)) {
            ++n;
        }
    }
    return n;
}

// The real window: the where-you-are card drawn in it with no QML warning,
// placed at the top right at the card's size, and one window however many
// cards came and went.
TEST(PanelWindowOnScreen, AHundredShowsLeaveOneWindowDrawingTheCard) {
    QStringList warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list) {
            warnings << e.toString();
        }
    });
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Loop a = test::gmailReply(QStringLiteral("a"), QStringLiteral("Sounds good."));
    a.counterpart = QStringLiteral("Ana Kim");
    coreState(model).setLoops({a, test::gmailReply(QStringLiteral("b"))});
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes(acting.world.clock, plain);
    capture::AskAnywherePanel window(ask, [&]() -> speech::DictationFixes& { return fixes; }, acting.world.clock, &engine);
    window.setModel(&model);
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    panel.setWindow(&window);
    const int before = liveQuickWindows();

    WhereYouAreCard card;
    card.title = QStringLiteral("What needs you in Gmail");
    card.source = Loop::Source::gmail;
    for (int i = 0; i < 100; ++i) {
        panel.show(card);
        if (i % 10 == 0) {
            window.show(QStringLiteral("Ask Brenvix"));
        }
    }
    panel.show(card);
    QCoreApplication::processEvents();
    EXPECT_LE(liveQuickWindows() - before, 1);
    ASSERT_TRUE(window.window());
    EXPECT_EQ(window.card(), capture::AskAnywherePanel::Card::whereYouAre);
    EXPECT_TRUE(window.window()->isVisible());
    const Qt::WindowFlags flags = window.window()->flags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTransparentForInput));

    // The card is drawn and the window follows its size, at the top right.
    const auto* shown = qobject_cast<WhereYouAreCardModel*>(window.content());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rows().size(), 2);
    const QRect frame = window.window()->geometry();
    const QRect free = window.window()->screen()->availableGeometry();
    // The card's shadow lies in a margin round it; the card itself sits 14
    // from the right and 12 under the bar.
    const int margin = int(window.shadowMargin());
    EXPECT_EQ(margin, int(capture::AskAnywherePanel::kShadowMargin));
    EXPECT_EQ(frame.width(), 340 + 2 * margin);
    EXPECT_EQ(frame.right() + 1 - margin, free.right() + 1 - 14);
    EXPECT_EQ(frame.top() + margin, free.top() + 12);
    EXPECT_NE(frame.height(), 200); // the card's own height, not the first guess

    panel.hide();
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_FALSE(window.content());
    panel.setWindow(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The real window with a model, recording QML warnings and what the brief
// and the ask's card ask of the app.
struct PanelWindowCards : ::testing::Test {
    QStringList warnings;
    QQmlEngine engine;
    test::ActingModel acting;
    AppModel& model = *acting.model;
    AskAnywhere ask;
    speech::PlainDictationPanel plain;
    speech::DictationFixes fixes{acting.world.clock, plain};
    capture::AskAnywherePanel window{ask, [this]() -> speech::DictationFixes& { return fixes; }, acting.world.clock,
                                     &engine};
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    std::vector<QString> started;
    std::vector<QString> joined;
    std::vector<QString> people;

    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list) {
                warnings << e.toString();
            }
        });
        window.setModel(&model);
        window.briefActions.canStartNotes = [] { return true; };
        window.briefActions.startNotes = [this](const Meeting& m) { started.push_back(m.id); };
        window.briefActions.openLink = [this](const Url& url) {
            joined.push_back(url.text);
            return true;
        };
        window.openPerson = [this](const Person& p) { people.push_back(p.name); };
        ask.panel = &window;
        panel.hide();
        panel.setWindow(&window);
        coreState(model).mutatePrefs([](Preferences& p) { p.showWhereYouAre = true; });
    }
    void TearDown() override {
        panel.hide();
        panel.setWindow(nullptr);
        panel.handledBriefs.clear();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(PanelWindowCards, TheClocksBriefShowsInThePanelWindowAndEachButtonTakesItDown) {
    const struct {
        const char* action;
        bool notesStarted;
        bool joined;
    } cases[] = {{"startNotes", true, false}, {"join", false, true}, {"close", false, false}};
    for (const auto& c : cases) {
        started.clear();
        joined.clear();
        Meeting m = test::halfHourMeeting(QStringLiteral("Roadmap %1").arg(QLatin1String(c.action)),
                                          coreState(model).exactNow + 90, {"ana@lima.example"});
        m.joinURL = Url(QStringLiteral("https://meet.example.com/abc"));
        coreState(model).setMeetings({m});
        // An item owed to Ana gives the brief something to show.
        Loop owed = test::loop(QStringLiteral("owed"));
        owed.counterpart = QStringLiteral("ana@lima.example");
        owed.counterpartEmail = QStringLiteral("ana@lima.example");
        coreState(model).setLoops({owed});
        meetingClockTick(model);
        QCoreApplication::processEvents();
        ASSERT_TRUE(panel.brief()) << c.action;

        ASSERT_EQ(window.card(), capture::AskAnywherePanel::Card::meetingBrief) << c.action;
        ASSERT_TRUE(window.window()->isVisible()) << c.action;
        auto* brief = qobject_cast<MeetingBriefView*>(window.content());
        ASSERT_TRUE(brief) << c.action;
        EXPECT_EQ(brief->title(), m.title) << c.action;
        EXPECT_EQ(brief->cardID(), panel.cardID()) << c.action;
        EXPECT_TRUE(brief->showsJoin() && brief->showsStartNotes()) << c.action;
        // The card is drawn: it opened out and its size, with the floating
        // card's shadow round it, reached the window.
        EXPECT_TRUE(brief->arrived()) << c.action;
        EXPECT_EQ(window.window()->width(),
                  qRound(MeetingBriefView::layout()[QStringLiteral("openWidth")].toDouble() + 2 * window.shadowMargin()))
            << c.action;
        EXPECT_LT(window.window()->height(), 200) << c.action; // the card's own height, not the first guess

        ASSERT_TRUE(QMetaObject::invokeMethod(brief, c.action)) << c.action;
        QCoreApplication::processEvents();
        EXPECT_FALSE(window.window()->isVisible()) << c.action;
        EXPECT_FALSE(window.content()) << c.action;
        EXPECT_FALSE(panel.isUp()) << c.action;
        EXPECT_TRUE(panel.handledBriefs.contains(m.id)) << c.action;
        EXPECT_EQ(started, c.notesStarted ? std::vector<QString>{m.id} : std::vector<QString>{}) << c.action;
        EXPECT_EQ(joined.size(), c.joined ? 1u : 0u) << c.action;
    }
}

TEST_F(PanelWindowCards, TheAsksPersonButtonOpensThePersonAndTakesTheCardDown) {
    window.show(QStringLiteral("Ask Brenvix"));
    QCoreApplication::processEvents();
    ASSERT_EQ(window.card(), capture::AskAnywherePanel::Card::ask);
    auto* card = qobject_cast<AskAnywhereView*>(window.content());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->arrived());
    EXPECT_EQ(card->state(), QStringLiteral("listening"));
    EXPECT_LT(window.window()->height(), 200);

    const Person ana{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt};
    AskAnywhere::Showing named{AskAnywhere::Showing::Case::person};
    named.person = ana;
    named.entry = MeetingBrief::Entry{ana, {}, std::nullopt};
    ask.setShowing(named);
    QCoreApplication::processEvents();
    EXPECT_EQ(card->personButton(), QStringLiteral("Everything with Ana"));

    card->openPerson();
    QCoreApplication::processEvents();
    EXPECT_EQ(people, std::vector<QString>{ana.name});
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_FALSE(panel.isUp());

    // Without a way to open people the card offers none.
    window.openPerson = nullptr;
    window.show(QStringLiteral("Ask Brenvix"));
    ask.setShowing(named);
    card = qobject_cast<AskAnywhereView*>(window.content());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->personButton().isEmpty());
}

} // namespace
} // namespace brx::windows::where_you_are_panel_test
