/*
 * Checks how a meeting brief is put together and when the shared panel shows it. The first tests
 * and the last call the building steps directly: picking and labelling a person's open items,
 * cutting note lines, finding a spoken name and reading earlier records. The WhereYouAreWatch
 * tests send application and screen signals or move a test clock, then read the panel's marks,
 * front application and brief. That panel lives as long as the process and remembers which
 * meetings it has briefed, so tests reset what they rely on and use meeting ids of their own.
 */
#include "capture/WhereYouAre.h"
#include "capture/HeadsUp.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/TrackedUsage.h"
#include "people/PersonLedger.h"
#include "platform/WorkspaceEvents.h"
#include "speech/DictationPanel.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

using Marks = WhereYouArePanel::Marks;
using Labelled = std::vector<std::pair<QString, std::optional<QString>>>;

// Keeps only id and label, so one comparison covers which items were chosen, their order and their
// labels.
Labelled labelled(const std::vector<MeetingBrief::Item>& items) {
    Labelled out;
    for (const MeetingBrief::Item& item : items)
        out.emplace_back(item.loop.id, item.label);
    return out;
}

// The defaults give all items the same rank and time, so a case spells out only the values its
// order depends on.
Loop withAda(Loop loop, double rank = 0.5, double received = 760000000) {
    loop.counterpart = QStringLiteral("Ada Lovelace");
    loop.counterpartEmail = QStringLiteral("ada@example.com");
    loop.rank = rank;
    loop.receivedAt = Timestamp{received};
    return loop;
}

const Person kAda{QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), std::nullopt};

// Both settings are written on every call, so leaving out the last argument also turns off an
// earlier headsUpOff.
void setShowWhereYouAre(AppModel& model, bool on, bool headsUpOff = false) {
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.showWhereYouAre = on;
        p.headsUpOff = headsUpOff;
    });
}

// Three places are filled in order: replies by falling rank, then promises by falling rank. Waits
// go by age instead, oldest first.
TEST(MeetingBriefItems, TheFirstThreeOpenItemsWithThePersonInTheBriefsOrder) {
    using Kind = Loop::Kind;
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        Labelled expected;
    };
    const std::optional<QString> none;
    const std::optional<QString> promised = QStringLiteral("You promised");
    const std::optional<QString> waiting = QStringLiteral("Waiting on them");
    // This item outranks every other in the table, so it would come first if items of other people
    // were not left out.
    Loop someoneElse = withAda(test::loop("other", Kind::reply), 0.99);
    someoneElse.counterpart = QStringLiteral("Grace Hopper");
    someoneElse.counterpartEmail = QStringLiteral("grace@example.com");
    // In the second case r2 (0.9) and r1 (0.4) take two places, leaving one for the promises,
    // where p2 (0.8) beats p3, p4 and p1. In the third, f1 has the lowest rank but the earliest
    // time and still leads; f4 and f5 are cut off although f5 ranks highest.
    const std::vector<Case> cases = {
        {"nothing open", {someoneElse}, {}},
        {"replies by rank, then the best promise",
         {withAda(test::loop("p1", Kind::promise), 0.1), withAda(test::loop("r1", Kind::reply), 0.4),
          withAda(test::loop("p2", Kind::promise), 0.8), someoneElse, withAda(test::loop("p3", Kind::promise), 0.5),
          withAda(test::loop("r2", Kind::reply), 0.9), withAda(test::loop("p4", Kind::promise), 0.3)},
         {{"r2", none}, {"r1", none}, {"p2", promised}}},
        {"the three oldest waits",
         {withAda(test::loop("f5", Kind::followUp), 0.9, 760000500),
          withAda(test::loop("f1", Kind::followUp), 0.1, 760000100),
          withAda(test::loop("f4", Kind::followUp), 0.8, 760000400),
          withAda(test::loop("f2", Kind::followUp), 0.2, 760000200),
          withAda(test::loop("f3", Kind::followUp), 0.7, 760000300)},
         {{"f1", waiting}, {"f2", waiting}, {"f3", waiting}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new model, so items of one case cannot reach the next.
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        // The time is fixed later than every receivedAt in the table, so the result does not hang
        // on the day the test is run.
        test::setNow(model, Timestamp{770000000});
        coreState(model).setLoops(c.cards);
        EXPECT_EQ(labelled(meetingBriefItems(model, kAda)), c.expected) << c.name;
    }
}

// ledgerItems keeps all eight entries in the order owe, promised, waitingOn, toRaise. The limit of
// three seen above is not applied at this step.
TEST(MeetingBriefItems, EachItemIsLabelledByItsKindAndAReviewByItsSource) {
    using Kind = Loop::Kind;
    using Source = Loop::Source;
    people::PersonLedger ledger;
    // The two GitHub reviews share kind and source; the github-changes: start of the id is what
    // turns "You owe a review" into "Changes requested". A reply gets no label.
    ledger.owe = {test::loop("invite", Kind::review, Source::calendar),
                  test::loop("issue", Kind::review, Source::linear),
                  test::loop("github-changes:1", Kind::review, Source::github),
                  test::loop("github:2", Kind::review, Source::github),
                  test::loop("mail", Kind::reply, Source::gmail)};
    ledger.promised = {test::loop("promise", Kind::promise)};
    ledger.waitingOn = {test::loop("wait", Kind::followUp)};
    ledger.toRaise = {test::loop("raise", Kind::reminder)};
    const Labelled expected = {{"invite", QStringLiteral("Invitation")},
                               {"issue", QStringLiteral("In Linear")},
                               {"github-changes:1", QStringLiteral("Changes requested")},
                               {"github:2", QStringLiteral("You owe a review")},
                               {"mail", std::nullopt},
                               {"promise", QStringLiteral("You promised")},
                               {"wait", QStringLiteral("Waiting on them")},
                               {"raise", QStringLiteral("To raise")}};
    EXPECT_EQ(labelled(MeetingBrief::ledgerItems(ledger)), expected);
}

TEST(MeetingBriefLines, BulletLinesLoseTheirBulletCitationsAndBold) {
    struct Case {
        const char* notes;
        int limit;
        std::vector<QString> lines;
    };
    // The limit counts bullets kept, not lines read, so "Summary" is passed over and the indented
    // second bullet still fits within 2. A bullet needs a space after its mark, which rules out
    // "-No space". Only a citation with a number is cut along with its link: [[12]](...) goes,
    // [[x]](y) stays, and so do single asterisks.
    for (const Case& c : {
             Case{"Summary\n- **Ship** the beta [[2]](link)\n  * Hire a designer\nplain", 2, {"Ship the beta", "Hire a designer"}},
             Case{"- Call **Ana** [[12]](https://notes.example/x?a=1)", 3, {"Call Ana"}},
             Case{"1. Numbered\n# Heading\n-No space", 3, {}},
             Case{"- one\n- two", 0, {}},
             Case{"- a [[x]](y) *b*", 1, {"a [[x]](y) *b*"}},
         }) {
        EXPECT_EQ(MeetingBrief::noteLines(QString::fromUtf8(c.notes), c.limit), c.lines) << c.notes;
    }
    using Labelled = std::pair<std::optional<QString>, std::vector<QString>>;
    // The part before the colon is lifted out once when all lines share it, and what remains of
    // each line is trimmed on both sides.
    EXPECT_EQ(MeetingBrief::commonLabel({"Ana: sends the deck", "Ana:asks legal "}),
              (Labelled{QStringLiteral("Ana"), {"sends the deck", "asks legal"}}));
    // Four reasons to leave lines as they are: a single line, a label that is too long, labels
    // that differ in case, and a line without a colon. "Idris Vale" has ten characters and is
    // refused, while the eight of the name further down are accepted.
    for (const std::vector<QString>& lines : std::vector<std::vector<QString>>{
             {"Ana: one"}, {"Idris Vale: sends it", "Idris Vale: asks"}, {"Ana: one", "ana: two"}, {"Ana: one", "two"}}) {
        EXPECT_EQ(MeetingBrief::commonLabel(lines), (Labelled{std::nullopt, lines})) << lines.front().toStdString();
    }
    // A colon at the very start still makes a shared label. The result then holds a label without
    // text, which is not the same as nullopt.
    EXPECT_EQ(MeetingBrief::commonLabel({": one", ":two"}), (Labelled{QString(), {"one", "two"}}));
    // Eight characters as a person counts them, though the accent is written
    // as a mark of its own.
    const QString renee = QStringLiteral("Rene\u0301e Ng");
    // QString::size() would say nine for this name, because the accent takes a unit of its own;
    // the length check has to count whole characters.
    EXPECT_EQ(MeetingBrief::commonLabel({renee + QStringLiteral(": one"), renee + QStringLiteral(": two")}),
              (Labelled{renee, {"one", "two"}}));
}

TEST(MeetingBriefLines, TheSpokenPersonIsFoundByFullNameOrOneFirstName) {
    const auto person = [](const char* name, const char* domain = nullptr) {
        return Person{QString::fromUtf8(name), std::nullopt, domain ? std::optional(QString::fromUtf8(domain)) : std::nullopt};
    };
    // A miss becomes the word "none", so hits and misses are compared as plain strings.
    const auto named = [](const char* text, const std::vector<Person>& people) {
        const std::optional<Person> p = MeetingBrief::personNamed(QString::fromUtf8(text), people);
        return p ? p->name : QStringLiteral("none");
    };
    // First names are compared whole: "ben" is not enough for Benjamin, which leaves Ben Lind as
    // the only match. In the next line two people are called Ben, so nobody is chosen, and after
    // that the full name settles it.
    EXPECT_EQ(named("can you ask ben about it", {person("Benjamin Ode"), person("Ben Lind")}), QStringLiteral("Ben Lind"));
    EXPECT_EQ(named("can you ask ben about it", {person("Ben Ode"), person("Ben Lind")}), QStringLiteral("none"));
    EXPECT_EQ(named("what did Ben Lind say?", {person("Ben Ode"), person("Ben Lind")}), QStringLiteral("Ben Lind"));
    // A first name of two letters does not count alone, though three letters did above. The full
    // name "al roy" is still accepted.
    EXPECT_EQ(named("ask al", {person("Al Roy")}), QStringLiteral("none"));
    EXPECT_EQ(named("ask al roy", {person("Al Roy")}), QStringLiteral("Al Roy"));
    // Acme carries a domain and is not found, although its name is spoken exactly.
    EXPECT_EQ(named("ask acme", {person("Acme", "acme.com")}), QStringLiteral("none"));
    // The apostrophe is part of the word; splitting there would leave no first name to match.
    EXPECT_EQ(named("ask o'neil", {person("O'Neil Park")}), QStringLiteral("O'Neil Park"));
}

// Signals are emitted by hand on events, and time moves only through world.clock or setNow, so no
// window system or real waiting is involved.
class WhereYouAreWatch : public ::testing::Test {
  protected:
    void SetUp() override {
        // The panel may still hold what an earlier test left, so both its content and its front
        // application are cleared first.
        panel.hide();
        panel.setFrontApp(std::nullopt);
        setNow(Timestamp{780000000});
        setShowWhereYouAre(*model, true);
        // The beat of the meeting clock is counted from this call, so a test that advances the
        // clock begins at zero.
        watchWhereYouAre(*model, events);
    }
    void setNow(Timestamp t) { test::setNow(*model, t); }

    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // The world is declared before the model that is built from its env. Members are destroyed in
    // reverse order, so the model also goes first.
    test::ModelWorld world;
    ModelHolder model = makeModel(world.env());
    WorkspaceEvents events;
};

TEST_F(WhereYouAreWatch, TheApplicationInFrontReachesThePanelWhileTheSettingIsOn) {
    emit events.frontAppChanged(QStringLiteral("firefox"));
    EXPECT_EQ(panel.frontApp(), QStringLiteral("firefox"));
    // Having no application in front is passed on as nullopt; the panel must not keep showing
    // firefox as the last one known.
    emit events.frontAppChanged(std::nullopt);
    EXPECT_EQ(panel.frontApp(), std::nullopt);

    // A brief on show outlasts the switch; with nothing of its own the panel hides.
    panel.setMarks({.meetingBrief = true});
    emit events.frontAppChanged(QStringLiteral("Gnome-terminal"));
    EXPECT_TRUE(panel.marks().meetingBrief);
    EXPECT_EQ(panel.frontApp(), QStringLiteral("Gnome-terminal"));

    setShowWhereYouAre(*model, false);
    // With the setting off, a switch leaves no application recorded: neither the new firefox nor
    // the earlier Gnome-terminal.
    emit events.frontAppChanged(QStringLiteral("firefox"));
    EXPECT_EQ(panel.frontApp(), std::nullopt);

    // Held weakly: once the model is gone a switch does nothing.
    setShowWhereYouAre(*model, true);
    // Puts a known value in the panel while the model is alive. If "Code" then changed it, or
    // cleared it, the check below would tell.
    emit events.frontAppChanged(QStringLiteral("firefox"));
    model.reset();
    emit events.frontAppChanged(QStringLiteral("Code"));
    EXPECT_EQ(panel.frontApp(), QStringLiteral("firefox"));
}

TEST_F(WhereYouAreWatch, AScreenChangeHidesThePanelWhateverItShowsAndWhateverTheSetting) {
    for (const bool on : {true, false}) {
        setShowWhereYouAre(*model, on);
        // All three marks are set again in each round because the screen change before has cleared
        // them.
        panel.setMarks({.meetingBrief = true, .ask = true, .ownContent = true});
        emit events.screensChanged();
        EXPECT_FALSE(panel.marks().any()) << on;
    }
    // Unlike an application switch, a screen change is still acted on after the model is gone.
    model.reset();
    panel.setMarks({.ownContent = true});
    emit events.screensChanged();
    EXPECT_FALSE(panel.marks().any());
}

// What keeps meeting note taking from offering a call over the panel.
TEST_F(WhereYouAreWatch, ThePanelIsInUseWhileABriefTheAskAVoiceCardOrAToastHoldsIt) {
    // This panel is shared by the process as well, so its flag has to be put back before the test
    // ends.
    speech::DictationPanel& voice = speech::sharedDictationPanel();
    const struct {
        const char* name;
        Marks marks;
        bool voiceHold;
        bool inUse;
    } cases[] = {
        {"nothing", {}, false, false},
        {"a meeting brief", {.meetingBrief = true}, false, true},
        {"the ask", {.ask = true}, false, true},
        {"a toast", {.ownContent = true}, false, true},
        {"a listening dictation", {}, true, true},
    };
    // Both inputs are written for every row. The last row has no mark at all and is still in use,
    // because the hold of a voice card is kept outside the panel's marks.
    for (const auto& c : cases) {
        panel.setMarks(c.marks);
        voice.holdsLiveCard = c.voiceHold;
        EXPECT_EQ(whereYouArePanelInUse(), c.inUse) << c.name;
    }
    // Without this the voice card would keep the panel in use, and the check after hide would fail
    // for the wrong reason.
    voice.holdsLiveCard = false;
    panel.setMarks({.meetingBrief = true, .ask = true, .ownContent = true});
    panel.hide();
    EXPECT_FALSE(whereYouArePanelInUse()) << "hiding the panel frees it";
}

TEST_F(WhereYouAreWatch, TheMeetingClockBeatsEveryThirtySecondsWhateverTheSetting) {
    const Timestamp now{780000000};
    // Both meetings begin 100 seconds ahead, so at the third beat, 90 seconds in, they are still
    // to come and within two minutes.
    std::vector<Meeting> meetings = {test::halfHourMeeting("clock-1", now + 100, {"ada@example.com"}),
                                     test::halfHourMeeting("clock-2", now + 100, {"ada@example.com"})};
    coreState(*model).setMeetings(meetings);

    // The two steps add up to exactly thirty seconds, which shows that the first look comes after
    // a full beat and not when the watch starts.
    world.clock.advance(29.9);
    EXPECT_FALSE(panel.briefedMeetings().contains("clock-1")) << "not at once";
    world.clock.advance(0.1);
    EXPECT_TRUE(panel.briefedMeetings().contains("clock-1"));
    EXPECT_FALSE(panel.briefedMeetings().contains("clock-2")) << "one meeting a beat";

    setShowWhereYouAre(*model, false);
    // This beat passes with the setting off and takes nothing. The next one, with the setting on
    // again, takes clock-2 without the watch being started anew.
    world.clock.advance(30);
    EXPECT_FALSE(panel.briefedMeetings().contains("clock-2"));
    setShowWhereYouAre(*model, true);
    world.clock.advance(30);
    EXPECT_TRUE(panel.briefedMeetings().contains("clock-2"));

    // The count is read while the model lives. After the reset the wait already under way runs
    // out, and no new one may take its place, so the number has to fall.
    const int waits = world.clock.pendingWaits();
    model.reset();
    world.clock.advance(30);
    EXPECT_LT(world.clock.pendingWaits(), waits) << "the clock ends with its model";
}

// A meeting is taken when it begins in more than 0 and at most 120 seconds, has people in it, is
// not tentative, heads-ups are on and the panel has nothing of higher claim.
TEST_F(WhereYouAreWatch, TheClockTakesTheFirstMeetingWithPeopleAboutToBegin) {
    const Timestamp now{780000000};
    const auto meeting = [&](const char* id, double startsIn, bool people = true) {
        return test::halfHourMeeting(id, now + startsIn, people ? TextList{"ada@example.com"} : TextList{});
    };
    Meeting tentative = meeting("take-tentative", 60);
    tentative.isTentative = true;
    struct Case {
        const char* name;
        Meeting meeting;
        bool taken;
        Marks marks = {};
        bool headsUpOff = false;
    };
    // Every row has its own id because a meeting is taken only once. The edges are 120 seconds,
    // which is in, and 120.5 and 0, which are out.
    const std::vector<Case> cases = {
        {"in two minutes", meeting("take-120", 120), true},
        {"in a minute", meeting("take-60", 60), true},
        {"just after two minutes", meeting("take-late", 120.5), false},
        {"begins now", meeting("take-0", 0), false},
        {"began", meeting("take-past", -60), false},
        {"nobody invited", meeting("take-alone", 60, false), false},
        {"tentative", tentative, false},
        {"heads-up off", meeting("take-off", 60), false, {}, true},
        {"the Ask panel shows", meeting("take-ask", 60), false, {.ask = true}},
        {"content of its own", meeting("take-own", 60), false, {.ownContent = true}},
    };
    for (const Case& c : cases) {
        setShowWhereYouAre(*model, true, c.headsUpOff);
        // Clears the marks that a taken meeting in an earlier row may have left, so that each row
        // starts from the state it names.
        panel.setMarks(c.marks);
        coreState(*model).setMeetings({c.meeting});
        // Calling the tick directly gives exactly one look per row, without moving the time the
        // start offsets are measured from.
        meetingClockTick(*model);
        EXPECT_EQ(panel.briefedMeetings().contains(c.meeting.id), c.taken) << c.name;
    }

    // Taken once in the run: the next look passes over it to the one after.
    setShowWhereYouAre(*model, true);
    panel.hide();
    // take-120 has the id already taken in the first row, which is why take-next is the one left
    // for this look.
    coreState(*model).setMeetings({meeting("take-120", 120), meeting("take-next", 90)});
    meetingClockTick(*model);
    EXPECT_TRUE(panel.briefedMeetings().contains("take-next"));
}

TEST_F(WhereYouAreWatch, TheClockShowsTheBriefOnceTwoMinutesAheadAndArrivalWithoutJoin) {
    const Timestamp now{780000000};
    // The address also serves as the name, so the order of people in the brief can be read
    // straight from their names.
    const auto owed = [](const char* id, const char* email) {
        Loop l = test::loop(QString::fromLatin1(id));
        l.counterpart = QString::fromLatin1(email);
        l.counterpartEmail = QString::fromLatin1(email);
        return l;
    };
    // Items owed to b (2), c (5) and d (1); a has none and no history.
    std::vector<Loop> loops;
    for (int i = 0; i < 2; ++i) {
        // qPrintable points into a temporary that lasts until the end of this statement; owed
        // copies the text before then.
        loops.push_back(owed(qPrintable(QStringLiteral("b%1").arg(i)), "b@example.com"));
    }
    // Five items are more than one person's entry holds, so the limit of three shows below.
    for (int i = 0; i < 5; ++i) {
        loops.push_back(owed(qPrintable(QStringLiteral("c%1").arg(i)), "c@example.com"));
    }
    loops.push_back(owed("d0", "d@example.com"));
    coreState(*model).setLoops(loops);
    Meeting sync = test::halfHourMeeting("Weekly sync", now + 600,
                                         {"a@example.com", "b@example.com", "c@example.com", "d@example.com"});
    coreState(*model).setMeetings({sync});
    const auto shownBriefs = [&] {
        return std::count_if(
            usageTracked(*model).begin(), usageTracked(*model).end(),
            [](const TrackedUsage& u) { return u.name == QStringLiteral("meeting_brief_shown"); });
    };

    meetingClockTick(*model);
    EXPECT_FALSE(panel.brief()) << "ten minutes ahead";
    // 480 of the 600 seconds have gone, which leaves exactly 120, the earliest moment at which the
    // clock shows a brief.
    setNow(now + 480);
    meetingClockTick(*model);
    // The lines after this read through the optional, so the test has to stop here if there is no
    // brief.
    ASSERT_TRUE(panel.brief());
    EXPECT_EQ(panel.brief()->title, QStringLiteral("Going into Weekly sync"));
    EXPECT_TRUE(panel.brief()->offersJoin);
    QStringList order;
    for (const MeetingBrief::Entry& e : panel.brief()->brief.people) {
        order << e.person.name;
    }
    // People are ordered by how much is owed to them, 5, 2 and 1, and not by their place in the
    // invitation. The first one invited has nothing to show and is left out.
    EXPECT_EQ(order, (QStringList{"c@example.com", "b@example.com", "d@example.com"}));
    EXPECT_EQ(panel.brief()->brief.people.front().items.size(), 3u);
    EXPECT_TRUE(panel.marks().meetingBrief);

    // Going into the meeting app leaves the held brief; the clock shows it once.
    arrive(*model, PlaceInFront::meeting(), std::nullopt, false);
    // An arrival does not rebuild a brief that is already up: one made on arrival would no longer
    // offer to join.
    EXPECT_TRUE(panel.brief()->offersJoin);
    panel.hide();
    meetingClockTick(*model);
    EXPECT_FALSE(panel.brief());
    // The clock has looked three times and the meeting was shown once. That it was shown is
    // remembered through hide, so the third look brings nothing back.
    EXPECT_EQ(shownBriefs(), 1);
    arrive(*model, PlaceInFront::meeting(), std::nullopt, false);
    ASSERT_TRUE(panel.brief());
    EXPECT_FALSE(panel.brief()->offersJoin);
    // Handled meetings are kept by id. The next arrival not only shows no new brief but also takes
    // down the one on show.
    panel.handledBriefs.insert(sync.id);
    arrive(*model, PlaceInFront::meeting(), std::nullopt, false);
    EXPECT_FALSE(panel.brief());
    // The panel outlives this test, so the handled id is removed again.
    panel.handledBriefs.clear();

    // A tentative meeting comes on arrival only.
    Meeting maybe = test::halfHourMeeting("Maybe", now + 540, {"c@example.com"});
    // At now + 480 this meeting is 60 seconds away and has someone owed items, so being tentative
    // is all that keeps the clock from showing it.
    maybe.isTentative = true;
    coreState(*model).setMeetings({maybe});
    panel.hide();
    meetingClockTick(*model);
    EXPECT_FALSE(panel.brief());
    arrive(*model, PlaceInFront::meeting(), std::nullopt, false);
    EXPECT_TRUE(panel.brief());
}

// The earlier record is the latest one that began before this meeting and shares an attendee,
// found by address without regard to case.
TEST(MeetingBriefNotes, AnEarlierMeetingGivesItsOpenPointsThenDecisions) {
    Meeting m = test::halfHourMeeting("Sync", Timestamp{780000000}, {"Ana@example.com"});
    const auto record = [](const char* id, double start, const char* email, MeetingSummary summary) {
        MeetingRecord r;
        r.id = QString::fromLatin1(id);
        r.title = QString::fromLatin1(id);
        r.start = Timestamp{start};
        r.attendees.push_back({QString(), QString::fromLatin1(email), std::nullopt, std::nullopt});
        r.summary = std::move(summary);
        return r;
    };
    const MeetingSummary summary = {{"Notes", {"n1"}}, {"Decisions", {"d1"}}, {"Open questions", {"q1", "q2"}}};
    // For a meeting at 780000000, "last" wins: "older" began before it, "stranger" is nearer in
    // time but has another attendee, and "later" has not begun yet.
    const std::vector<MeetingRecord> records = {
        record("older", 770000000, "ana@example.com", {{"Notes", {"old"}}}),
        record("last", 775000000, "ANA@example.com", summary),
        record("stranger", 776000000, "bo@example.com", summary),
        record("later", 790000000, "ana@example.com", summary),
    };
    EXPECT_EQ(earlierRecord(m, records)->id, QStringLiteral("last"));
    // Open questions come first although they stand last in the summary. A limit of 2 is used up
    // by q1 and q2; a limit of 5 adds d1 but leaves out n1 even with room to spare.
    EXPECT_EQ(earlierNotes(m, records, 2), (std::vector<QString>{"q1", "q2"}));
    EXPECT_EQ(earlierNotes(m, records, 5), (std::vector<QString>{"q1", "q2", "d1"}));
    // A summary that has neither open questions nor decisions gives its other points instead of
    // nothing.
    EXPECT_EQ(earlierNotes(m, {records[0]}, 2), (std::vector<QString>{"old"}));
    // Records are matched by address, so with the only attendee's address gone no record can fit.
    m.attendees.front().email.clear();
    EXPECT_EQ(earlierRecord(m, records), std::nullopt);
}

} // namespace
} // namespace brx::windows
