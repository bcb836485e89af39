/*
 * Checks the notebook's panes around a meeting, from the pure functions that pick words, bars and
 * rows up to the pane objects built on a model. The pane tests share one pattern: the fixture pins
 * the model's clock to a fixed moment, the test puts cards, e-mail looks or notes into the core or
 * day state, and the pane is then read through its getters. Several tests build the pane first and
 * change the state afterwards, so they also prove that an open pane follows the model. One test
 * draws the ended pane in a real window, and the last reads the day headings of the meetings page.
 */
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "windows/pages/NotebookBrief.h"
#include "windows/pages/NotebookEnded.h"
#include "windows/pages/NotebookFrame.h"
#include "windows/pages/NotebookToDo.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/records/LastEmailLook.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Moment.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/windows/ModelWithDefaults.h"
#include "tests/windows/PaneWindow.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/MeetingsPage.h"
#include "windows/pages/PageBlocks.h"
#include "meetings/MeetingStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows::notebook_panes_test {
namespace {

// Days are in June 2026 and the hour is local time, because QDateTime without a zone uses the
// system's. The same call therefore gives another instant when the process runs in another zone,
// but the wall-clock hour stays as written.
Timestamp at(int day, int hour, int minute = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(2026, 6, day), QTime(hour, minute)).toSecsSinceEpoch()));
}
// Wednesday 10 June 2026, 15:00 local. The expected words below are worked out from this moment,
// so moving it changes weekday names, minute counts and which cards belong to today. It is
// computed once, when the program starts, before a test can set a time zone of its own.
const Timestamp kNow = at(10, 15);

// Name and address are both set, because the brief ties a card to an attendee and the meetings
// here list attendees by address.
Loop withAna(Loop loop) {
    loop.counterpart = QStringLiteral("Ana Lima");
    loop.counterpartEmail = QStringLiteral("ana@lima.example");
    return loop;
}

// The meeting starts four minutes after kNow, at 15:04, and lasts half an hour. That puts it
// inside the hour in which the starting-soon words show. Without a link joinURL keeps its default,
// so such a meeting has nothing to join.
Meeting meetingWith(const TextList& attendees, std::optional<QString> link = std::nullopt) {
    Meeting m = test::halfHourMeeting(QStringLiteral("Roadmap review"), kNow + 240, attendees);
    if (link)
        m.joinURL = Url(*link);
    return m;
}

TEST(NotebookBriefWords, TheStartingSoonWordsOnlyWithinTheHour) {
    // Whole minutes are rounded down but never below one: 90 s gives 1 and 3599 s gives 59, while
    // 30 s is lifted from 0 to 1. Both ends are shut out, so exactly 3600 s and exactly 0 s give
    // no words, as does a start already past.
    const struct {
        double seconds;
        std::optional<QString> words;
    } cases[] = {
        {30, QStringLiteral("in 1 min")},   {90, QStringLiteral("in 1 min")},   {120, QStringLiteral("in 2 min")},
        {3599, QStringLiteral("in 59 min")}, {3600, std::nullopt},              {0, std::nullopt},
        {-30, std::nullopt},                {-3600, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startingSoonWords(kNow + c.seconds, kNow), c.words) << c.seconds;
    }
}

TEST(NotebookBriefWords, AnItemReadsItsGistElseItsTitleWithoutReplyPrefixes) {
    Loop loop = test::loop(QStringLiteral("a"));
    loop.title = QStringLiteral("Re: Fwd: Budget for Q3");
    // Both stacked prefixes go, not just the first one.
    EXPECT_EQ(briefItemText(loop), QStringLiteral("Budget for Q3"));
    loop.gist = QStringLiteral("Send the numbers");
    // The title is still set here, which shows that a gist wins over it rather than filling in for
    // a missing one.
    EXPECT_EQ(briefItemText(loop), QStringLiteral("Send the numbers"));
}

// The brief's Join opens the meeting's link only when it is https with a host.
TEST(NotebookBriefWords, OnlyHttpsLinksWithAHostOpen) {
    // The cases fail for separate reasons: a scheme other than https, even plain http on a host
    // that is accepted with https, and an https link whose host is empty.
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://meet.google.com/abc-defg-hij", true}, {"http://meet.google.com/abc", false},
        {"javascript:alert(1)", false},                 {"https:///no-host", false},
        {"file:///etc/passwd", false},                  {"smb://server/share", false},
    };
    for (const auto& c : cases) {
        Meeting meeting;
        meeting.joinURL = Url(QString::fromLatin1(c.link));
        EXPECT_EQ(notebookJoinLink(meeting).has_value(), c.opens) << c.link;
    }
}

TEST(NotebookBriefWords, TheBarFollowsTheLinkAndWhetherNotesCanStart) {
    // The first argument is whether there is a link to open, the second whether notes can start.
    // Each of the four combinations has its own bar, so a swapped pair of arguments would show up
    // in the two middle cases.
    EXPECT_EQ(briefBar(true, true), BriefBar::startAndJoin);
    EXPECT_EQ(briefBar(true, false), BriefBar::join);
    EXPECT_EQ(briefBar(false, true), BriefBar::start);
    EXPECT_EQ(briefBar(false, false), BriefBar::none);
}

// The recorder and the dictation are members while the panes are made inside the test bodies, so a
// pane is gone before the objects it was given. The clock is set in SetUp because the pane's words
// depend on it from the first read.
struct BriefShown : ::testing::Test, test::ModelWithDefaults {
    MeetingRecorder recorder;
    Dictation dictation;
    void SetUp() override { test::setNow(model, kNow); }
    std::unique_ptr<MeetingBriefPane> pane(const Meeting& m) {
        return std::make_unique<MeetingBriefPane>(model, recorder, m, nullptr, &dictation);
    }
};

// The people with something open or a last e-mail, in the invitation's
// order, at most three; nobody else, and never a room.
TEST_F(BriefShown, ThePeopleWithSomethingOpenOrALastEmail) {
    Loop promise = withAna(test::loop(QStringLiteral("p1"), Loop::Kind::promise));
    promise.title = QStringLiteral("Send the deck");
    // Ana qualifies through an open promise and has no e-mail look; the other three below qualify
    // through a look and have no card. Cy's and di's looks hold no e-mail, and cy is still listed,
    // so a look alone is enough.
    coreState(model).setLoops({promise});
    dayState(model).setLastEmails({{QStringLiteral("bo@bo.example"),
                                    LastEmailLook{LastEmail{QStringLiteral("Budget"), kNow - 60}, kNow}},
                                   {QStringLiteral("cy@cy.example"), LastEmailLook{std::nullopt, kNow}},
                                   {QStringLiteral("di@di.example"), LastEmailLook{std::nullopt, kNow}}});
    // Six attendees come down to three: quiet has neither card nor look, the room's resource
    // address is dropped, and di would qualify but comes fourth after ana, bo and cy.
    const Meeting m = meetingWith({"quiet@q.example", "ana@lima.example", "room-1@resource.calendar.google.com",
                                   "bo@bo.example", "cy@cy.example", "di@di.example"});
    const std::optional<BriefOfMeeting> brief = meetingBrief(model, m);
    ASSERT_TRUE(brief);
    std::vector<QString> names;
    for (const BriefEntry& e : brief->people)
        names.push_back(e.name);
    // The names are the addresses as invited, although ana's card carries her full name.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("ana@lima.example"), QStringLiteral("bo@bo.example"),
                                           QStringLiteral("cy@cy.example")}));
    ASSERT_EQ(brief->people[0].items.size(), 1u);
    EXPECT_EQ(brief->people[0].items[0].label, QStringLiteral("You promised"));
    EXPECT_EQ(brief->people[0].lastBetween, std::nullopt);
    EXPECT_EQ(brief->people[1].lastBetween, QStringLiteral("Last email with bo@bo.example, today: \u201cBudget\u201d"));

    // The pane is a temporary that ends with this statement; the list is held by value, so it can
    // be read afterwards. The line checked below joins the item's label and its text with two
    // spaces.
    const QVariantList people = pane(m)->people();
    ASSERT_EQ(people.size(), 3);
    const QVariantMap item = people[0].toMap()[QStringLiteral("items")].toList()[0].toMap();
    EXPECT_EQ(item[QStringLiteral("line")].toString(), QStringLiteral("You promised  Send the deck"));
}

// What was said last time: the meeting's own notes, without citations and
// blank lines; nothing at all to brief gives no brief.
TEST_F(BriefShown, LastTimeComesFromTheMeetingsNotesAndNothingGivesNoBrief) {
    const Meeting m = meetingWith({"quiet@q.example"});
    // An attendee without cards or looks, and no notes, leaves nothing to brief. The pane is still
    // built for such a meeting and has to answer with empty lists.
    EXPECT_EQ(meetingBrief(model, m), std::nullopt);
    auto shown = pane(m);
    EXPECT_FALSE(shown->showsLastTime());
    EXPECT_TRUE(shown->people().isEmpty());

    // Notes are looked up by "meeting:" followed by the meeting's id, so the second entry must not
    // leak in. The pane already exists at this point and has to pick the notes up without being
    // rebuilt.
    dayState(model).setMeetingNotes(
        {{QStringLiteral("meeting:") + m.id,
          MeetingNotes::found(QStringLiteral("Beta to five partners [[1]](note-1)\n\n  Pricing open  "),
                              kNow)},
         {QStringLiteral("meeting:other"), MeetingNotes::found(QStringLiteral("Not this one"), kNow)}});
    EXPECT_TRUE(shown->showsLastTime());
    // The citation and the spaces around each line are cut and the blank line is dropped, which
    // leaves two entries. The source stays empty because these are not a recording's notes.
    EXPECT_EQ(shown->notes(), (QStringList{QStringLiteral("Beta to five partners"), QStringLiteral("Pricing open")}));
    EXPECT_EQ(shown->notesFrom(), QString());
}

// Without the service's notes, the last recording's notes are what was said
// last time, with the way to open it; a recording without notes gives no
// block at all.
TEST_F(BriefShown, TheLastRecordingsNotesStandInForTheServices) {
    const Meeting m = meetingWith({"quiet@q.example"});
    auto shown = pane(m);
    std::vector<QString> opened;
    // Opening is handed to this callback, so the test can see which recording's id the pane asks
    // for without a page to show it.
    shown->openRecord = [&](const QString& id) { opened.push_back(id); };
    MeetingRecord earlier;
    earlier.id = QStringLiteral("rec-1");
    earlier.title = QStringLiteral("Roadmap review");
    // The record has a title but no notes, and the title alone must not bring up the block.
    shown->takeEarlier(earlier);
    EXPECT_FALSE(shown->showsLastTime());
    EXPECT_EQ(shown->notesFrom(), QString());

    earlier.notes = QStringLiteral("Ship it\n");
    // Handing over the same recording again replaces what was held. The trailing line break gives
    // no empty second entry, and the source now names the recording's title with an arrow.
    shown->takeEarlier(earlier);
    EXPECT_EQ(shown->notes(), QStringList{QStringLiteral("Ship it")});
    EXPECT_EQ(shown->notesFrom(), QStringLiteral("Roadmap review \u203A"));
    shown->openEarlier();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("rec-1")});

    // The recording is still held by the pane, yet the service's notes take precedence as soon as
    // they arrive, and the recording's name goes with its notes.
    dayState(model).setMeetingNotes(
        {{QStringLiteral("meeting:") + m.id, MeetingNotes::found(QStringLiteral("Said"), kNow)}});
    EXPECT_EQ(shown->notes(), QStringList{QStringLiteral("Said")});
    EXPECT_EQ(shown->notesFrom(), QString());
}

// The brief is kept while only the clock moves, and read again once the
// cards it was read from change.
TEST_F(BriefShown, TheBriefIsKeptAcrossTicksAndDroppedWhenTheCardsChange) {
    coreState(model).setLoops({withAna(test::loop(QStringLiteral("p1"), Loop::Kind::promise))});
    auto shown = pane(meetingWith({"ana@lima.example"}));
    // Reading the people first makes the pane work out its brief, so there is something to keep
    // when the clock starts to move.
    ASSERT_EQ(shown->people().size(), 1);
    QSignalSpy changed(shown.get(), &MeetingBriefPane::changed);
    // The app's clock, second by second within the minute.
    for (int s = 1; s <= 5; ++s)
        list::advanceClock(model, kNow + s);
    // The signal stays silent although the minute words move on. Five seconds in, 235 s remain,
    // which rounds down to 3 minutes; at 61 s it is 179 s and so 2 minutes. The words must
    // therefore be worked out from the clock on reading, not stored with the brief.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(shown->soon(), QStringLiteral("in 3 min"));
    list::advanceClock(model, kNow + 61);
    EXPECT_EQ(shown->soon(), QStringLiteral("in 2 min"));

    coreState(model).setLoops({});
    // At least one signal is asked for, not exactly one, because what matters is that the change
    // is announced and not how often.
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(shown->people().isEmpty());
}

// Join opens only an https link with a host, through the opener; the bar
// shows "Join" only then.
TEST_F(BriefShown, JoinOpensOnlyHttpsLinks) {
    // Each link is tried through both ways of joining, since joinAndStartNotes could otherwise get
    // past a check made in join alone. The empty bar also shows that notes cannot start in this
    // fixture; if they could, the bar would offer to start them.
    for (const char* link : {"http://zoom.us/j/1", "javascript:alert(1)", "https:///x"}) {
        auto shown = pane(meetingWith({"ana@lima.example"}, QString::fromLatin1(link)));
        std::vector<QUrl> opened;
        shown->openLink = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        shown->join();
        shown->joinAndStartNotes();
        EXPECT_TRUE(opened.empty()) << link;
        EXPECT_EQ(shown->bar(), QString()) << link;
    }
    auto shown = pane(meetingWith({"ana@lima.example"}, QStringLiteral("https://zoom.us/j/1")));
    std::vector<QUrl> opened;
    // The opener is replaced before join is called, so no browser starts during the test and the
    // exact address passed on can be compared.
    shown->openLink = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    EXPECT_EQ(shown->bar(), QStringLiteral("join"));
    shown->join();
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl(QStringLiteral("https://zoom.us/j/1"))}));
}

// The meta line: the time line, then the starting-soon words while the
// start is under an hour away.
TEST_F(BriefShown, TheMetaLineCarriesTheStartingSoonWords) {
    // The time line is worded by locale, so the locale is fixed before the pane and the expected
    // text are made.
    test::ScopedLocale english;
    auto shown = pane(meetingWith({"ana@lima.example"}));
    const QString timeLine = meetingTimeLine(kNow + 240, kNow + 240 + 1800, kNow);
    EXPECT_EQ(shown->meta(), timeLine + QStringLiteral(" \u00B7 in 4 min"));
    EXPECT_EQ(shown->frame()->meta(), timeLine + QStringLiteral(" \u00B7 in 4 min"));
    // The clock is now 60 s past the 15:04 start. The words leave together with the dot before
    // them, so the line is the bare time line again.
    list::advanceClock(model, kNow + 300);
    EXPECT_EQ(shown->frame()->meta(), timeLine);
}

// ---- The to-do list and the recap's actions

TEST(NotebookToDoRows, MineThenTheirsWithWhoAndDue) {
    Loop mine = test::loop(QStringLiteral("promise:notes-r:0"), Loop::Kind::promise);
    mine.title = QStringLiteral("Send the beta");
    // The due words live in the promise reference, so the reference has to exist before they can
    // be set. The next card has none and must give an empty due column instead of failing.
    mine.promise = PromiseRef{};
    mine.promise->due = QStringLiteral("Friday");
    Loop mineNoDue = test::loop(QStringLiteral("promise:notes-r:1"), Loop::Kind::promise);
    mineNoDue.title = QStringLiteral("Book the room");
    Loop theirs = test::loop(QStringLiteral("owed:notes-r:2"), Loop::Kind::followUp);
    theirs.title = QStringLiteral("Share the pricing");
    theirs.counterpart = QStringLiteral("Ana Lima");
    Loop byAddress = theirs;
    byAddress.id = QStringLiteral("owed:notes-r:3");
    byAddress.counterpart = QString();
    byAddress.counterpartEmail = QStringLiteral("bo@bo.example");
    Loop nobody = theirs;
    nobody.id = QStringLiteral("owed:notes-r:4");
    nobody.counterpart = QString();
    nobody.counterpartEmail = std::nullopt;

    QStringList rows;
    // The columns are joined with bars so that an empty one stays visible: a row without a due
    // date ends in a bar, and one without a person has two bars in a row.
    for (const ToDoRowText& row : toDoRows({mine, mineNoDue}, {theirs, byAddress, nobody}))
        rows << row.id + u'|' + row.who + u'|' + row.what + u'|' + row.due;
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("promise:notes-r:0|You|Send the beta|Friday"),
                        QStringLiteral("promise:notes-r:1|You|Book the room|"),
                        QStringLiteral("owed:notes-r:2|Ana|Share the pricing|"),
                        QStringLiteral("owed:notes-r:3|Bo|Share the pricing|"),
                        QStringLiteral("owed:notes-r:4||Share the pricing|"),
                    }));
    EXPECT_TRUE(toDoRows({}, {}).empty());
}

TEST(NotebookRecapActions, ThePillNamesTheRecipientsOnlyWhileTheMailIsToGo) {
    Loop recap = test::loop(QStringLiteral("recap:notes-r"), Loop::Kind::recap);
    recap.title = QStringLiteral("Send a recap of Roadmap review");
    EXPECT_EQ(recapFollowUpLabel(recap), recap.title) << "no recap reference";
    // A fresh reference has no recipients and is not marked as sent. The card is built up one
    // condition at a time, and the label leaves the title only when a reference and a recipient
    // are there and the mail has not gone.
    recap.recap = RecapRef{};
    EXPECT_EQ(recapFollowUpLabel(recap), recap.title) << "nobody to send to";
    recap.recap->to = {RecapRef::Recipient{QStringLiteral("Ana Lima"), QStringLiteral("ana@lima.example")}};
    EXPECT_EQ(recapFollowUpLabel(recap), QStringLiteral("Follow-up to Ana"));
    recap.recap->emailSent = true;
    EXPECT_EQ(recapFollowUpLabel(recap), recap.title) << "already sent";
}

TEST(NotebookRecapActions, LaterThenSkipWithCapitalReturnWords) {
    // Locale and zone are fixed before the model and the calendar are made, since the return words
    // depend on both.
    test::ScopedLocale english;
    test::ScopedTimeZone zone("UTC");
    test::ModelWithDefaults env;
    test::setNow(env.model, kNow);
    Loop recap = test::loop(QStringLiteral("recap:notes-r"), Loop::Kind::recap);
    // The order is part of the contract: the choices for later come first and must not be empty,
    // and putting the card away comes last.
    const std::vector<RecapMoreItem> items = recapMoreItems(env.model, recap);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].which, RecapMoreItem::Case::later);
    EXPECT_FALSE(items[0].later.empty());
    EXPECT_EQ(items[1].which, RecapMoreItem::Case::putAway);
    EXPECT_EQ(items[1].putAway, QStringLiteral("Skip"));
    const Calendar calendar = Calendar::current();
    const QString words = laterReturnWords(kNow + 86400, kNow, calendar);
    EXPECT_TRUE(words.startsWith(u'T')) << words.toStdString();
    // Everything after the first letter must equal the ordinary words for the same time, so the
    // capital is the sole difference between the two forms.
    EXPECT_EQ(words.mid(1), whenWords(kNow + 86400, kNow, calendar).mid(1));
}

// ---- The ended pane

TEST(NotebookEndedWords, TheOfferByWhatNotesCanDo) {
    // Being able to start wins. Otherwise turning on is offered only while the preview is there
    // and notes are off; with notes already on but unable to start, there is nothing to offer.
    const struct {
        bool canStart, preview, on;
        EndedOffer offer;
    } cases[] = {
        {true, true, true, EndedOffer::start},     {false, true, false, EndedOffer::turnOn},
        {false, true, true, EndedOffer::none},     {false, false, false, EndedOffer::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(endedOffer(c.canStart, c.preview, c.on), c.offer) << c.canStart << c.preview << c.on;
    }
    test::ScopedLocale english;
    // The space before PM is the narrow no-break one, so comparing with a plain space would fail.
    EXPECT_EQ(endedAtWords(at(10, 14, 30), Calendar::current()), QStringLiteral("Ended 2:30\u202FPM"));
}

// The meeting ran from 14:00 to 14:30 on the clock's own day and so ended half an hour before now.
// Cards belong to it by their title and that day, which is why the tests vary just those two.
struct EndedShown : ::testing::Test, test::ModelWithDefaults {
    MeetingRecorder recorder;
    Dictation dictation;
    void SetUp() override { test::setNow(model, kNow); }
    std::unique_ptr<MeetingEndedPane> pane(const QString& title) {
        EndedMeeting m{title, at(10, 14), at(10, 14, 30), {}, std::nullopt};
        return std::make_unique<MeetingEndedPane>(model, recorder, m, nullptr, &dictation);
    }
};

// Without recipients in the reference, the follow-up pill falls back to the card's title, which
// the tests below rely on.
Loop recapCard(const QString& id, const QString& meeting, Timestamp end) {
    Loop l = test::loop(id, Loop::Kind::recap);
    l.title = QStringLiteral("Send a recap");
    l.recap = RecapRef{};
    l.recap->meeting = meeting;
    l.recap->meetingEnd = end;
    return l;
}

// The id doubles as the title. Cards with an "owed:" id are made here too, so their kind is the
// same as that of a "promise:" card.
Loop promiseCard(const QString& id, const QString& meeting, Timestamp end) {
    Loop l = test::loop(id, Loop::Kind::promise);
    l.title = id;
    l.promise = PromiseRef{};
    l.promise->meeting = meeting;
    l.promise->meetingEnd = end;
    return l;
}

// Cards match by the title in any case and spacing and by the end's day;
// one of another day, put off past now, or done is not the meeting's.
TEST_F(EndedShown, TheCardsOfTheMeetingByTitleAndDay) {
    // This recap has the right title and day and would show but for being put off until an hour
    // from now. The finished promise below likewise fails on its status alone.
    Loop putOff = recapCard(QStringLiteral("recap:b"), QStringLiteral("Design sync"), at(10, 14, 30));
    putOff.snoozedUntil = kNow + 3600;
    Loop done = promiseCard(QStringLiteral("promise:done"), QStringLiteral("Design sync"), at(10, 14, 30));
    done.status = Loop::Status::done;
    coreState(model).setLoops(
        {recapCard(QStringLiteral("recap:a"), QStringLiteral("Design sync"), at(9, 14, 30)), putOff,
         promiseCard(QStringLiteral("owed:1"), QStringLiteral(" design SYNC \n"), at(10, 9)),
         promiseCard(QStringLiteral("promise:1"), QStringLiteral("Design sync"), at(10, 20)), done,
         promiseCard(QStringLiteral("promise:2"), QStringLiteral("Design sync"), at(9, 20))});
    auto shown = pane(QStringLiteral("Design Sync"));
    EXPECT_FALSE(shown->recap()->shown());
    std::vector<QString> ids;
    for (const ToDoRowText& row : shown->toDo()->rowTexts())
        ids.push_back(row.id);
    // Two cards remain. The ends at 9:00 and 20:00 both count, though neither is the meeting's
    // 14:30, because the day is compared and not the hour. The promise comes first although the
    // owed card was set before it.
    EXPECT_EQ(ids, (std::vector<QString>{QStringLiteral("promise:1"), QStringLiteral("owed:1")}));

    // The recap of that day comes with its pill; done, it leaves again.
    Loop waiting = recapCard(QStringLiteral("recap:c"), QStringLiteral("design sync"), at(10, 8));
    // The card is added to the list rather than setting a new one, so the recap has to appear in a
    // pane that is already open and beside the cards that were left out.
    coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(waiting); });
    ASSERT_TRUE(shown->recap()->shown());
    EXPECT_EQ(shown->recap()->followUpWord(), QStringLiteral("Send a recap"));
    EXPECT_EQ(shown->recap()->putAwayWord(), QStringLiteral("Skip"));
    shown->recap()->putAway();
    EXPECT_FALSE(shown->recap()->shown());
}

// Skipped, the recap card's bar fades away, its pill keeping its words
// until it is gone.
TEST_F(EndedShown, ASkippedRecapsBarFadesAway) {
    coreState(model).setLoops(
        {recapCard(QStringLiteral("recap:c"), QStringLiteral("Design sync"), at(10, 8))});
    auto shown = pane(QStringLiteral("Design sync"));
    ASSERT_TRUE(shown->recap()->shown());
    // The window is made after the pane and so goes first at the end of the test, while the pane
    // it draws is still there.
    test::PaneWindow paneWindow("NotebookEndedPane", shown.get());
    test::QmlWindow& win = *paneWindow.shown;
    ASSERT_TRUE(win.window) << win.error;
    QQuickItem* bar = win.named("endedBar");
    QQuickItem* pill = win.named("recapFollowUp");
    ASSERT_TRUE(bar && pill);
    EXPECT_TRUE(bar->isVisible());

    // The state changes at once but the drawing lags behind it. The test turns no event loop
    // before the next checks, so they see the start of the fade: bar still visible, pill still
    // worded. Clearing the words together with the state would leave an empty pill fading out.
    shown->recap()->putAway();
    EXPECT_FALSE(shown->recap()->shown());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->opacity(), 0.0);
    EXPECT_EQ(pill->property("text").toString(), QStringLiteral("Send a recap"));
    // Waiting runs the event loop, which the fade needs to advance; two seconds is the limit, not
    // the expected length.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 2000));
    EXPECT_TRUE(win.warnings.isEmpty()) << win.warnings.join(u'\n').toStdString();
}

// With notes offered but off, "Turn on notes" turns them on.
TEST_F(EndedShown, TurnOnSwitchesNotesOn) {
    auto shown = pane(QStringLiteral("Design sync"));
    EXPECT_EQ(shown->meta(), meetingTimeLine(at(10, 14), at(10, 14, 30), kNow));
    EXPECT_EQ(shown->offer(), QString());
    // The offer is empty until the preview key is set, and the open pane answers with the new
    // value on the next read. Turning notes on is then checked in the preferences, not just in the
    // pane.
    defaults.set(QString::fromLatin1(kMeetingNotesPreviewKey), true);
    EXPECT_EQ(shown->offer(), QStringLiteral("turnOn"));
    shown->turnOnNotes();
    EXPECT_TRUE(coreState(model).prefs().meetingNotes);
    EXPECT_EQ(shown->startNotesHelp(), QStringLiteral("Notes on whatever call you're in"));
}

// ---- The day headings of the meetings list

class RecordsAt final : public meetings::MeetingRecordSource {
  public:
    explicit RecordsAt(std::vector<MeetingRecord> records) : records_(std::move(records)) {}
    // Gives back a copy each time, so the store can read more than once and get the same records.
    std::vector<MeetingRecord> readAll() override { return records_; }

  private:
    std::vector<MeetingRecord> records_;
};

// Earlier days' recordings sit under "Yesterday", a weekday up to six days
// back, else the month and day (a year back too, without the year).
TEST(MeetingDayHeadings, RecordingsOfEarlierDaysUnderTheirDaysLabel) {
    test::ScopedLocale english;
    test::ModelWithDefaults env;
    test::setNow(env.model, kNow);
    std::vector<MeetingRecord> records;
    // The days sit on the edges of the rules: 1 is yesterday, 3 and 6 are still weekdays, 7 would
    // repeat today's weekday and so takes a date, and 365 lands on 10 June 2025, the same month
    // and day as today.
    for (const int daysBack : {1, 3, 6, 7, 365}) {
        MeetingRecord r;
        // The number is padded with zeros to twelve digits, so each id keeps the shape of a UUID
        // and stays distinct; 365 ends in 000000000365.
        r.id = QStringLiteral("3f0c9a52-0000-4000-8000-%1").arg(daysBack, 12, 10, QLatin1Char('0'));
        r.title = QStringLiteral("Back %1").arg(daysBack);
        // The days are taken off the calendar date, not as multiples of 86400 s, so a change of
        // clocks within the year cannot move a record to a neighbouring day.
        r.start = Timestamp::fromUnixSeconds(
            double(QDateTime(QDate(2026, 6, 10).addDays(-daysBack), QTime(11, 0)).toSecsSinceEpoch()));
        r.end = r.start + 1800;
        records.push_back(r);
    }
    meetings::MeetingStore store(std::make_unique<RecordsAt>(records));
    MeetingRecorder recorder;
    Dictation dictation;
    PageLookView look(env.model);
    MeetingsPageState page(env.model, store, recorder, &look, nullptr, &dictation);
    page.shown();
    // Loading need not be finished when shown() returns, so events are processed until it is. The
    // loop gives up after 500 rounds, and the assertion then fails the test instead of letting it
    // hang.
    for (int i = 0; i < 500 && !page.loaded(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    ASSERT_TRUE(page.loaded());
    QStringList headings;
    MeetingSectionList& sections = *page.sections();
    // Headings and recordings share one list of rows, told apart by a role, so the other rows are
    // skipped. The index named here hides the at() helper inside the loop.
    for (int row = 0; row < sections.rowCount(); ++row) {
        const QModelIndex at = sections.index(row);
        if (sections.data(at, MeetingSectionList::isHeadingRole).toBool())
            headings << sections.data(at, MeetingSectionList::headingRole).toString();
    }
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Yesterday"), QStringLiteral("Sunday"), QStringLiteral("Thursday"),
                                     QStringLiteral("Jun 3"), QStringLiteral("Jun 10")}));
}

} // namespace
} // namespace brx::windows::notebook_panes_test
