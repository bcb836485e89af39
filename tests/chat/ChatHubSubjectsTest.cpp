// What a chat is about as the model knows it: the person a person chat's id
// names, the meeting of a meeting chat from the calendar or from the
// recorded meetings (read on the store's worker), the subject the prompt
// speaks about, and the demo's known answers made from the model's list.

#include "chat/ChatHubSubjects.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubSamples.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatPaneModel.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingStore.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/Async.h"
#include "tests/support/ChatModelHome.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::chat_hub_subjects_test {

using namespace brx::chat;

// Checks how a chat's scope becomes a person, a meeting and the subject of its prompt. The first
// tests feed plain functions with tables, while the fixture's tests run a live model whose
// recorded meetings come from a counting source behind a MeetingStore. There a look-up tries the
// calendar first and then the store's worker, which leaves its answer in the chats state for
// prompts and panes to use. Pane texts refresh through the event loop, so a test has to turn the
// loop after a change before it reads them.
Person person(QString name, std::optional<QString> email, std::optional<QString> domain = std::nullopt) {
    Person p;
    p.name = std::move(name);
    p.email = std::move(email);
    p.domain = std::move(domain);
    return p;
}

TEST(ChatPersons, AnIdFindsTheOpenPageThenTheOpenListThenTheKnownPeopleThenWhatTheIdSays) {
    // Ann appears three times with one address and three different names, so comparing the whole
    // person shows which source gave the answer.
    const Person ann = person("Ann Lee", "ann@example.com");
    const Person acme = person("Acme", std::nullopt, "acme.io");
    const Person bob = person("Bob", std::nullopt);
    const std::vector<Person> known{ann, acme, bob};
    const Person openAnn = person("Ann (page)", "ann@example.com");
    const Person listedAnn = person("Ann Lee-Park", "ann@example.com");
    const Person listedAcme = person("Acme Inc", std::nullopt, "acme.io");
    struct Row {
        const char* what;
        QString id;
        std::optional<Person> open;
        std::optional<Person> listed;
        std::optional<Person> found;
    };
    // An id is a plain address, "org:" with a domain, or "name:" with a name. In the second row
    // the open page is Bob, who has no address to match, so the search moves on to the known Ann.
    // "name:bob" finds the person called "Bob", so letter case doesn't count.
    const Row rows[] = {
        {"the open page wins", "ann@example.com", openAnn, listedAnn, openAnn},
        {"an open page of someone else", "ann@example.com", bob, std::nullopt, ann},
        {"the open list before the known people", "ann@example.com", bob, listedAnn, listedAnn},
        {"a company of the open list", "org:acme.io", std::nullopt, listedAcme, listedAcme},
        {"a known company", "org:acme.io", std::nullopt, std::nullopt, acme},
        {"a known name", "name:bob", std::nullopt, std::nullopt, bob},
        {"an unknown address", "zed@example.com", std::nullopt, std::nullopt,
         person("zed@example.com", "zed@example.com")},
        {"an unknown name", "name:zed", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // An unknown address still makes a person, with the address as name and email. An unknown
        // name gives nothing, since "name:zed" holds no address or domain to build one from.
        EXPECT_EQ(chatPerson(known, row.open, row.listed, row.id), row.found);
    }
    // An unknown company is the company of its domain.
    const std::optional<Person> company = chatPerson({}, std::nullopt, std::nullopt, "org:globex.com");
    // Stops the test here on an empty result, because the next lines dereference it.
    ASSERT_TRUE(company);
    EXPECT_EQ(company->domain, std::optional<QString>("globex.com"));
    // Only the domain is pinned. The wording of a name made from a domain is left open, as long as
    // there is one.
    EXPECT_FALSE(company->name.isEmpty());
}

TEST(ChatSubjects, EachScopeSpeaksOfWhatWasFound) {
    const Timestamp day = Timestamp::fromUnixSeconds(1.75e9);
    // The end is given as start plus seconds, so this meeting lasts 1800 s, half an hour.
    const ChatMeetingDetails met{"Budget", day, day + 1800, {"Ann <ann@example.com>"}};
    struct Row {
        const char* what;
        ChatScope scope;
        std::optional<Person> person;
        std::optional<ChatMeetingDetails> meeting;
        ChatSubject subject;
    };
    const Row rows[] = {
        {"a day", ChatScope::ofDay(day), std::nullopt, std::nullopt, ChatSubject::ofDay(day)},
        {"a found person", ChatScope::ofPerson("name:ann"), person("Ann Lee", "ann@example.com"), std::nullopt,
         ChatSubject::ofPerson("Ann Lee", QString("ann@example.com"))},
        {"a found person without an address", ChatScope::ofPerson("name:ann"), person("Ann Lee", std::nullopt),
         std::nullopt, ChatSubject::ofPerson("Ann Lee", std::nullopt)},
        {"a found company speaks of its domain", ChatScope::ofPerson("org:acme.io"), person("Acme", std::nullopt, "acme.io"),
         std::nullopt, ChatSubject::ofPerson("Acme", QString("acme.io"))},
        {"nobody found by address", ChatScope::ofPerson("zed@example.com"), std::nullopt, std::nullopt,
         ChatSubject::ofPerson("zed@example.com", QString("zed@example.com"))},
        {"nobody found by name", ChatScope::ofPerson("name:zed"), std::nullopt, std::nullopt,
         ChatSubject::ofPerson("name:zed", std::nullopt)},
        {"a found meeting", ChatScope::ofMeeting("m1"), std::nullopt, met,
         ChatSubject::ofMeeting("Budget", day, day + 1800, {"Ann <ann@example.com>"})},
        {"a meeting nobody has", ChatScope::ofMeeting("m1"), std::nullopt, std::nullopt, ChatSubject::everything()},
        {"everything", ChatScope::everything(), std::nullopt, std::nullopt, ChatSubject::everything()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(chatSubject(row.scope, row.person, row.meeting), row.subject);
    }
}

// Makes a calendar meeting of one hour at a fixed instant, so meetings from this helper differ
// only in id, title and attendees. Attendees are (name, email) pairs, and an empty string is
// passed on as it stands.
Meeting meeting(QString id, QString title, std::vector<std::pair<QString, QString>> attendees) {
    Meeting m;
    m.id = std::move(id);
    m.title = std::move(title);
    m.start = Timestamp::fromUnixSeconds(1.75e9);
    m.end = m.start + 3600;
    for (auto& [name, email] : attendees) {
        Meeting::Attendee a;
        a.name = name;
        a.email = email;
        m.attendees.push_back(a);
    }
    return m;
}

TEST(ChatMeetings, TheCalendarComesFirstAndAttendeesReadAsTheyAreKnown) {
    const std::vector<Meeting> today{meeting("m1", "Standup", {{"Ann", "ann@example.com"}, {"Bob", ""}, {"", "c@x.io"}, {"", ""}})};
    // "m1" is in both lists under different titles, so getting "Standup" proves that today's list
    // is searched before the week's.
    const std::vector<Meeting> week{meeting("m1", "Later copy", {}), meeting("m2", "Review", {})};
    const std::optional<ChatMeetingDetails> first = calendarChatMeeting(today, week, "m1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "Standup");
    EXPECT_EQ(first->attendees, (TextList{"Ann <ann@example.com>", "Bob", "c@x.io", ""}));
    ASSERT_TRUE(calendarChatMeeting(today, week, "m2"));
    EXPECT_EQ(calendarChatMeeting(today, week, "m2")->title, "Review");
    EXPECT_FALSE(calendarChatMeeting(today, week, "m3"));
}

// Records read on the store's worker; counts the reads made on the main
// thread.
class CountingSource : public meetings::MeetingRecordSource {
  public:
    explicit CountingSource(std::vector<MeetingRecord> records) : records_(std::move(records)) {}
    std::vector<MeetingRecord> readAll() override {
        ++reads;
        // The application object lives on the main thread, so its thread is the one to compare
        // with. This needs a QCoreApplication to exist before the first read.
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) ++readsOnMain;
        return records_;
    }
    // Atomic because the store's worker raises the counts while the test reads them on the main
    // thread.
    std::atomic<int> reads = 0;
    std::atomic<int> readsOnMain = 0;

  private:
    std::vector<MeetingRecord> records_;
};

// Gives the model of the base fixture one recorded meeting, "rec-1", which no calendar list holds.
// Ownership runs from the fixture to the store to the source, while the model is only pointed at
// the store.
class ModelChatSubjects : public test::ChatModelHome {
  protected:
    void SetUp() override {
        // The base goes first because the model it provides is dereferenced at the end of this
        // method.
        ChatModelHome::SetUp();
        MeetingRecord recorded;
        recorded.id = "rec-1";
        recorded.title = "Design review";
        recorded.start = Timestamp::fromUnixSeconds(1.74e9);
        recorded.end = recorded.start + 1800;
        MeetingPerson dana;
        dana.name = "Dana";
        dana.email = "dana@example.com";
        recorded.attendees = {dana};
        auto counting = std::make_unique<CountingSource>(std::vector<MeetingRecord>{recorded});
        // The plain pointer has to be taken before the move below empties the unique_ptr. It is
        // good only as long as the store lives.
        source = counting.get();
        store = std::make_unique<meetings::MeetingStore>(std::move(counting));
        readRecordedMeetingsFrom(agentsState(*model).chats(), *store, &owner);
    }
    void TearDown() override {
        // The base is taken down while the store still exists, because the model's chats were
        // handed the store by reference.
        ChatModelHome::TearDown();
        store.reset();
    }
    // Lets work that waits on events or on the clock run out. Each round handles events and then
    // moves the fake clock by 0.25, so 400 rounds cover 100 seconds without real waiting. With
    // another kind of clock the cast gives null and only the events are handled.
    void settle() {
        auto* clock = dynamic_cast<test::FakeClock*>(envOf(*model).clock);
        for (int i = 0; i < 400; ++i) {
            QCoreApplication::processEvents();
            if (clock) clock->advance(0.25);
        }
    }
    QObject owner;
    CountingSource* source = nullptr;
    std::unique_ptr<meetings::MeetingStore> store;
};

TEST_F(ModelChatSubjects, AMeetingMissingFromTheCalendarIsReadFromTheRecordsOnTheStoresWorker) {
    coreState(*model).setMeetings({meeting("cal-1", "Standup", {{"Ann", "ann@example.com"}})});

    const std::optional<ChatMeetingDetails> calendar = test::finish(chatMeeting(*model, "cal-1"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->title, "Standup");
    // A meeting found in the calendar must not cost a read of the records.
    EXPECT_EQ(source->reads, 0);

    const std::optional<ChatMeetingDetails> recorded = test::finish(chatMeeting(*model, "rec-1"));
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->title, "Design review");
    EXPECT_EQ(recorded->attendees, TextList{"Dana <dana@example.com>"});
    // How often the store reads is left open. What counts is that it did read, and that no read
    // ran on the main thread.
    EXPECT_GE(source->reads, 1);
    EXPECT_EQ(source->readsOnMain, 0);
    EXPECT_FALSE(test::finish(chatMeeting(*model, "nowhere")));
}

TEST_F(ModelChatSubjects, AMeetingChatsPromptNamesTheRecordedMeetingOnceItIsRead) {
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // Nothing else in this test asks for "rec-1", so the entry awaited below shows that making the
    // session starts the look-up by itself.
    const std::shared_ptr<ChatSession> session = chatSession(*model, ChatScope::ofMeeting("rec-1"));
    ASSERT_TRUE(session);
    ASSERT_TRUE(test::spinUntil(
        [&] { return agentsState(*model).chats().recordedMeetingDetails.contains("rec-1"); }));
    EXPECT_EQ(source->readsOnMain, 0);
    // The prompt is made again before the question, now with the meeting.
    ASSERT_TRUE(askChat(*model, "Who was there?", *session));
    EXPECT_TRUE(session->systemPrompt().contains("Design review"));
    EXPECT_TRUE(session->systemPrompt().contains("Dana <dana@example.com>"));
    // The question may still be running, so it is stopped before the fixture goes away.
    session->stop();
}

// A pane's texts follow what names its scope within one turn of the event
// loop: a meeting that comes, is renamed or goes; the end of the recorded
// meetings' look-up; the person's page opening; midnight.
TEST_F(ModelChatSubjects, APanesTextsFollowWhatNamesItsScope) {
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // Handles the pending events once and leaves the clock alone, so a text that needed a timer to
    // move on would fail here.
    const auto oneTurn = [] { QCoreApplication::processEvents(); };

    // The pane and the corner are made while no list holds "cal-2", so they can learn its title
    // only from the changes below.
    ChatPaneModel calendar(*model, ChatScope::ofMeeting("cal-2"));
    MeetingChatCornerModel corner(*model);
    corner.setMeeting(QString("cal-2"));
    struct Step {
        const char* what;
        std::function<void()> change;
        QString title;
    };
    // The steps build on each other and must keep their order. In the second, the week still says
    // "Standup" while today's list says "Stand-up", so today's title wins. The last clears both
    // lists, since either one would go on naming the meeting.
    const Step steps[] = {
        {"comes in the week's calendar", [&] { dayState(*model).setWeekMeetings({meeting("cal-2", "Standup", {})}); },
         "Standup"},
        {"renamed in today's", [&] { coreState(*model).setMeetings({meeting("cal-2", "Stand-up", {})}); }, "Stand-up"},
        {"gone",
         [&] {
             coreState(*model).setMeetings({});
             dayState(*model).setWeekMeetings({});
         },
         "A meeting"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Made anew before each change, so a signal from an earlier step can't satisfy the count.
        QSignalSpy cornerTold(&corner, &MeetingChatCornerModel::changed);
        step.change();
        oneTurn();
        EXPECT_EQ(calendar.intro(), "Ask about " + step.title + " and the people in it.");
        EXPECT_EQ(calendar.headerSubtitle(), "About " + step.title);
        EXPECT_EQ(corner.scopeTitle(), step.title);
        EXPECT_GE(cornerTold.count(), 1);
    }

    ChatPaneModel recorded(*model, ChatScope::ofMeeting("rec-1"));
    corner.setMeeting(QString("rec-1"));
    // Until the store's worker has answered (a warm store answers at once),
    // the pane names it as any meeting.
    if (!agentsState(*model).chats().recordedMeetingDetails.contains("rec-1")) {
        EXPECT_EQ(recorded.intro(), "Ask about A meeting and the people in it.");
    }
    ASSERT_TRUE(test::spinUntil(
        [&] { return agentsState(*model).chats().recordedMeetingDetails.contains("rec-1"); }));
    // The details can be in the map before the pane has refreshed its texts, so one more turn is
    // given.
    oneTurn();
    EXPECT_EQ(recorded.intro(), "Ask about Design review and the people in it.");
    EXPECT_EQ(corner.scopeTitle(), "Design review");

    ChatPaneModel ann(*model, ChatScope::ofPerson("ann@example.com"));
    listState(*model).setPersonOpen(person("Ann Lee", "ann@example.com"));
    oneTurn();
    EXPECT_EQ(ann.intro(), "Ask about Ann Lee: what was said, what's owed both ways, and what's next.");
    // The intro uses the full name, while the suggestion and the prompt use the first name: "Ann
    // Lee" becomes "Ann". Asking with value() yields an empty text if there are fewer than three
    // suggestions, so the check fails instead of reading out of range.
    EXPECT_EQ(ann.suggestions().value(2), "What do I owe Ann?");
    EXPECT_EQ(ann.prompt(), "Ask about Ann");

    const Timestamp now = coreState(*model).exactNow;
    ChatPaneModel today(*model, todayScope(now, Calendar::current().timeZone));
    ASSERT_EQ(today.headerSubtitle(), "About today");
    // The scope stays tied to the day it was made for. Moving now on by 86400 s, one day, turns
    // that same day from "today" into "Yesterday".
    test::setNow(*model, now + 86400);
    oneTurn();
    EXPECT_EQ(today.headerSubtitle(), "About Yesterday");
}

TEST_F(ModelChatSubjects, APersonChatsPromptNamesTheOpenPagesPerson) {
    // The page has to be open before the session is made, since the prompt is read straight after
    // with no question asked in between.
    listState(*model).setPersonOpen(person("Ann Lee", "ann@example.com"));
    const std::shared_ptr<ChatSession> session =
        makeChatSession(*model, newChatThread(ChatScope::ofPerson("ann@example.com"), ChatAgent::claudeCode,
                                              envOf(*model).clock->now()));
    EXPECT_TRUE(session->systemPrompt().contains("Ann Lee"));
}

TEST_F(ModelChatSubjects, TheDemosKnownQuestionsAreAnsweredFromTheModelsOwnList) {
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    struct Row {
        QString question;
        QString answer;
    };
    // The model holds no item and no meeting.
    const Row rows[] = {
        {"What do I owe today?", "You don't owe anyone anything right now."},
        {"  who\u2019s waiting on me?", "No one's waiting on you right now."},
        {"What should I read before my next meeting?", "No more meetings today."},
    };
    // The second question has leading spaces, a curly apostrophe and a small first letter, and
    // must still be recognised.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.question.toStdString());
        // A new chat per question keeps the message count below at two, the question and its
        // answer.
        const std::shared_ptr<ChatSession> session = startNewChat(*model, ChatScope::everything());
        ASSERT_TRUE(session->send(row.question));
        // The answer arrives through events and the clock, so the session is checked only after
        // both have moved on.
        settle();
        ASSERT_FALSE(session->isRunning());
        ASSERT_EQ(session->thread().messages.size(), 2u);
        EXPECT_TRUE(session->thread().messages.back().text.contains(row.answer)) << session->thread().messages.back().text.toStdString();
    }
    // Matches the three rows above, so a known answer added to the set fails here until this test
    // is extended.
    EXPECT_EQ(sampleListAnswers(*model).size(), 3);
}

} // namespace brx::chat_hub_subjects_test
