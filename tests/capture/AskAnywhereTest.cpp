// Ask anywhere with a fake recogniser, a fake microphone and a fake panel on
// the fake clock: the hold, the 60-second limit, the 5-second drain after
// the release, the outcomes, and late answers of an earlier session.

#include "capture/AskAnywhere.h"
#include "capture/AskAnywhereView.h"
#include "capture/NotchShapeItem.h"
#include "capture/WhereYouAreLines.h"

#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/records/PeopleBook.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Person.h"
#include "model/records/TrackedUsage.h"
#include "tests/platform/PrivatePulse.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

#include <csignal>

namespace brx::ask_anywhere_test {
namespace {

// What the fake recognisers were told, summed over the sessions of a test. It lives in the fixture
// because each recogniser belongs to the ask, which may drop it while the test still wants the
// counts.
struct Heard {
    int begun = 0;
    int ended = 0;
    int cancelled = 0;
    int fed = 0;
    // The result handler of each session's recogniser, in order.
    std::vector<AskRecogniser::OnResult> handlers;
};

class FakeRecogniser final : public AskRecogniser {
  public:
    explicit FakeRecogniser(Heard& heard) : heard_(heard) {}
    void begin(OnResult onResult) override {
        ++heard_.begun;
        // The handler is kept after its recogniser is gone, which is what lets a test send an
        // answer from a session that was already given up.
        heard_.handlers.push_back(std::move(onResult));
    }
    // The samples are ignored. Words come only from the test calling a handler through answer().
    void feed(const std::vector<float>&) override { ++heard_.fed; }
    void endAudio() override { ++heard_.ended; }
    void cancel() override { ++heard_.cancelled; }

  private:
    Heard& heard_;
};

struct Mic {
    int started = 0;
    int stopped = 0;
    // What the next start will report: empty means the microphone opened. Set it before press(),
    // because start copies it.
    std::optional<Microphone::Problem> problem;
};

class FakeAudio final : public AskAudio {
  public:
    explicit FakeAudio(Mic& mic) : mic_(mic) {}
    void start(Microphone::OnAudio onAudio, Microphone::OnOpened opened) override {
        ++mic_.started;
        // A working microphone delivers one silent chunk from inside start itself. A recogniser
        // must therefore have begun before the audio starts, or this chunk would not be counted in
        // Heard::fed.
        if (!mic_.problem)
            onAudio(Microphone::Chunk{std::vector<float>(320, 0.f), 0});
        // The outcome comes from the event loop and not from within start, so a test has to
        // process events before it can see a problem. The value is copied here, and a later change
        // to mic.problem does not alter this report.
        QTimer::singleShot(0, &told_, [problem = mic_.problem, opened = std::move(opened)] { opened(problem); });
    }
    void stop() override { ++mic_.stopped; }

  private:
    Mic& mic_;
    QObject told_; // nothing is told once this audio is gone

};

// A panel that only remembers its state. Showing it clears the hold, so a caller that wants the
// hold on has to call setVoiceHold after show; the reverse order would leave held false.
class FakePanel final : public AskPanel {
  public:
    void show(const QString& title) override {
        shown = true;
        this->title = title;
        held = false;
    }
    void hide() override {
        shown = false;
        held = false;
    }
    void setVoiceHold(bool on) override { held = on; }
    bool shown = false;
    bool held = false;
    QString title;
};

// An ask wired to the fakes, with a fresh model and a fake clock for each test. The ask is
// declared after the model, so it is destroyed before the model it was pressed with.
struct AskAnywhereHeld : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    AskAnywhere ask;
    Heard heard;
    Mic mic;
    FakePanel panel;
    // False makes the factory return null, which is how the ask learns that there is no recogniser
    // for the language.
    bool hasRecogniser = true;

    AskAnywhereHeld() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        ask.panel = &panel;
        // Called for a new session, and it reads hasRecogniser at that moment, so a test can
        // change the flag between two presses.
        ask.makeRecogniser = [this](const QLocale&) -> std::unique_ptr<AskRecogniser> {
            if (!hasRecogniser)
                return nullptr;
            return std::make_unique<FakeRecogniser>(heard);
        };
        ask.makeAudio = [this] { return std::make_unique<FakeAudio>(mic); };
    }
    // Presses the key and lets the event loop run once, so that the fake microphone's report can
    // arrive before the test goes on.
    void press() {
        ask.keyDown(model);
        QCoreApplication::processEvents();
    }
    // The recogniser of the latest session answers.
    void answer(std::optional<QString> text, bool isFinal = false, bool error = false, int session = -1) {
        // A failed assertion here leaves only this helper; the calling test carries on. The check
        // keeps back() from being called on an empty list.
        ASSERT_FALSE(heard.handlers.empty());
        // A negative session means the latest one; 0 is the first session of the test, 1 the
        // second.
        const auto& handler = session < 0 ? heard.handlers.back() : heard.handlers[std::size_t(session)];
        handler(AskRecogniser::Result{std::move(text), isFinal, error});
        QCoreApplication::processEvents();
    }
    // Counts the recorded uses named ask_anywhere. Tests compare it to tell an ask that produced
    // something from one that ended in silence.
    std::size_t asks() const {
        return std::size_t(std::count_if(usageTracked(model).begin(), usageTracked(model).end(),
                                         [](const TrackedUsage& u) { return u.name == u"ask_anywhere"; }));
    }
};

using S = AskAnywhere::Showing::Case;

TEST_F(AskAnywhereHeld, TheReleaseStopsTheAudioAndTheRecogniserHasFiveSeconds) {
    press();
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.title, QStringLiteral("Ask Brenvix"));
    EXPECT_TRUE(panel.held);
    ASSERT_TRUE(ask.listening());
    EXPECT_EQ(heard.begun, 1);
    // The one chunk is the silent one FakeAudio hands over as it starts.
    EXPECT_EQ(heard.fed, 1);
    answer(QStringLiteral("what about"));
    EXPECT_EQ(ask.heard(), QStringLiteral("what about"));
    // A partial result updates the heard text but does not end the session.
    EXPECT_EQ(ask.showing().which, S::listening);

    ask.keyUp();
    // listening() turns false with the release, while the panel still shows the listening state
    // until the recogniser has finished or run out of time.
    EXPECT_FALSE(ask.listening());
    EXPECT_EQ(mic.stopped, 1);
    EXPECT_EQ(heard.ended, 1);
    // Still a partial result, so it replaces the text without ending the wait. Only the clock can
    // finish this session.
    answer(QStringLiteral("what about lunch"));
    // 4.9 seconds after the release is inside the five-second wait; the next 0.2 brings it to 5.1
    // and past the limit.
    world.clock.advance(4.9);
    EXPECT_EQ(ask.showing().which, S::listening);
    world.clock.advance(0.2);
    EXPECT_EQ(ask.showing().which, S::said);
    // The last partial text is used as the answer when no final one came. It names nobody known
    // and opens no command, so the panel offers a hint.
    EXPECT_EQ(ask.said(), QStringLiteral("Heard \u201Cwhat about lunch\u201D. Try someone's name, or \u201Cremind me "
                                         "to\u2026\u201D."));
    EXPECT_FALSE(panel.held);
    EXPECT_EQ(asks(), 1u);
}

TEST_F(AskAnywhereHeld, HoldingSixtySecondsEndsListeningAsAReleaseWould) {
    press();
    // 59.9 seconds is just short of the limit, and 0.2 more makes 60.1. No keyUp is called: the
    // limit itself has to end the hold.
    world.clock.advance(59.9);
    EXPECT_TRUE(ask.listening());
    world.clock.advance(0.2);
    EXPECT_FALSE(ask.keysDown());
    EXPECT_FALSE(ask.listening());
    EXPECT_EQ(heard.ended, 1);
    // The wait after the limit is the same five seconds as after a release, so 5.1 passes it
    // whether it is counted from 60.0 or 60.1.
    world.clock.advance(5.1);
    // With nothing heard the panel goes away without a sentence.
    EXPECT_FALSE(panel.shown);
    EXPECT_EQ(ask.said(), QString());
    // An ask in which nothing was heard does not count as a use.
    EXPECT_EQ(asks(), 0u);
}

TEST_F(AskAnywhereHeld, AFinalResultWhileHeldFinishesAndAnErrorWinsOverPartialText) {
    press();
    // The key is still down here. A final result ends the session without waiting for the release.
    answer(QStringLiteral("hello there"), true);
    EXPECT_EQ(ask.showing().which, S::said);
    EXPECT_FALSE(ask.listening());
    const QString said = ask.said();
    ask.keyUp();
    // Longer than the five-second wait, so a timer wrongly started by the late release would have
    // fired by now and changed the sentence.
    world.clock.advance(6);
    EXPECT_EQ(ask.said(), said);
    // The audio was stopped once, by the final result; the release that followed did not stop it
    // again.
    EXPECT_EQ(mic.stopped, 1);

    press();
    answer(QStringLiteral("call the"));
    // No text, not final, but an error: the earlier "call the" is thrown away and not offered as
    // what was heard.
    answer(std::nullopt, false, true);
    EXPECT_EQ(ask.said(), QStringLiteral("Didn't catch that. Try again."));
}

TEST_F(AskAnywhereHeld, LateAnswersOfAnEarlierSessionAreDropped) {
    press();
    ask.keyUp();
    press(); // a second session before the first recogniser answered
    ASSERT_EQ(heard.handlers.size(), 2u);
    // The second press cancels the first recogniser, which was still inside its five seconds.
    EXPECT_EQ(heard.cancelled, 1);
    // Sent through the handler of session 0, and marked final. If it were taken for the current
    // session, it would end listening with the wrong words.
    answer(QStringLiteral("an old sentence"), true, false, 0);
    EXPECT_EQ(ask.heard(), QString());
    EXPECT_EQ(ask.showing().which, S::listening);
    // The first session's drain timer was given up with it.
    world.clock.advance(5.1);
    EXPECT_EQ(ask.showing().which, S::listening);
    EXPECT_TRUE(ask.listening());
}

TEST_F(AskAnywhereHeld, ReleasedBeforeListeningIsAllowed) {
    std::vector<std::function<void(bool)>> pending;
    // Takes the place of the permission question and keeps its callback, so the test decides when
    // the reply comes: here, after the key is already up.
    ask.allowed = [&](std::function<void(bool)> answer) { pending.push_back(std::move(answer)); };
    for (bool consent : {true, false}) {
        press();
        ask.keyUp();
        // The question must have been asked at the press, otherwise there would be no callback to
        // answer.
        ASSERT_FALSE(pending.empty());
        pending.back()(consent);
        // Stays 0 through both rounds: even a yes must not open the microphone once the key is up.
        EXPECT_EQ(mic.started, 0);
        EXPECT_FALSE(ask.listening());
        // A late yes has nothing left to do and the panel just goes. A late no keeps the panel,
        // because the user has to learn what is missing.
        if (consent) {
            EXPECT_FALSE(panel.shown);
        } else {
            EXPECT_TRUE(panel.shown);
            EXPECT_EQ(ask.said(), QStringLiteral("Brenvix needs the microphone and speech recognition for this. You "
                                                 "can allow both in Settings, under Privacy."));
        }
    }
}

TEST_F(AskAnywhereHeld, ListeningThatCannotStartSaysWhy) {
    // Each row sets both the recogniser and the microphone, so nothing carries over from the row
    // before. In the first row the microphone is fine and the missing recogniser alone decides the
    // sentence.
    const struct {
        bool recogniser;
        std::optional<Microphone::Problem> problem;
        const char* said;
    } cases[] = {
        {false, std::nullopt, "Speech recognition for your language isn't on this computer yet."},
        {true, Microphone::Problem{Microphone::Problem::Kind::noInput}, "There's no microphone to listen with."},
        {true, Microphone::Problem{Microphone::Problem::Kind::failed, -3}, "Couldn't start listening."},
    };
    for (const auto& c : cases) {
        hasRecogniser = c.recogniser;
        mic.problem = c.problem;
        press();
        QCoreApplication::processEvents(); // the microphone tells from the event loop
        EXPECT_FALSE(ask.listening());
        EXPECT_EQ(ask.said(), QString::fromUtf8(c.said));
        // The hold is released with the failure, though the key was not let go in this test.
        EXPECT_FALSE(panel.held);
    }
}

// The system's microphone: listening begins at once while the sound server
// does not answer, and a release before it opened leaves it closed.
TEST_F(AskAnywhereHeld, StartingToListenNeverWaitsOnTheSoundServer) {
    test::PrivatePulse pulse;
    if (!pulse.running())
        GTEST_SKIP() << "no private PulseAudio server could be started (pulseaudio, dbus-daemon)";
    // Makes the private server's "tone" source the default, so there is something to record from
    // if a capture does open.
    ASSERT_TRUE(pulse.pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
    // Without a factory the ask uses the system's microphone and not FakeAudio.
    ask.makeAudio = nullptr;
    const pid_t server = pid_t(pulse.serverPid());
    // Checked before the signals are sent: kill with a process id of 0 would stop the test's own
    // process group.
    ASSERT_GT(server, 0);
    ::kill(server, SIGSTOP);
    QElapsedTimer took;
    took.start();
    press();
    // Read while the server is still stopped, so it measures only how long the press itself took.
    // A press that waited for a reply would hang here.
    const qint64 startMs = took.elapsed();
    EXPECT_TRUE(ask.listening());
    EXPECT_EQ(ask.showing().which, S::listening);
    // Released before the server runs again, so the microphone cannot have opened yet.
    ask.keyUp();
    ::kill(server, SIGCONT);
    EXPECT_LT(startMs, 200);
    // A capture that started late would be heard by now.
    test::spinUntil([] { return false; }, 1500);
    EXPECT_FALSE(test::recordsFromHere());
    EXPECT_EQ(ask.said(), QString());
}

TEST_F(AskAnywhereHeld, ANameShowsThePersonsCardAndBlanksHideThePanel) {
    Loop mail = test::loop(QStringLiteral("m1"));
    mail.title = QStringLiteral("The budget numbers");
    mail.counterpart = QStringLiteral("Ana Lima");
    mail.counterpartEmail = QStringLiteral("ana@lima.example");
    addLoop(model, mail);
    const std::size_t before = coreState(model).loops().size();

    // A command opening the palette has no quick-add row for falls through
    // to the person lookup.
    press();
    answer(QStringLiteral("I owe Ana"), true);
    ASSERT_EQ(ask.showing().which, S::person);
    EXPECT_EQ(coreState(model).loops().size(), before);

    press();
    // The name is found in the middle of a sentence and in lower case.
    answer(QStringLiteral("what's going on with ana"), true);
    ASSERT_EQ(ask.showing().which, S::person);
    EXPECT_EQ(ask.personName(), QStringLiteral("Ana Lima"));
    // The card lists at most three items, however many the person has.
    EXPECT_LE(ask.showing().items.size(), 3);
    EXPECT_TRUE(ask.showing().notes.isEmpty());
    EXPECT_FALSE(panel.held);

    // Blanks only: the panel goes, and nothing is recorded.
    const std::size_t recorded = asks();
    press();
    // A final result of blanks is treated like hearing nothing, although the recogniser did return
    // text.
    answer(QStringLiteral("  \n "), true);
    EXPECT_FALSE(panel.shown);
    EXPECT_EQ(asks(), recorded);
}

TEST_F(AskAnywhereHeld, APersonsCardShowsTheirNotesOnceTheReadEnds) {
    Loop mail = test::loop(QStringLiteral("m1"));
    mail.counterpart = QStringLiteral("Ana Lima");
    mail.counterpartEmail = QStringLiteral("ana@lima.example");
    addLoop(model, mail);
    // The kept read and the returned one are copies that stand for the same read: finishing the
    // kept one is what the ask reacts to.
    std::vector<meetings::NotesRead> reads;
    std::vector<QString> readFor;
    ask.readNotes = [&](AppModel&, const Person& person) {
        readFor.push_back(person.name);
        reads.emplace_back();
        return std::optional<meetings::NotesRead>(reads.back());
    };
    const auto notesIn = [&] {
        // The notes are filed under "person:" and the address. The card later shows the two list
        // entries without their dashes.
        dayState(model).setMeetingNotes({{QStringLiteral("person:ana@lima.example"),
                                          MeetingNotes::found(QStringLiteral("- Ship the beta\n- Hire"), Timestamp{1})}});
    };

    press();
    answer(QStringLiteral("ana"), true);
    ASSERT_EQ(readFor, std::vector<QString>{QStringLiteral("Ana Lima")});
    // The card comes up at once, without notes, and does not wait for the read.
    EXPECT_TRUE(ask.showing().notes.isEmpty());
    // Set by hand, so that the false checked below has to come from the update after the read and
    // not from the earlier answer.
    panel.held = true;
    // The notes go into the model before the read is finished, because the end of the read is the
    // moment the card picks them up.
    notesIn();
    reads.back().finish(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(ask.showing().notes, (QStringList{QStringLiteral("Ship the beta"), QStringLiteral("Hire")}));
    EXPECT_FALSE(panel.held);

    // A read that ends after the next press changes nothing.
    dayState(model).setMeetingNotes({});
    press();
    answer(QStringLiteral("ana"), true);
    press();
    notesIn();
    // This is the read of the second ask, since the third press has not named anyone yet. Its end
    // must not put the old card over the new session.
    reads.back().finish(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(ask.showing().which, AskAnywhere::Showing::Case::listening);
}

TEST(AskAnywhereReading, CommandOpeningsAndNamedPeople) {
    // Case and leading blanks do not matter, but the phrase has to open the sentence.
    for (const char* yes : {"Remind me to call", "  i owe Ana", "I need to send", "add milk", "Waiting on Bo"})
        EXPECT_TRUE(windows::soundsLikeCapture(QString::fromUtf8(yes))) << yes;
    // "address" begins with the letters of "add" but is another word, and "please remind me" has
    // its command too late.
    for (const char* no : {"address the memo", "what did Ana say", "please remind me"})
        EXPECT_FALSE(windows::soundsLikeCapture(QString::fromUtf8(no))) << no;

    // A person with a domain stands for a company in the table below.
    const auto person = [](const char* name, const char* domain = nullptr) {
        Person p;
        p.name = QString::fromUtf8(name);
        if (domain)
            p.domain = QString::fromUtf8(domain);
        return p;
    };
    // Two people share the first name Ana, so only a full name can tell them apart; Jonas is the
    // only one with his.
    const std::vector<Person> people{person("Ana Lima"), person("Ana Souza"), person("Bo Chen"),
                                     person("Acme Labs", "acme.example"), person("Jonas Berg")};
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"how is ana souza doing", "Ana Souza"},
        {"ana?", nullptr},            // two Anas: no one
        {"bo", nullptr},              // a first name under three letters
        {"jonas, the offer", "Jonas Berg"},
        {"acme labs", nullptr},       // a company is not looked up
        {"anastasia", nullptr},       // whole words only
    };
    // Finding no one and expecting no one both become an empty string, so one comparison covers
    // both kinds of row.
    for (const auto& c : cases) {
        const std::optional<Person> found = personNamedIn(QString::fromUtf8(c.text), people);
        EXPECT_EQ(found ? found->name : QString(), QString::fromUtf8(c.found ? c.found : "")) << c.text;
    }
}

} // namespace
} // namespace brx::ask_anywhere_test

namespace brx::ask_anywhere_view_test {
namespace {

// The ask's card drawn offscreen, floating and at a drawn notch, while
// listening, with a sentence and with a person's card: no QML warning, and
// the card grows with what it shows.
TEST(AskAnywherePanelView, EachShowingDrawsWithoutAWarning) {
    for (const bool atNotch : {false, true}) {
        // The ask and the notch are declared before the view, so they outlive the view that was
        // given them.
        AskAnywhere ask;
        windows::NotchFrame notch;
        // A null notch asks for the floating card; the second round passes a frame and draws the
        // card at the notch.
        std::unique_ptr<windows::AskAnywhereView> view(windows::makeAskAnywhereView(
            ask, atNotch ? &notch : nullptr, false, [](const Person&) {}, nullptr));
        test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    required property var view
    width: 420; height: 320; visible: true
    AskAnywhereCard { objectName: "card"; view: root.view; dark: false }
})",
                               {{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(view.get()))}});
        ASSERT_TRUE(shown.window) << shown.error;
        auto* card = shown.window->findChild<QQuickItem*>(QStringLiteral("card"));
        ASSERT_TRUE(card);
        ask.setHeard(QStringLiteral("what's going on"));
        QTest::qWait(20);
        // The height with only the listening text, against which the longer sentence is compared.
        const double listening = card->implicitHeight();
        ask.setShowing({AskAnywhere::Showing::Case::said,
                        QStringLiteral("Heard \u201Cthe budget numbers for the third quarter\u201D. Try someone's "
                                       "name, or \u201Cremind me to\u2026\u201D.")});
        // The card grows as its new words are laid out; a loaded machine
        // takes longer than a moment.
        EXPECT_TRUE(test::spinUntil([&] { return card->implicitHeight() > listening; }))
            << atNotch << ": " << card->implicitHeight() << " vs " << listening;
        // The card is filled in by hand here, without a model or a recogniser: this test is about
        // drawing only.
        AskAnywhere::Showing named{AskAnywhere::Showing::Case::person};
        named.person = Person{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt};
        named.entry = windows::MeetingBrief::Entry{*named.person, {}, std::nullopt};
        named.notes = {QStringLiteral("Ship the beta to five partners")};
        ask.setShowing(named);
        QTest::qWait(20);
        // The button uses the first name alone, though the person is Ana Lima.
        EXPECT_EQ(view->personButton(), QStringLiteral("Everything with Ana"));
        EXPECT_GT(card->implicitWidth(), 0) << atNotch;
        // Checked last, so a warning from any of the three showings fails the test.
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace brx::ask_anywhere_view_test
