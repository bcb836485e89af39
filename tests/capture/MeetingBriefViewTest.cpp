// The panel's meeting brief card and ask-anywhere card without a window: the
// words for how soon, the buttons by the link and whether notes can start,
// every action closing the brief for good, the self-close after the start on
// the fake clock, the last-time rows; the ask card's states, its person
// button and its two actions. Also the entry the palette shows for a person.

#include "capture/AskAnywhere.h"
#include "capture/AskAnywhereView.h"
#include "capture/MeetingBrief.h"
#include "capture/MeetingBriefView.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/MeetingStore.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows::meeting_brief_view_test {
namespace {

// Tests two panel cards through their view objects, with the notes and person entries that feed
// them. For the brief, a meeting goes onto the shared panel, a view is made from what the panel
// then holds, and its actions are checked by whether the panel still has the brief and whether the
// meeting is marked handled. For the ask card, the tests change the AskAnywhere state and read the
// view's properties. Time is pinned to kNow, and timers run on the world's clock. The panel is
// shared between tests, so its brief, handled meetings and earlier records have to be cleared.
const Timestamp kNow{780000000};

// The boundaries show that part minutes are cut towards zero. 61 and 60 seconds both give 1, 59
// down to -59 give 0 and read as starting, and -60 gives -1, which reads as now. Rounding down
// instead would turn -59 into now.
TEST(MeetingBriefWords, HowSoonFollowsTheWholeMinutesToTheStart) {
    const struct {
        double seconds;
        const char* words;
    } cases[] = {
        {600, "in 10 min"}, {61, "in 1 min"}, {60, "in 1 min"}, {59, "starting"},
        {0, "starting"},    {-59, "starting"}, {-60, "now"},    {-3600, "now"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startsInWords(kNow + c.seconds, kNow), QString::fromLatin1(c.words)) << c.seconds;
    }
}

TEST(MeetingBriefWords, LastTimeTakesOffASharedLabelAndLeadsWithTheSource) {
    const auto rows = [](std::vector<QString> notes, std::optional<QString> from) {
        QStringList out;
        // Flattens a row to source|line, so an empty source shows up as a leading bar.
        for (const QVariant& row : lastTimeRows(notes, from)) {
            out << row.toMap()[QStringLiteral("source")].toString() + u'|' + row.toMap()[QStringLiteral("line")].toString();
        }
        return out;
    };
    // Both notes begin with the same label, so it moves to the first row's source and is cut from
    // the lines. The second row leaves its source empty instead of repeating it.
    EXPECT_EQ(rows({"Ana: sends the deck", "Ana: asks legal"}, std::nullopt),
              (QStringList{"Ana|sends the deck", "|asks legal"}));
    // A given source takes the place of the label, which is still cut from the lines.
    EXPECT_EQ(rows({"Ana: sends the deck", "Ana: asks legal"}, QStringLiteral("Design sync")),
              (QStringList{"Design sync|sends the deck", "|asks legal"}));
    // One note has nothing to share its label with, so the text stays whole.
    EXPECT_EQ(rows({"Ana: sends the deck"}, std::nullopt), (QStringList{"|Ana: sends the deck"}));
    // A source without notes gives no row, so no heading stands alone.
    EXPECT_TRUE(rows({}, QStringLiteral("Design sync")).isEmpty());
}

TEST(MeetingBriefWords, AnItemReadsItsLabelThenItsGistOrItsTitle) {
    Loop loop = test::loop(QStringLiteral("a"));
    loop.title = QStringLiteral("Re: Budget for Q3");
    const Person ana{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt};
    // Captures loop by reference, so the gist set further down is seen by the second call.
    const auto item = [&](std::optional<QString> label) {
        const QVariantMap block = personBlock({ana, {{std::move(label), loop}}, std::nullopt});
        return block[QStringLiteral("items")].toList()[0].toMap();
    };
    // With no gist the title is used, without its reply prefix. Once a gist is set it wins over
    // the title.
    EXPECT_EQ(item(std::nullopt)[QStringLiteral("title")].toString(), QStringLiteral("Budget for Q3"));
    loop.gist = QStringLiteral("Send the numbers");
    const QVariantMap labelled = item(QStringLiteral("You promised"));
    EXPECT_EQ(labelled[QStringLiteral("label")].toString(), QStringLiteral("You promised"));
    EXPECT_EQ(labelled[QStringLiteral("title")].toString(), QStringLiteral("Send the numbers"));
}

struct BriefCardTest : ::testing::Test {
    test::ModelWorld world;
    ModelHolder model = makeModel(world.env());
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // The actions handed to the view read this and linkTaken through the fixture when they are
    // called, so a test can change them without building new actions.
    bool canStart = true;
    std::vector<QString> started;
    std::vector<QString> opened;
    // What openLink returns: false stands for a link that no application accepted.
    bool linkTaken = true;

    void SetUp() override {
        panel.hide();
        panel.handledBriefs.clear();
        test::setNow(*model, kNow);
    }
    void TearDown() override {
        panel.hide();
        panel.handledBriefs.clear();
    }
    // startsIn is in seconds from kNow and may be negative for a meeting that has already begun.
    // Without a link, joinURL is left unset.
    static MeetingBrief brief(std::optional<QString> link, double startsIn = 120) {
        MeetingBrief b;
        b.meeting = test::halfHourMeeting("Roadmap review", kNow + startsIn, {"ana@lima.example"});
        if (link) {
            b.meeting.joinURL = Url(*link);
        }
        return b;
    }
    // Shows `b` on the panel and makes its card under the panel's number.
    std::unique_ptr<MeetingBriefView> shown(const MeetingBrief& b, bool offersJoin) {
        // The brief has to be on the panel before the view is made, because the view is built from
        // the panel's own copy and not from b.
        panel.showBrief(QStringLiteral("Going into ") + b.meeting.title, b, offersJoin);
        MeetingBriefActions actions;
        actions.canStartNotes = [this] { return canStart; };
        actions.startNotes = [this](const Meeting& m) { started.push_back(m.id); };
        actions.openLink = [this](const Url& url) {
            opened.push_back(url.text);
            return linkTaken;
        };
        return std::unique_ptr<MeetingBriefView>(makeMeetingBriefView(*model, *panel.brief(), nullptr, std::move(actions), nullptr));
    }
};

// Join needs both the offer and a web link, so a file link counts as none. Start notes depends on
// canStart alone, and it turns quiet when Join stands beside it.
TEST_F(BriefCardTest, TheButtonsFollowTheJoinOfferTheLinkAndWhetherNotesCanStart) {
    const struct {
        const char* name;
        bool offersJoin;
        std::optional<QString> link;
        bool canStart;
        bool startNotes, quiet, join;
    } cases[] = {
        {"both", true, QStringLiteral("https://meet.google.com/abc"), true, true, true, true},
        {"arrival: no Join", false, QStringLiteral("https://meet.google.com/abc"), true, true, false, false},
        {"no link", true, std::nullopt, true, true, false, false},
        {"a file link", true, QStringLiteral("file:///etc/passwd"), true, true, false, false},
        {"join alone", true, QStringLiteral("https://zoom.us/j/1"), false, false, true, true},
        {"nothing", false, std::nullopt, false, false, false, false},
    };
    for (const auto& c : cases) {
        canStart = c.canStart;
        const auto view = shown(brief(c.link), c.offersJoin);
        EXPECT_EQ(view->showsStartNotes(), c.startNotes) << c.name;
        EXPECT_EQ(view->showsJoin(), c.join) << c.name;
        EXPECT_EQ(view->showsButtons(), c.startNotes || c.join) << c.name;
        // The quiet property is compared only where the button shows. In the row with Join alone
        // its value does not matter.
        if (c.startNotes) {
            EXPECT_EQ(view->property("startNotesQuiet").toBool(), c.quiet) << c.name;
        }
    }
}

TEST_F(BriefCardTest, StartNotesJoinAndCloseEachCloseTheBriefForGood) {
    const MeetingBrief b = brief(QStringLiteral("https://meet.google.com/abc"));
    for (const char* action : {"startNotes", "join", "close"}) {
        started.clear();
        opened.clear();
        // Without this the mark left by the previous action would satisfy the check below, and an
        // action that fails to set it would go unnoticed.
        panel.handledBriefs.clear();
        const auto view = shown(b, true);
        // Calls the method by its name at run time, so it must stay invokable through Qt's
        // meta-object. After a rename this still compiles, but the brief stays up and the next
        // check fails.
        QMetaObject::invokeMethod(view.get(), action);
        EXPECT_FALSE(panel.brief()) << action;
        EXPECT_TRUE(panel.handledBriefs.contains(b.meeting.id)) << action;
        // Joining opens the link without starting notes, starting notes opens no link, and closing
        // does neither.
        EXPECT_EQ(started.size(), std::string(action) == "startNotes" ? 1u : 0u) << action;
        EXPECT_EQ(opened, std::string(action) == "join" ? std::vector<QString>{"https://meet.google.com/abc"}
                                                        : std::vector<QString>{})
            << action;
    }
}

TEST_F(BriefCardTest, AJoinLinkNoApplicationTookLeavesTheBriefUpAndOfferedAgain) {
    linkTaken = false;
    const MeetingBrief b = brief(QStringLiteral("https://meet.google.com/abc"));
    const auto view = shown(b, true);
    view->join();
    EXPECT_TRUE(panel.brief());
    // Leaving the meeting out of the handled set is what lets the brief be offered again. Marking
    // it before the link is known to have opened would lose it.
    EXPECT_FALSE(panel.handledBriefs.contains(b.meeting.id));
    EXPECT_EQ(view->joinProblem(), QStringLiteral("Couldn't open the call link"));
}

// Five minutes ahead the card goes 5:30 later, the meeting not handled; a
// card the panel has replaced takes nothing down.
TEST_F(BriefCardTest, TheCardGoesHalfAMinuteAfterTheStartUnlessReplaced) {
    const MeetingBrief b = brief(std::nullopt, 300);
    auto view = shown(b, true);
    // appeared() has to be called by hand, since there is no window to do it, and the countdown to
    // the self-close runs from there.
    view->appeared();
    EXPECT_TRUE(view->arrived());
    // The start is 300 seconds away and the card stays 30 more, so it is still up at 329 and gone
    // at 330. Advancing in these two steps pins the exact second.
    world.clock.advance(329);
    EXPECT_TRUE(panel.brief());
    world.clock.advance(1);
    EXPECT_FALSE(panel.brief());
    EXPECT_FALSE(panel.handledBriefs.contains(b.meeting.id));

    view = shown(b, true);
    view->appeared();
    // No view is made for this second brief, so the one timer running belongs to the replaced
    // card. It falls due at 330 seconds, within the 400 advanced below, and must leave the newer
    // brief alone.
    panel.showBrief(QStringLiteral("Going into Another"), brief(std::nullopt, 600), false);
    world.clock.advance(400);
    EXPECT_TRUE(panel.brief());

    // A card already past its start waits the half minute only.
    view = shown(brief(std::nullopt, -600), true);
    view->appeared();
    // The start lies 600 seconds back, so the time until the start counts as zero. Adding 30 to
    // the negative distance would give a moment already past.
    world.clock.advance(30);
    EXPECT_FALSE(panel.brief());
}

// ---- Earlier notes from the store of recorded meetings

// Records read whole only through the store: the index keeps no summary.
class Recorded : public meetings::MeetingRecordSource {
  public:
    std::vector<MeetingRecord> records;
    std::vector<MeetingRecord> readAll() override { return records; }
    // Finds the record by its id and returns a copy, or nothing when the id is unknown.
    std::optional<MeetingRecord> load(const QString& id) override {
        for (const MeetingRecord& r : records) {
            if (r.id == id) {
                return r;
            }
        }
        return std::nullopt;
    }
};

TEST(EarlierRecords, TheLastEarlierMeetingWithOneOfThePeopleGivesTheBriefItsNotes) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // Emptied first because the wait below ends as soon as the list holds something, and a
    // leftover record would end it too early.
    panel.earlierRecords.clear();
    auto source = std::make_unique<Recorded>();
    // Uses the same string for id and title, and takes the start as seconds relative to kNow.
    const auto record = [](const char* id, double start, const char* email) {
        MeetingRecord r;
        r.id = QString::fromLatin1(id);
        r.title = QString::fromLatin1(id);
        r.start = kNow + start;
        r.attendees.push_back({QString(), QString::fromLatin1(email), std::nullopt, std::nullopt});
        r.summary = MeetingSummary{{QStringLiteral("Open questions"), {QStringLiteral("Who writes the post")}}};
        return r;
    };
    // The offsets are one day, two days and one hour ago. The stranger's meeting is the latest but
    // shares no attendee, so the expected choice is the later of the two with Ana, not the latest
    // overall.
    source->records = {record("Design sync", -86400, "ana@lima.example"), record("Older", -172800, "ana@lima.example"),
                       record("Stranger", -3600, "cy@park.example")};
    meetings::MeetingStore store(std::move(source));
    // Passes a plain pointer to a local store, so clearBriefRecords has to take it back before
    // this test returns.
    setBriefRecords(&store);
    // The address is written in different capitals from the records, so a match proves that case
    // is ignored.
    const Meeting m = test::halfHourMeeting("Roadmap review", kNow + 120, {"Ana@Lima.example"});
    readEarlierRecord(m);
    // The record does not arrive by the time readEarlierRecord returns, so the test waits for it.
    // The assertion also guards front().
    ASSERT_TRUE(test::spinUntil([&] { return !panel.earlierRecords.empty(); }));
    EXPECT_EQ(panel.earlierRecords.front().id, QStringLiteral("Design sync"));

    const std::optional<MeetingBrief> brief = meetingBrief(model, m, panelBriefReading(model));
    ASSERT_TRUE(brief);
    // The brief takes the point under the summary's heading and leaves the heading itself out.
    EXPECT_EQ(brief->notes, std::vector<QString>{QStringLiteral("Who writes the post")});
    // The pair is the earlier meeting's id and title, equal here because the helper gives both the
    // same text.
    EXPECT_EQ(brief->notesFrom, std::pair(QStringLiteral("Design sync"), QStringLiteral("Design sync")));

    // The meeting's own notes come first, and name no earlier meeting.
    dayState(model).setMeetingNotes({{QStringLiteral("meeting:") + m.id,
                                      MeetingNotes::found(QStringLiteral("- Beta first\n- Pricing"), kNow)}});
    const std::optional<MeetingBrief> own = meetingBrief(model, m, panelBriefReading(model));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->notes, (std::vector<QString>{"Beta first", "Pricing"}));
    EXPECT_EQ(own->notesFrom, std::nullopt);
    clearBriefRecords(&store);
    panel.earlierRecords.clear();
}

// ---- The entry the palette shows for a person

TEST(PersonEntry, NotesComeFromThePersonsKeptNotesAndNeverForACompany) {
    // Notes are looked up by address when there is one and otherwise by the name in lower case, so
    // Bo Chen is found under bo chen.
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    const Person ana{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt};
    const Person byName{QStringLiteral("Bo Chen"), std::nullopt, std::nullopt};
    const Person company{QStringLiteral("Lima"), std::nullopt, QStringLiteral("lima.example")};
    // Mixes what has to be cleaned: a heading line that is no bullet, bold marks, a citation link,
    // and an indented bullet with another sign. The third bullet checks the limit, as the expected
    // result stops at two lines.
    const QString notes = QStringLiteral("Summary\n- **Ship** the beta [[2]](link)\n  * Hire a designer\n- Third");
    dayState(model).setMeetingNotes(
        {{QStringLiteral("person:ana@lima.example"), MeetingNotes::found(notes, kNow)},
         {QStringLiteral("person:bo chen"), MeetingNotes::found(QStringLiteral("- Bo's line"), kNow)},
         {QStringLiteral("person:lima"), MeetingNotes::found(notes, kNow)}});
    EXPECT_EQ(personNoteLines(model, ana), (std::vector<QString>{"Ship the beta", "Hire a designer"}));
    EXPECT_EQ(personNoteLines(model, byName), std::vector<QString>{"Bo's line"});
    // Notes are stored under the company's name too, so the empty result comes from it being a
    // company and not from a missing entry.
    EXPECT_TRUE(personNoteLines(model, company).empty());
}

// ---- The ask-anywhere card

struct CountingPanel : AskPanel {
    int hides = 0;
    void show(const QString&) override {}
    void hide() override { ++hides; }
    void setVoiceHold(bool) override {}
};

struct AskCardTest : ::testing::Test {
    AskAnywhere ask;
    CountingPanel panel;
    std::vector<QString> openedPeople;
    void SetUp() override { ask.panel = &panel; }
    // With canOpen false the function stays empty, which tells the view that people cannot be
    // opened here.
    std::unique_ptr<AskAnywhereView> view(bool canOpen = true) {
        std::function<void(const Person&)> open;
        if (canOpen) {
            open = [this](const Person& p) { openedPeople.push_back(p.name); };
        }
        return std::unique_ptr<AskAnywhereView>(makeAskAnywhereView(ask, nullptr, false, std::move(open), nullptr));
    }
    void name(MeetingBrief::Entry entry, QStringList notes = {}) {
        AskAnywhere::Showing s{AskAnywhere::Showing::Case::person};
        // The person is copied out before the entry is moved on the next line; in the other order
        // it would be read from a moved-from object.
        s.person = entry.person;
        s.entry = std::move(entry);
        s.notes = std::move(notes);
        ask.setShowing(std::move(s));
    }
};

TEST_F(AskCardTest, ListeningShowsWhatIsHeardAndOnlyAnEmptyTextReadsListening) {
    const auto card = view();
    EXPECT_EQ(card->state(), QStringLiteral("listening"));
    EXPECT_EQ(card->heardLine(), QStringLiteral("Listening\u2026"));
    // Three spaces are not empty text. They are shown as they are and do not bring back the
    // listening words.
    ask.setHeard(QStringLiteral("   "));
    EXPECT_EQ(card->heardLine(), QStringLiteral("   "));
    ask.setHeard(QStringLiteral("what's open with Ana"));
    EXPECT_EQ(card->heardLine(), QStringLiteral("what's open with Ana"));
}

TEST_F(AskCardTest, NothingOpenShowsOnlyWithoutItemsAndWithoutALastReply) {
    const auto card = view();
    const Person ana{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt};
    const Loop loop = test::loop(QStringLiteral("a"));
    const struct {
        const char* name;
        MeetingBrief::Entry entry;
        bool nothingOpen;
    } cases[] = {
        {"items", {ana, {{std::nullopt, loop}}, std::nullopt}, false},
        {"a last reply", {ana, {}, QStringLiteral("You replied 3d ago: Budget")}, false},
        {"neither", {ana, {}, std::nullopt}, true},
    };
    // One view serves all the cases: it reads the state behind it at each call, so setting a new
    // entry is enough.
    for (const auto& c : cases) {
        name(c.entry);
        EXPECT_EQ(card->state(), QStringLiteral("person")) << c.name;
        EXPECT_EQ(card->showsNothingOpen(), c.nothingOpen) << c.name;
        EXPECT_TRUE(card->lastTime().isEmpty()) << c.name;
    }
    // Notes fill the last-time rows even when nothing is open, so the two are decided separately.
    name({ana, {}, std::nullopt}, {QStringLiteral("Ship the beta")});
    EXPECT_EQ(card->lastTime().size(), 1);
}

// A domain marks a company, whose name is used whole. A person gives the first word of the name,
// and without a name the part of the address before the sign, capitalised, so bo becomes Bo. With
// neither, the words end after the space.
TEST_F(AskCardTest, TheButtonNamesACompanyWhollyElseAFirstNameElseOneFromTheAddress) {
    const struct {
        Person person;
        const char* button;
    } cases[] = {
        {{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt}, "Everything with Ana"},
        {{QStringLiteral("Lima Studio"), std::nullopt, QStringLiteral("lima.example")}, "Everything with Lima Studio"},
        {{QString(), QStringLiteral("bo@chen.example"), std::nullopt}, "Everything with Bo"},
        {{QString(), std::nullopt, std::nullopt}, "Everything with "},
    };
    const auto card = view();
    for (const auto& c : cases) {
        name({c.person, {}, std::nullopt});
        EXPECT_EQ(card->personButton(), QString::fromLatin1(c.button)) << c.button;
    }
}

TEST_F(AskCardTest, CloseHidesThePanelAndThePersonButtonOpensThenHides) {
    const Person ana{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example"), std::nullopt};
    name({ana, {}, std::nullopt});
    const auto card = view();
    card->close();
    // Closing hides the panel and leaves the shown person in place.
    EXPECT_EQ(panel.hides, 1);
    EXPECT_EQ(card->state(), QStringLiteral("person")) << "the palette keeps its state";
    card->openPerson();
    EXPECT_EQ(openedPeople, std::vector<QString>{QStringLiteral("Ana Lima")});
    // The count runs on from the close above, so 2 means that opening the person hid the panel
    // exactly once.
    EXPECT_EQ(panel.hides, 2);

    // Where the person cannot be opened, there is no button.
    const auto unwired = view(false);
    EXPECT_EQ(unwired->personButton(), QString());
    unwired->openPerson();
    // Without a way to open the person the call does nothing at all, so the panel is not hidden a
    // third time.
    EXPECT_EQ(panel.hides, 2);
}

} // namespace
} // namespace brx::windows::meeting_brief_view_test
