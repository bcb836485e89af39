/*
 * Tests which choices a card offers and what happens when one is taken: the times to put it off,
 * the buttons of a card that waits on someone else, and the extra menu entries. Builders take the
 * model and a stored card and return entries whose actions work on the model, so the tests first
 * put a card on the list, build the entries, run one, then look the card up again. The clock, time
 * zone, sounds, opened links and outside services are all replaced, so the results are the same on
 * any machine. Actions that reach a service finish later, and those tests wait for the request to
 * arrive.
 */
#include "card/LaterMenu.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/CardExtraChoices.h"
#include "list/WaitsRow.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Relationship.h"
#include "people/DayTimeWords.h"
#include "sending/LaterChoices.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/Text.h"
#include "triage/SnoozeOption.h"
#include "ui/Sounds.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Holds a model at a fixed moment together with recorders for what it would do outside: links
// opened, sounds played and requests sent. Each test gets a fresh one.
class CardChoicesTest : public ::testing::Test {
  protected:
    CardChoicesTest() : modelOwned(envWithFakeServices()) {
        // Closing cards plays sounds: they go to a recorder, not the desktop.
        Sounds::shared().setSink(std::make_unique<test::SoundRecorder>(&played));
        // Wednesday at 11 in the morning, local time. Words such as "tomorrow" and the rule about
        // promises due today depend on it, so both the test's copy and the model get the same
        // value.
        now = test::local(test::kWednesday, 11, 0);
        test::setNow(model, now);
        // Takes the place of opening a browser: the address is noted down and success reported, so
        // a test can tell which link was opened and that none was.
        openWebLink(model) = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
    }

    // The sink is shared by the whole process and its recorder holds a pointer to played. It has
    // to go before the members are destroyed, or a later sound would write into a list that is
    // gone.
    ~CardChoicesTest() override { Sounds::shared().setSink(nullptr); }

    // An open Gmail reply from Ana Souza <ana@acme.com>, answerable.
    Loop reply(const QString& id = QStringLiteral("c:1")) {
        // Carries everything that mail choices depend on: a counterpart with an address, a thread
        // and a reply address. Tests take away or change one part to see which choice goes with
        // it. No draft and no link are set.
        Loop l = test::loop(id, Loop::Kind::reply, Loop::Source::gmail);
        l.counterpart = QStringLiteral("Ana Souza");
        l.counterpartEmail = QStringLiteral("ana@acme.com");
        l.title = QStringLiteral("Budget");
        l.receivedAt = now - 3600;
        GmailRef gmail;
        gmail.threadId = QStringLiteral("t1");
        gmail.messageId = QStringLiteral("m1");
        gmail.replyTo = QStringLiteral("ana@acme.com");
        l.gmail = gmail;
        return l;
    }
    // Has an empty PromiseRef, so tests can fill in a due date, issue or run through l.promise
    // directly without creating it first.
    Loop promise(const QString& id = QStringLiteral("p:1")) {
        Loop l = test::loop(id, Loop::Kind::promise, Loop::Source::granola);
        l.counterpart = QStringLiteral("Ana Souza");
        l.counterpartEmail = QStringLiteral("ana@acme.com");
        l.title = QStringLiteral("Send the deck");
        l.promise = PromiseRef{};
        return l;
    }
    // Puts `l` on the list and gives the stored copy.
    const Loop& put(const Loop& l) {
        // Replaces the whole list, so there is one card at a time and anything an earlier step did
        // to the stored card is gone. The loop passed in is not changed by what the model later
        // does to its copy.
        coreState(model).setLoops(std::vector<Loop>{l});
        return *findLoop(model, l.id);
    }
    // Reduces the entries to their titles in order, so one comparison checks which are there,
    // which are missing and how they are sorted.
    QStringList titles(const std::vector<CardExtra>& extras) {
        QStringList out;
        for (const CardExtra& e : extras)
            out << e.title;
        return out;
    }
    // Stores the loop before asking, because the builders are given the model's own copy of the
    // card.
    QStringList extrasOf(const Loop& l) { return titles(list::cardExtras(model, put(l))); }
    const CardExtra* find(const std::vector<CardExtra>& extras, const QString& title) {
        for (const CardExtra& e : extras)
            if (e.title == title)
                return &e;
        return nullptr;
    }
    void look(bool classic) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.classicLook = classic; });
    }
    // Runs the extra `title` (or its choice) of the card `id` as shown now.
    bool run(const QString& id, const QString& title, const QString& choice = {}) {
        // Builds the entries afresh from the card as it is now, then runs the one with this title.
        // The card must be on the list, since the lookup is dereferenced unchecked. The result is
        // false when no entry has the title.
        return list::runExtra(list::cardExtras(model, *findLoop(model, id)), title, choice);
    }

    // Fixes the zone before anything computes a time. The constructor's body and the tests work
    // out local moments, and these would move with the machine's own zone otherwise.
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ScopedLocale locale;
    test::ModelWorld world;
    // The outside services (Linear among them) are a fake on this machine.
    test::FakeHttpServer services;
    // Needs the fake server's address, so services has to be declared before modelOwned, whose
    // construction calls this.
    AppModelEnv envWithFakeServices() {
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(services.baseUrl());
        return env;
    }
    // Built from the environment above, so it comes after world and services and is destroyed
    // before them. The server is therefore still there for as long as the model lives.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    Timestamp now{};
    QStringList opened;
    QStringList played;
};

// ---- The Later menu

TEST_F(CardChoicesTest, WhenTheyWriteIsOfferedToAPersonWhoCanWrite) {
    struct Case {
        const char* what;
        Loop::Source source;
        bool address;
        Loop::Kind kind;
        bool offered;
    };
    // Waiting for the next message needs a person and a way to notice that they wrote. Mail
    // requires the address, Slack does without it, a coding agent is no person, and on a follow-up
    // the user is waiting already.
    const Case cases[] = {
        {"mail reply with the address", Loop::Source::gmail, true, Loop::Kind::reply, true},
        {"mail reply without the address", Loop::Source::gmail, false, Loop::Kind::reply, false},
        {"Slack reply without an address", Loop::Source::slack, false, Loop::Kind::reply, true},
        {"coding agent", Loop::Source::claudeCode, true, Loop::Kind::reply, false},
        {"follow-up", Loop::Source::gmail, true, Loop::Kind::followUp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop l = reply();
        l.source = c.source;
        l.kind = c.kind;
        if (!c.address)
            l.counterpartEmail.reset();
        const std::vector<list::LaterEntry> entries = list::laterEntries(model, put(l));
        ASSERT_FALSE(entries.empty());
        // When offered the entry is the first one, so looking at the front is enough. For the
        // other rows the list must still hold something else, which the assertion before this
        // makes sure of.
        const bool first = entries.front().kind == list::LaterEntry::Kind::whenTheyWrite;
        EXPECT_EQ(first, c.offered);
        if (first) {
            EXPECT_EQ(entries.front().title, "When Ana next writes");
            EXPECT_EQ(entries.front().subtitle, "Or in a week, if they don't");
        }
    }
}

TEST_F(CardChoicesTest, LaterEntriesFollowTheMeetingThenThePutOffChoices) {
    const Loop& card = put(reply());
    // Tomorrow, Thursday, at 10. The start must lie ahead of the fixed time for the meeting to
    // count as coming up, and the word "tomorrow" in the subtitle follows from it.
    const Timestamp start = test::local(test::kWednesday.addDays(1), 10, 0);
    // Ana's address matches the card's counterpart, which ties the meeting to the card. Bo makes
    // it a meeting of several, and for those the subtitle gives the meeting's title and not a
    // person.
    Meeting sync = test::halfHourMeeting(QStringLiteral("Weekly sync"), start, {"ana@acme.com", "bo@acme.com"});
    sync.attendees[0].name = QStringLiteral("Ana Souza");
    coreState(model).setMeetings({sync});

    const std::vector<list::LaterEntry> entries = list::laterEntries(model, card);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[1].title, "Before your meeting with Ana");
    EXPECT_EQ(entries[1].subtitle, q("Weekly sync, ") + dayTimeWords(start, now, Calendar::current()));
    EXPECT_TRUE(entries[1].subtitle.startsWith(q("Weekly sync, tomorrow at 10")));
    // 900 seconds are a quarter of an hour: for the meeting at 10:00 the card comes back at 9:45,
    // early enough to deal with it first.
    EXPECT_EQ(entries[1].until, start - 900);

    // Then every put-off choice once, in its order, its when-words
    // capitalised; the same meeting is not offered twice.
    std::vector<SnoozeOption> options = sending::snoozeOptions(model, card);
    // The put-off choices can hold the meeting too. It is taken out of the expected list here,
    // since the menu already shows it as its second entry and must not repeat it.
    std::erase_if(options, [](const SnoozeOption& o) { return o.title.startsWith(q("Before your meeting")); });
    // The 2 are the entry for their next message and the one for the meeting, which stand before
    // the rest. That is also why the loop below compares option i with entry i + 2.
    ASSERT_EQ(entries.size(), options.size() + 2);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const list::LaterEntry& e = entries[i + 2];
        EXPECT_EQ(e.title, options[i].title);
        EXPECT_EQ(e.until, options[i].until);
        EXPECT_FALSE(e.subtitle.isEmpty());
        EXPECT_EQ(e.subtitle.front(), e.subtitle.front().toUpper()) << e.subtitle.toStdString();
    }
    // Guards against the loop passing on a list without the everyday choice: some entry has to say
    // "Tomorrow at", with the capital that the plain when-words lack.
    const auto tomorrow = std::ranges::find_if(entries, [](const list::LaterEntry& e) {
        return e.subtitle.startsWith(q("Tomorrow at "));
    });
    EXPECT_NE(tomorrow, entries.end());

    // A one-to-one meeting names the other person.
    sync.attendees.pop_back();
    // Bo was last and is gone, so Ana is the one attendee left. The model holds its own meetings,
    // so the changed one has to be set again before it shows.
    coreState(model).setMeetings({sync});
    EXPECT_TRUE(list::laterEntries(model, card)[1].subtitle.startsWith(q("Ana, tomorrow at ")));
}

TEST_F(CardChoicesTest, ChoosingALaterEntryPutsTheCardOff) {
    put(reply());
    const std::vector<list::LaterEntry> entries = list::laterEntries(model, *findLoop(model, q("c:1")));
    // The front entry is the one for their next message, as the card is a mail reply with an
    // address.
    list::chooseLater(model, q("c:1"), entries.front());
    const Loop* card = findLoop(model, q("c:1"));
    // 604800 seconds are seven days, the "in a week" of the subtitle: the card returns next
    // Wednesday at 11 if Ana stays silent. The second field marks that a message from her brings
    // it back sooner.
    EXPECT_EQ(card->snoozedUntil, now + 604800);
    EXPECT_EQ(card->setAsideForThem, now);
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_EQ(coreState(model).toast()->text, "Back when Ana next writes");
    EXPECT_TRUE(coreState(model).toast()->canUndo());

    // The last entry is a plain time. Choosing it over the earlier choice has to clear the mark as
    // well, or a message from Ana would still bring the card back before the time just picked.
    list::chooseLater(model, q("c:1"), entries.back());
    card = findLoop(model, q("c:1"));
    EXPECT_EQ(card->snoozedUntil, entries.back().until);
    EXPECT_FALSE(card->setAsideForThem);
}

// ---- The waits row

TEST_F(CardChoicesTest, WaitsRowButtonsBySource) {
    // Each row sets the source, whether the person can be written to and whether a note is being
    // drafted, then gives the full row of buttons. With a calendar card an address adds a button
    // for writing, which becomes the main one and moves the calendar to second place.
    struct Case {
        Loop::Source source;
        bool address;
        bool drafting;
        QStringList titles;
        QString primaryHelp;
        bool primaryEnabled;
    };
    const QString calendarHelp = q("Open the meeting in Google Calendar (Return)");
    const Case cases[] = {
        {Loop::Source::github, false, false, {"Open in GitHub"},
         q("Open the pull request in GitHub, to nudge the reviewers there (Return)"), true},
        {Loop::Source::linear, false, false, {"Open in Linear"}, q("Open the issue in Linear, to ask where it is (Return)"),
         true},
        {Loop::Source::calendar, false, false, {"Open in Calendar"}, calendarHelp, true},
        {Loop::Source::calendar, true, false, {"Write to Ana", "Open in Calendar"},
         q("Open a short note to Ana in Gmail, asking whether the time still works (Return)"), true},
        {Loop::Source::calendar, true, true, {"Writing…", "Open in Calendar"},
         q("Open a short note to Ana in Gmail, asking whether the time still works (Return)"), false},
    };
    for (const Case& c : cases) {
        Loop l = test::loop(q("w:1"), Loop::Kind::followUp, c.source);
        l.counterpart = q("Ana Souza");
        if (c.address)
            l.counterpartEmail = q("ana@acme.com");
        // Set for every row, not just for the drafting one, because all rows use the id "w:1" and
        // the mark lives in the model apart from the card. While it is there the button reads
        // "Writing…" and is disabled, so a second press can't start another note.
        listState(model).setDraftingLoopIDs(c.drafting ? TextSet{q("w:1")} : TextSet{});
        const Loop& card = put(l);
        ASSERT_TRUE(list::showsWaitsRow(card));
        const std::vector<list::RowButton> buttons = list::waitsButtons(model, card);
        QStringList shown;
        for (const list::RowButton& b : buttons)
            shown << b.title;
        EXPECT_EQ(shown, c.titles);
        EXPECT_TRUE(buttons[0].primary);
        EXPECT_EQ(buttons[0].shortcut, q("↩"));
        EXPECT_EQ(buttons[0].help, c.primaryHelp);
        EXPECT_EQ(buttons[0].enabled, c.primaryEnabled);
        // When the calendar button is second it loses "(Return)" from its help, as the key belongs
        // to the main button. The two wordings differ in nothing else.
        if (buttons.size() > 1) {
            EXPECT_FALSE(buttons[1].primary);
            EXPECT_EQ(buttons[1].help, q("Open the meeting in Google Calendar"));
        }
    }
    // A reply waits for the user and not for someone else, so it has no such row.
    EXPECT_FALSE(list::showsWaitsRow(put(reply())));
}

TEST_F(CardChoicesTest, WaitsRowOpensAndStopsWaiting) {
    Loop l = test::loop(q("w:1"), Loop::Kind::followUp, Loop::Source::github);
    l.counterpart = q("Cy Park");
    // The button opens this link as it stands. The fixture's recorder keeps it, which lets the
    // next check compare the exact address.
    l.link = Url(q("https://github.com/acme/rocket/pull/12"));
    put(l);
    list::pressWaitsButton(model, q("w:1"), q("open"));
    EXPECT_EQ(opened, QStringList{"https://github.com/acme/rocket/pull/12"});

    const std::vector<CardExtra> extras = list::waitsExtras(model, *findLoop(model, q("w:1")));
    ASSERT_EQ(titles(extras), QStringList{"Stop waiting"});
    EXPECT_EQ(extras[0].help, "Take this off your list, with Undo");
    // Runs the action directly, without runExtra. The card is closed as done but stays findable by
    // its id, which is what makes the Undo in the toast possible.
    extras[0].action();
    EXPECT_EQ(findLoop(model, q("w:1"))->status, Loop::Status::done);
    ASSERT_TRUE(coreState(model).toast());
    EXPECT_TRUE(coreState(model).toast()->canUndo());
}

TEST_F(CardChoicesTest, APromiseRowReadsTheLinearTeamsOnlyWhileItCanGoToLinear) {
    const Loop& card = put(promise());
    // Started before the first call, so that a read of the teams would leave its trace here even
    // before any request got out. Without a key in the secrets the row must stay quiet.
    test::LogCapture log;
    list::promiseRowTask(model, card);
    EXPECT_FALSE(log.all().contains(q("Linear teams")));
    EXPECT_EQ(services.count(q("/linear/graphql")), 0);
    // The key is what makes the promise able to go to Linear. The same call on the same card now
    // sends a request, so nothing but the key decides it.
    sourcesState(model).setSecrets({{q("linear_api_key"), q("k")}});
    list::promiseRowTask(model, card);
    // The request goes out in the background, so the test waits for it to arrive. Looking at the
    // last request before that would read from an empty list.
    ASSERT_TRUE(test::spinUntil([&] { return services.count(q("/linear/graphql")) == 1; }));
    EXPECT_TRUE(services.requests().back().body.contains("teams")) << "the teams are read";
}

// ---- The shared builders

TEST_F(CardChoicesTest, DismissHelpByKindAndSource) {
    // The help has to say what closing means for this very card: an unreviewed pull request isn't
    // counted as done, a promise isn't counted as kept, and an invitation gets no answer. The id
    // matters as well, since "gh:1" and "github-changes:1" share kind and source but differ in
    // wording.
    struct Case {
        const char* id;
        Loop::Kind kind;
        Loop::Source source;
        bool repeats;
        const char* help;
    };
    const Case cases[] = {
        {"gh:1", Loop::Kind::review, Loop::Source::github, false,
         "Not reviewing it: close it without counting it as done, with Undo (X)"},
        {"github-changes:1", Loop::Kind::review, Loop::Source::github, false,
         "Nothing for you to do here: close it, with Undo (X)"},
        {"invite:1", Loop::Kind::review, Loop::Source::calendar, false,
         "Leave it unanswered: close it without telling Ana, with Undo (X)"},
        {"r:1", Loop::Kind::reminder, Loop::Source::added, false, "No need to bring it up: close it, with Undo (X)"},
        {"p:1", Loop::Kind::promise, Loop::Source::granola, true,
         "Stop it: close it without counting it as kept, and it won't come back, with Undo (X)"},
        {"p:2", Loop::Kind::promise, Loop::Source::granola, false,
         "Not doing it after all: close it without counting it as kept, with Undo (X)"},
        {"c:1", Loop::Kind::reply, Loop::Source::gmail, false, "Nothing for you to do here: close it, with Undo (X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Loop l = test::loop(q(c.id), c.kind, c.source);
        l.counterpart = q("Ana Souza");
        // Dismissing one round of a repeating promise ends the series, so its help adds that it
        // won't come back. The row "p:2" is the same promise without the repeat, and without a
        // PromiseRef at all.
        if (c.repeats) {
            l.promise = PromiseRef{};
            l.promise->repeats = q("weekly");
        }
        const CardExtra extra = list::dismissExtra(model, put(l));
        EXPECT_EQ(extra.title, "Dismiss");
        EXPECT_EQ(extra.help, q(c.help));
        // Marked as animated, so runExtra lets the card's motion start before the action takes the
        // card away.
        EXPECT_TRUE(extra.animated);
    }
    // Works because "c:1" is the last row: each put() replaces the list, so this is the one card
    // still there. Moving the rows around would make the lookup come back null.
    list::dismissExtra(model, *findLoop(model, q("c:1"))).action();
    EXPECT_EQ(findLoop(model, q("c:1"))->resolution, "Dismissed");
}

TEST_F(CardChoicesTest, HoldPullRequestIssueAndMoreTimeExtras) {
    // This loop is the test's own copy and is built up step by step. Storing it and running
    // actions doesn't alter it, so each put() starts again from what the lines here have set.
    Loop l = promise();
    EXPECT_FALSE(list::holdExtra(model, put(l)));
    l.hold = HoldRef{q("e1"), q("me@acme.com"), now + 3600, now + 7200};
    const std::optional<CardExtra> hold = list::holdExtra(model, put(l));
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->title, "Remove hold");
    EXPECT_EQ(hold->symbol, "calendar.badge.minus");
    // Clears the hold on the stored card. The local copy still has it, and the next put() brings
    // it back, which the checks on the pull request and the issue don't mind.
    hold->action();
    EXPECT_FALSE(findLoop(model, l.id)->hold);
    EXPECT_EQ(coreState(model).toast()->text, "Hold taken off your calendar");

    l.promise->pullRequest = PullRequestRef{q("acme/rocket"), 12, Url(q("https://github.com/acme/rocket/pull/12"))};
    // The address is a file and not a web page. The issue still gets its entry, with a title made
    // from its key, so the check has to sit in opening and not in the building of the menu.
    l.promise->issue = FiledIssue{FiledIssue::Tracker::linear, q("ENG-7"), Url(q("file:///etc/passwd"))};
    const Loop& card = put(l);
    const std::optional<CardExtra> pull = list::pullRequestExtra(model, card);
    ASSERT_TRUE(pull);
    EXPECT_EQ(pull->title, "Open pull request #12");
    EXPECT_EQ(pull->help, "See acme/rocket #12 on GitHub");
    pull->action();
    EXPECT_EQ(opened, QStringList{"https://github.com/acme/rocket/pull/12"});
    // An issue address that is no web page is never handed to the desktop.
    const std::optional<CardExtra> issue = list::issueExtra(model, card);
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->title, "Open ENG-7");
    issue->action();
    // The one address is that of the pull request opened before. A count of 2 would mean that the
    // file address got through.
    EXPECT_EQ(opened.size(), 1);

    // More time only for a promise due today or overdue.
    const std::pair<int, bool> dues[] = {{0, true}, {-2, true}, {1, false}};
    // Days counted from Wednesday: 0 is today and 2 days ago is Monday, and both are offered more
    // time. A promise due tomorrow isn't, as there is nothing yet to ask for.
    for (const auto& [days, offered] : dues) {
        Loop due = promise();
        // Whole days of 86400 seconds keep the time at 11:00, well away from midnight, so the due
        // date falls on the intended day. For -2 that is Monday at 11:00.
        due.promise->dueDate = now + days * 86400.0;
        const std::optional<CardExtra> more = list::moreTimeExtra(model, put(due));
        EXPECT_EQ(bool(more), offered) << days;
        if (more) {
            EXPECT_EQ(more->help, "Open a short note to Ana in Gmail asking for the next weekday, and move this to "
                                  "that day, with Undo");
        }
    }
}

TEST_F(CardChoicesTest, StopRunExtraFollowsTheRun) {
    Loop fix = promise();
    // The entry needs a promise that stands for a customer's report and a run that has started and
    // not been stopped. The agent's name in the title comes from the run, not from the card's
    // source.
    fix.promise->fixes = CustomerReport::bug;
    CloudRun run;
    run.agentName = q("Codex");
    run.startedAt = now - 600;
    fix.promise->cloudRun = run;
    std::optional<CardExtra> stop = list::stopRunExtra(model, put(fix));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->title, "Stop Codex");
    EXPECT_TRUE(stop->help.startsWith(q("Stop Codex: close its issue")));

    // While a stop is under way the card itself is unchanged; a set of ids in the model tells that
    // it is being stopped. The title follows that set, so it has to be emptied before the next
    // step.
    agentsState(model).setStoppingFixes({fix.id});
    EXPECT_EQ(list::stopRunExtra(model, *findLoop(model, fix.id))->title, "Stopping…");
    agentsState(model).setStoppingFixes({});
    // Uses the entry built at the start. Afterwards the run has a time at which it stopped, and
    // with nothing left to stop the entry disappears.
    stop->action();
    EXPECT_TRUE(findLoop(model, fix.id)->promise->cloudRun->stoppedAt);
    EXPECT_FALSE(list::stopRunExtra(model, *findLoop(model, fix.id)));

    // The local copy never saw the stop, so putting it back gives a card with a live run. The
    // missing entry therefore comes from the demo mark alone and not from the stop just tested.
    fix.isDemo = true;
    EXPECT_FALSE(list::stopRunExtra(model, put(fix)));
}

TEST_F(CardChoicesTest, LinearExtraOffersTeamsOnlyWhenThereAreTwo) {
    const Loop& card = put(promise());
    // Without a key there is nowhere to add an issue, so the entry is missing altogether and not
    // just disabled.
    EXPECT_FALSE(list::linearExtra(model, card));
    sourcesState(model).setSecrets({{q("linear_api_key"), q("k")}});
    const LinearTeam eng{q("t1"), q("Engineering"), q("ENG")};
    const LinearTeam ops{q("t2"), q("Operations"), q("OPS")};
    struct Case {
        std::vector<LinearTeam> teams;
        QString key;
        bool adding;
        QString title;
        QStringList choices;
    };
    const Case cases[] = {
        {{eng}, q("k"), false, q("Add to Linear"), {}},
        {{eng, ops}, q("k"), false, q("Add to Linear"), {"Engineering", "Operations"}},
        {{eng, ops}, q("old key"), false, q("Add to Linear"), {}},
        {{eng, ops}, q("k"), true, q("Adding to Linear…"), {}},
    };
    for (const Case& c : cases) {
        // The teams are kept together with the key they were read with. In the row with "old key"
        // they belong to another key than the current "k", so they must not be offered, though the
        // plain entry stays.
        agentsState(model).setLinearWorkspace(KeyedLinearWorkspace{c.key, LinearWorkspace{q("me"), c.teams}});
        // The mark is kept in the model by card id, like the teams, so each row sets it anew.
        // While the card is being added the teams are left out, and a second issue can't be asked
        // for through them.
        agentsState(model).setAddingToLinear(c.adding ? TextSet{card.id} : TextSet{});
        const std::optional<CardExtra> extra = list::linearExtra(model, *findLoop(model, q("p:1")));
        ASSERT_TRUE(extra);
        EXPECT_EQ(extra->title, c.title);
        QStringList choices;
        // An entry without choices acts on a plain press. With one team there is nothing to pick,
        // so the list of choices stays empty until there are two.
        for (const CardExtra::Choice& choice : extra->choices)
            choices << choice.title;
        EXPECT_EQ(choices, c.choices);
    }
    agentsState(model).setAddingToLinear({});
    // The last row left both teams and the current key in the model, and the mark was just
    // cleared, so "Operations" is on offer again. The choice is named by its title, as the menu
    // shows it.
    EXPECT_TRUE(list::runExtra({*list::linearExtra(model, put(promise()))}, q("Add to Linear"), q("Operations")));
    // The issue is asked for in the team chosen.
    ASSERT_TRUE(test::spinUntil([&] { return services.count(q("/linear/graphql")) >= 1; }));
    EXPECT_TRUE(services.requests().back().body.contains("issueCreate"));
    // "t2" is the id of Operations: the choice made by name has to reach the service as the team's
    // id.
    EXPECT_TRUE(services.requests().back().body.contains("t2")) << services.requests().back().body.toStdString();
}

// ---- The extras of the general row, promises and recaps

TEST_F(CardChoicesTest, ExtrasByKindAndState) {
    // A row starts from the open mail reply and changes what it needs, then lists every title in
    // order. An entry that appears, disappears or moves for one kind of card is therefore noticed,
    // even when the row was written for another entry.
    struct Case {
        const char* what;
        std::function<void(Loop&)> change;
        bool classic;
        QStringList expected;
    };
    // With a draft on the card, opening Gmail becomes an extra. The classic look has no Dismiss
    // among its extras, which is the one difference between the first two rows.
    const auto withDraft = [](Loop& l) { l.draft = q("Sure, Friday works."); };
    const Case cases[] = {
        {"mail reply, new look, with a draft",
         withDraft, false, {"Open in Gmail", "Fewer from Ana", "Never from…", "Done", "Dismiss"}},
        {"the same in the classic look", withDraft, true, {"Open in Gmail", "Fewer from Ana", "Never from…", "Done"}},
        {"times offered have passed",
         [&](Loop& l) {
             l.draft = q("Tuesday at 3?");
             // One minute in the past is enough: the times the draft offers are over, so sending
             // it as it stands would offer something impossible, and drafting again comes first in
             // the menu.
             l.timesOffered = now - 60;
         },
         false,
         {"Draft again with new times", "Open in Gmail", "Fewer from Ana", "Never from…", "Done", "Dismiss"}},
        {"a no-reply address",
         [&](Loop& l) {
             // Both the person's address and the reply address are changed, so neither can pass
             // for one that takes answers. The entry for Done is gone, as there was nothing to
             // answer, while Dismiss stays.
             l.counterpartEmail = q("noreply@acme.com");
             l.gmail->replyTo = q("noreply@acme.com");
             l.timesOffered = now - 60;
         },
         false,
         {"Open in Gmail", "Fewer from Ana", "Never from…", "Dismiss"}},
        {"a sender at a public mail domain", [](Loop& l) { l.counterpartEmail = q("ana@gmail.com"); }, false,
         {"Fewer from Ana", "Never from Ana", "Done", "Dismiss"}},
        {"a Slack reply",
         [](Loop& l) {
             l.source = Loop::Source::slack;
             // Takes the mail part away, so the card is a Slack message through and through. Never
             // from is absent here, although the person's address is still set.
             l.gmail.reset();
             l.slack = SlackRef{};
         },
         false,
         {"Fewer from Ana", "Done", "Dismiss"}},
        {"a follow-up", [](Loop& l) { l.kind = Loop::Kind::followUp; }, false, {"Stop waiting"}},
        {"a follow-up with a draft",
         [](Loop& l) {
             // A follow-up is closed by one entry, Stop waiting, which takes the place of both
             // Done and Dismiss. A draft adds Gmail in front of it.
             l.kind = Loop::Kind::followUp;
             l.draft = q("Any news?");
         },
         false,
         {"Open in Gmail", "Stop waiting"}},
        {"a review", [](Loop& l) { l.kind = Loop::Kind::review; }, false, {"Done"}},
        {"a held reminder",
         [&](Loop& l) {
             l.kind = Loop::Kind::reminder;
             l.hold = HoldRef{q("e1"), q("me@acme.com"), now + 3600, now + 7200};
         },
         false,
         {"Remove hold", "Done"}},
        {"a recap", [](Loop& l) { l.kind = Loop::Kind::recap; }, false, {"Done"}},
        {"a promise whose times have passed",
         [&](Loop& l) {
             l.kind = Loop::Kind::promise;
             // The times have passed here as in the mail reply above, yet no new draft is offered:
             // on a promise the entry is to write in Gmail instead.
             l.timesOffered = now - 60;
         },
         false,
         {"Write in Gmail instead", "Done", "Dismiss"}},
        {"a promise with a pull request",
         [](Loop& l) {
             l.kind = Loop::Kind::promise;
             PromiseRef p;
             p.pullRequest = PullRequestRef{q("acme/rocket"), 12, Url(q("https://github.com/acme/rocket/pull/12"))};
             l.promise = p;
         },
         false,
         {"Write in Gmail instead", "Done", "Open pull request #12", "Dismiss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, since the look is a preference in the model and would carry over from
        // the row before.
        look(c.classic);
        Loop l = reply();
        c.change(l);
        EXPECT_EQ(extrasOf(l), c.expected);
    }
}

TEST_F(CardChoicesTest, FewerAndNeverFromFollowWhatTheUserDoesWithThePerson) {
    // Builds a history with one person from how many cards were answered, done and dismissed.
    const auto counts = [](qint64 answered, qint64 done, qint64 dismissed) {
        Relationship r;
        r.answered = answered;
        r.done = done;
        r.dismissed = dismissed;
        return r;
    };
    struct Case {
        const char* what;
        Relationship relationship;
        bool inFewerFrom;
        bool priority;
        bool fewer;
        bool never;
    };
    // Answered and done add up: 3 and 1 make 4, and with nothing dismissed both entries go away,
    // because the user clearly deals with this person. A sum of 3 isn't enough, and with 4 acted
    // on against 2 dismissed the entries stay.
    const Case cases[] = {
        {"answered 3, done 1: acted on", counts(3, 1, 0), false, false, false, false},
        {"acted 3, whatever the ratio", counts(3, 0, 0), false, false, true, true},
        {"acted 4 but dismissed often", counts(4, 0, 2), false, false, true, true},
        {"already fewer from", {}, true, false, false, true},
        {"a priority company", {}, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keyed by the address that reply() uses. The history and both lists are set for each row,
        // so none of them carries over to the next.
        listState(model).setRelationships({{q("ana@acme.com"), c.relationship}});
        coreState(model).mutatePrefs([&](Preferences& p) {
            // Once Ana is on this list, asking for fewer again makes no sense, but never is still
            // a further step. A company with priority loses both entries, and its list entry has
            // the "org:" form and covers her address by its domain.
            p.fewerFromPeople = c.inFewerFrom ? TextList{q("ana@acme.com")} : TextList{};
            p.priorityPeople = c.priority ? TextList{q("org:acme.com")} : TextList{};
        });
        const QStringList shown = extrasOf(reply());
        EXPECT_EQ(shown.contains(q("Fewer from Ana")), c.fewer);
        EXPECT_EQ(shown.contains(q("Never from…")), c.never);
    }
}

TEST_F(CardChoicesTest, EachExtraCallsItsOperation) {
    // Fewer from: dismissed, and the person is on the fewer-from list.
    put(reply());
    // Does two things at once: it closes this card and changes a preference that outlives it. The
    // toast's text is checked by its end, since the words in front of it depend on how the card
    // was closed.
    EXPECT_TRUE(run(q("c:1"), q("Fewer from Ana")));
    EXPECT_EQ(findLoop(model, q("c:1"))->status, Loop::Status::done);
    EXPECT_EQ(coreState(model).prefs().fewerFromPeople, TextList{q("ana@acme.com")});
    EXPECT_TRUE(coreState(model).toast()->text.endsWith(q(". Fewer from Ana from now on.")));

    // Never from: the address or the whole company, undoable.
    const std::pair<QString, QString> nevers[] = {{q("Never from ana@acme.com"), q("ana@acme.com")},
                                                  {q("Never from acme.com"), q("org:acme.com")}};
    // The title picks the entry and the choice picks how far it reaches. The address is stored as
    // it is, while the whole company gets the prefix "org:", which keeps the two kinds apart in
    // one list.
    for (const auto& [choice, entry] : nevers) {
        // Needed before each round: Ana is on the fewer-from list from the step above, and the
        // second round would find the first one's entry in neverFrom, where the test expects
        // exactly one.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.fewerFromPeople.clear();
            p.neverFrom.clear();
        });
        put(reply());
        EXPECT_TRUE(run(q("c:1"), q("Never from…"), choice));
        EXPECT_EQ(findLoop(model, q("c:1"))->resolution, "Dismissed");
        EXPECT_EQ(coreState(model).prefs().neverFrom, TextList{entry});
        // The toast remembers which entry was added, so that Undo can take it off the list again
        // as well as reopening the card.
        EXPECT_EQ(coreState(model).toast()->undoNeverFrom, entry);
    }

    // Done, Dismiss and Stop waiting close the card.
    const std::pair<Loop::Kind, QString> closers[] = {
        {Loop::Kind::reply, q("Done")}, {Loop::Kind::reply, q("Dismiss")}, {Loop::Kind::followUp, q("Stop waiting")}};
    // Each round puts an open card back under the same id, so a status of done can't be left over
    // from the round before.
    for (const auto& [kind, title] : closers) {
        Loop l = reply();
        l.kind = kind;
        // The company acme.com is on the never-from list by now. This address is outside it, so
        // the card isn't one from a sender the user has just ruled out.
        l.counterpartEmail = q("ana@gmail.com");
        put(l);
        EXPECT_TRUE(run(q("c:1"), title));
        EXPECT_EQ(findLoop(model, q("c:1"))->status, Loop::Status::done) << title.toStdString();
    }

    // Open in Gmail opens the thread; the redraft asks for new times.
    Loop drafted = reply();
    // Both entries depend on this: the draft together with times that have passed gives the
    // redraft, and the draft alone would already give Gmail.
    drafted.draft = q("Sure.");
    drafted.timesOffered = now - 60;
    drafted.link = Url(q("https://mail.google.com/mail/u/0/#all/t1"));
    put(drafted);
    // The redraft leaves no immediate mark on the card that the test could read, so its start is
    // taken from the log.
    test::LogCapture log;
    EXPECT_TRUE(run(q("c:1"), q("Open in Gmail")));
    EXPECT_EQ(opened, QStringList{"https://mail.google.com/mail/u/0/#all/t1"});
    EXPECT_TRUE(run(q("c:1"), q("Draft again with new times")));
    EXPECT_TRUE(log.all().contains(q("drafting again with new times")));
    // A title that isn't on the menu must be reported as not run, so that a caller can tell it
    // from an action that ran.
    EXPECT_FALSE(run(q("c:1"), q("No such extra")));
}

TEST_F(CardChoicesTest, TheViewGetsTheExtrasAndTheMotionComesFirst) {
    put(reply());
    const std::vector<CardExtra> extras = list::cardExtras(model, *findLoop(model, q("c:1")));
    // Turns the entries into plain maps for the view. The actions stay behind in extras, so
    // running one later goes by its title and choice.
    const QVariantList shown = list::extrasForView(extras);
    ASSERT_EQ(shown.size(), qsizetype(extras.size()));
    // The second entry is Never from because this card has no draft: Open in Gmail is missing and
    // Fewer from stands first. The choices arrive as bare titles.
    const QVariantMap never = shown[1].toMap();
    EXPECT_EQ(never[q("title")].toString(), "Never from…");
    EXPECT_EQ(never[q("choices")].toStringList(), (QStringList{"Never from ana@acme.com", "Never from acme.com"}));

    QStringList order;
    // Two made-up entries whose actions only note that they ran. They need no card, so the order
    // is tested apart from what any real entry does.
    std::vector<CardExtra> probe(2);
    probe[0].title = q("Quiet");
    probe[0].action = [&] { order << q("quiet"); };
    probe[1].title = q("Moving");
    // The first entry keeps the default, which is not animated, so the pair covers both cases.
    probe[1].animated = true;
    probe[1].action = [&] { order << q("moving"); };
    const auto motion = [&] { order << q("motion"); };
    list::runExtra(probe, q("Quiet"), {}, motion);
    list::runExtra(probe, q("Moving"), {}, motion);
    // The motion is missing before "quiet" and stands before "moving". It has to come first
    // because the action may remove the card, and then nothing would be left to move.
    EXPECT_EQ(order, (QStringList{"quiet", "motion", "moving"}));
}

} // namespace
} // namespace brx
