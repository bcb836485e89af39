// Reading meeting notes from the meeting-notes service against a fake MCP
// server: the session kept across reads, answers cleaned of citations,
// "NONE", error results, an expired sign-in, a forgotten session, one
// request for two callers of a key, the freshness edges on the model's
// clock, a disconnect while reads are held open, and the notes of the
// user's own recorded meetings while the service is not connected.

#include "meetings/MeetingNotesRead.h"
#include "connectors/GranolaNotes.h"
#include "connectors/MCPClient.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "meetings/GranolaConnect.h"
#include "meetings/MeetingNotesFeature.h"
#include "meetings/MeetingStore.h"
#include "meetings/RecordedNotes.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Person.h"
#include "platform/UserDefaults.h"

#include "tests/connectors/FakeMCPServer.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::meeting_notes_read_test {
namespace {

using Reply = test::FakeHttpServer::Reply;
using Request = test::FakeMCPServer::Request;
using Kind = MeetingNotes::Kind;
using test::q;
using test::str;

// Answers a tool call with a single text item. A tool's own failure still travels as a successful
// JSON-RPC result, marked by isError, which is a different path from an HTTP error status.
QByteArray textResult(const Request& r, const QString& text, bool isError = false) {
    QJsonObject result{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}};
    if (isError)
        result.insert(QStringLiteral("isError"), true);
    return test::rpcAnswer(r, result);
}

// A model signed in to a fake meeting-notes service whose "tools/call"
// answers from `answer`; the user has agreed to share data.
struct World {
    // The order of these members matters. The HTTP client is built from modelWorld's clock, and
    // the model is given pointers to the store and the client, so it comes after them and is
    // destroyed before them.
    test::FakeSecretStore store;
    test::ModelWorld modelWorld;
    HttpClient http{modelWorld.clock};
    test::FakeMCPServer server;
    ModelHolder model;
    // The default answer holds two citations, so a test can see whether they were kept or
    // stripped.
    std::function<Reply(const Request&)> answer = [](const Request& r) {
        return Reply::json(200, textResult(r, QStringLiteral("We agreed [[1]](note-1) to ship it [[2]](note-2).")));
    };

    // With signedIn false the secret store holds no tokens and the model is marked as not
    // connected. The defaults, when given, are used by pointer and must outlive the World.
    explicit World(bool signedIn = true, UserDefaults* defaults = nullptr) {
        store.install();
        // The tokens go in before the model and its service object exist, so they are there at the
        // first look. Both addresses lead to the fake server.
        if (signedIn)
            store.put(QString(Keychain::granolaTokens),
                      MCPAuth::encode(MCPAuth::Credentials{
                          QStringLiteral("client-1"), std::nullopt, server.http.url(QStringLiteral("/token")).toString(),
                          server.http.url(QStringLiteral("/mcp")).toString(), QStringLiteral("token-1"), std::nullopt,
                          std::nullopt}));
        // The environment has to be complete before makeModel receives it.
        AppModelEnv env = modelWorld.env();
        env.secrets = &store;
        env.http = &http;
        if (defaults)
            env.defaults = defaults;
        model = makeModel(env);
        // Puts in a service object that talks to the fake server, using the same client and clock
        // as the rest of the World.
        dayState(*model).granola =
            test::granolaNotesAt(server.http.url(QStringLiteral("/mcp")).toString(), http, modelWorld.clock);
        // A read needs both this agreement and the connection set on the next line; tests take one
        // of them away to see that nothing is read.
        coreState(*model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        dayState(*model).setGranolaConnected(signedIn);
        // Goes through this->answer at each request, so a test can change the answer between
        // reads. As the handler holds the World's address, a World must stay where it was built.
        server.methods[QStringLiteral("tools/call")] = [this](const Request& r) { return answer(r); };
        at(Timestamp{800000000});
    }
    // Moves two times together: the clock shared by the client and the service, and the model's
    // own now. The clock is only ever advanced, so an earlier t changes the model's time alone.
    void at(Timestamp t) {
        const double step = t - modelWorld.clock.now();
        if (step > 0)
            modelWorld.clock.advance(step);
        test::setNow(*model, t);
    }
    Timestamp now() const { return coreState(*model).exactNow; }
    // Returns a copy, which stays valid when a later read changes the stored notes. It is nullopt
    // when nothing is stored under the key.
    std::optional<MeetingNotes> entry(const QString& key) const {
        const auto& notes = dayState(*model).meetingNotes();
        const auto it = notes.find(key);
        return it == notes.end() ? std::nullopt : std::optional<MeetingNotes>(it->second);
    }
    // Counts tool calls only, so the requests that open a session do not disturb the numbers.
    std::size_t queries() const { return server.posts(QStringLiteral("tools/call")).size(); }
    // Reads `key` about Ana and waits for the read to end; false when no
    // read started.
    bool readAndWait(const QString& key = QStringLiteral("person:ana@x.com")) {
        const std::optional<meetings::NotesRead> read = meetings::readMeetingNotes(
            *model, key, meetings::personNotesFetch(dayState(*model).granola, q("Ana"), q("ana@x.com")));
        if (!read)
            return false;
        // A read ends on the event loop, so the loop has to run until then.
        EXPECT_TRUE(test::spinUntil([&] { return !read->isRunning(); }));
        return true;
    }
    // Gives the reason the granola source is failing; an entry that is not failing counts as no
    // problem.
    std::optional<QString> problem() const {
        const auto& health = listState(*model).health();
        const auto it = health.find(ErrorSource{ErrorSource::Kind::granola, {}});
        if (it == health.end() || !it->second.isFailing())
            return std::nullopt;
        return it->second.reason;
    }
};

TEST(MeetingNotesRead, AnswersAreKeptUnderTheKeyAndTheSessionStays) {
    struct Case {
        const char* name;
        std::function<Reply(const Request&)> answer;
        Kind kind;
        QString text;    // the stored notes
        QString problem; // what the granola source's problem holds (none when empty)
    };
    // Ten characters over the limit of 160, so the reported problem must be cut and end in an
    // ellipsis.
    const QString longError = QString(170, u'e');
    // The first case shows that a draft block is dropped before storing, while the citation stays
    // in the stored text. "NONE." shows that a full stop after the word does not turn it into
    // notes.
    const std::vector<Case> cases{
        {"notes", [](const Request& r) { return Reply::json(200, textResult(r, q("<notes>draft</notes>\nShip it [[3]](n-3)"))); },
         Kind::found, q("Ship it [[3]](n-3)"), {}},
        {"none", [](const Request& r) { return Reply::json(200, textResult(r, q("NONE."))); }, Kind::nothing, {}, {}},
        // An error result: "Granola: " and its first 160 characters.
        {"error result",
         [longError](const Request& r) { return Reply::json(200, textResult(r, longError, true)); }, Kind::failed, {},
         q("Granola: ") + QString(160, u'e') + QChar(0x2026)},
        // The sign-in ran out and cannot be renewed: the problem names the
        // service, so that the user signs in again.
        {"sign-in expired", [](const Request&) { return Reply::json(401, R"({"error":"expired"})"); }, Kind::failed,
         {}, q("Granola")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh World for each case: all of them use the same key, and an answer or failure held
        // from the case before would keep the next read from starting.
        World w;
        w.answer = c.answer;
        ASSERT_TRUE(w.readAndWait());
        const std::optional<MeetingNotes> got = w.entry(q("person:ana@x.com"));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, c.kind);
        // Stamped with the model's time, from which the age of an answer is measured later.
        EXPECT_EQ(got->at, w.now());
        EXPECT_EQ(str(got->text.value_or(QString())), str(c.text));
        const QString problem = w.problem().value_or(QString());
        // This check settles the cases without a problem, because contains() on the next line is
        // true for an empty string.
        EXPECT_EQ(problem.isEmpty(), c.problem.isEmpty()) << str(problem);
        EXPECT_TRUE(problem.contains(c.problem)) << str(problem);
    }

    // Two reads of different keys share one session.
    World w;
    ASSERT_TRUE(w.readAndWait(q("person:ana@x.com")));
    ASSERT_TRUE(w.readAndWait(q("person:bo@x.com")));
    EXPECT_EQ(w.server.sessions, 1);
    const auto calls = w.server.posts(QStringLiteral("tools/call"));
    ASSERT_EQ(calls.size(), 2u);
    // The second call carries the id of the session opened for the first read, so no new handshake
    // was needed.
    EXPECT_EQ(calls[1].header("Mcp-Session-Id"), "s1");
    EXPECT_EQ(calls[0].json()["params"].toObject()["name"].toString(), u"query_granola_meetings");
}

TEST(MeetingNotesRead, AForgottenSessionIsOpenedAgain) {
    World w;
    ASSERT_TRUE(w.readAndWait(q("person:ana@x.com")));
    // The first tool call from here on gets a 404, which is how an MCP server says it no longer
    // knows the session; the calls after it succeed. One read has to open a new session and send
    // its call again by itself.
    int gone = 1;
    w.answer = [&](const Request& r) {
        if (gone-- > 0)
            return Reply::json(404, "gone");
        return Reply::json(200, textResult(r, q("Notes")));
    };
    ASSERT_TRUE(w.readAndWait(q("person:bo@x.com")));
    // One session from the first read, and one opened after the 404.
    EXPECT_EQ(w.server.sessions, 2);
    EXPECT_EQ(w.entry(q("person:bo@x.com"))->kind, Kind::found);
}

TEST(MeetingNotesRead, TwoCallersOfOneKeyShareOneRequest) {
    World w;
    const meetings::NotesFetch fetch =
        meetings::personNotesFetch(dayState(*w.model).granola, q("Ana"), q("ana@x.com"));
    const std::optional<meetings::NotesRead> first = meetings::readMeetingNotes(*w.model, q("person:ana@x.com"), fetch);
    const std::optional<meetings::NotesRead> second = meetings::readMeetingNotes(*w.model, q("person:ana@x.com"), fetch);
    ASSERT_TRUE(first && second);
    // Equal handles mean that both callers hold the same running read.
    EXPECT_TRUE(*first == *second);
    // The entry says "reading" as soon as the read starts, before any answer has come.
    EXPECT_EQ(w.entry(q("person:ana@x.com"))->kind, Kind::reading);

    // Each caller waits on its own.
    const auto wait = [](meetings::NotesRead read) -> QCoro::Task<std::optional<QString>> {
        // The handle was passed by value, so the coroutine keeps its own while it is suspended.
        co_await read.finished();
        co_return *read.result();
    };
    const std::optional<QString> one = test::finish(wait(*first));
    // By now the read is over, so this wait begins on a finished read and must still get its
    // result.
    const std::optional<QString> two = test::finish(wait(*second));
    EXPECT_EQ(one, two);
    // Callers of the read get the text with its citations; meetingNotesText is what strips them.
    EXPECT_EQ(str(one.value_or(QString())), "We agreed [[1]](note-1) to ship it [[2]](note-2).");
    EXPECT_EQ(w.queries(), 1u);
    // A finished read leaves the table of running reads, so a later call is judged by the stored
    // entry.
    EXPECT_TRUE(dayState(*w.model).meetingNotesReads.empty());
}

TEST(MeetingNotesRead, FreshAnswersAndFailuresAreNotReadAgain) {
    struct Case {
        bool fails;
        double later;
        bool readsAgain;
    };
    // A failure is held for 300 s and an answer for 21600 s, or six hours. The limit itself
    // already counts as old: at 299 s a failure is still held, at 300 s it is read again.
    const Case cases[] = {
        {true, 299, false}, {true, 300, true}, {false, 21599, false}, {false, 21600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        World w;
        if (c.fails)
            w.answer = [](const Request&) { return Reply::json(502, "down"); };
        ASSERT_TRUE(w.readAndWait());
        w.answer = [](const Request& r) { return Reply::json(200, textResult(r, q("New"))); };
        // The entry was stamped with the time the World still shows, so its age becomes exactly
        // c.later.
        w.at(w.now() + c.later);
        const std::optional<meetings::NotesRead> read = meetings::readMeetingNotes(
            *w.model, q("person:ana@x.com"),
            meetings::personNotesFetch(dayState(*w.model).granola, q("Ana"), std::nullopt));
        EXPECT_EQ(read.has_value(), c.readsAgain);
        if (read) {
            // The old entry gives way to "reading" at once, not when the new answer arrives.
            EXPECT_EQ(w.entry(q("person:ana@x.com"))->kind, Kind::reading);
            ASSERT_TRUE(test::spinUntil([&] { return !read->isRunning(); }));
            EXPECT_EQ(w.entry(q("person:ana@x.com"))->text, q("New"));
        }
        EXPECT_EQ(w.queries(), c.readsAgain ? 2u : 1u);
    }
}

TEST(MeetingNotesRead, NothingIsReadWithoutTheConnectionOrTheAgreement) {
    // Each pass lacks exactly one condition: the first is connected without the agreement, the
    // second has the agreement but no connection.
    for (const bool agreed : {false, true}) {
        World w(/*signedIn=*/agreed);
        if (!agreed) {
            dayState(*w.model).setGranolaConnected(true);
            coreState(*w.model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt.reset(); });
        } else {
            dayState(*w.model).setGranolaConnected(false);
        }
        // False means that no read started at all, which differs from a read that started and
        // failed.
        EXPECT_FALSE(w.readAndWait());
        // Not even a "reading" entry may be left, since no read would ever end it.
        EXPECT_TRUE(dayState(*w.model).meetingNotes().empty());
    }
}

TEST(MeetingNotesRead, KeysOfItemsAndPeople) {
    struct Case {
        LoopKind kind;
        LoopSource source;
        bool demo;
        std::optional<const char*> email;
        std::optional<const char*> key;
    };
    // The key is the lower-cased email, or the lower-cased name when there is no email. An empty
    // email still counts as given and leaves the bare prefix. Demo items, reviews, and items from
    // linear or claudeCode get no key even though their email is set.
    const Case cases[] = {
        {LoopKind::reply, LoopSource::gmail, false, "Ana@X.com", "person:ana@x.com"},
        {LoopKind::promise, LoopSource::granola, false, std::nullopt, "person:ana lima"},
        {LoopKind::followUp, LoopSource::added, false, "", "person:"},
        {LoopKind::reply, LoopSource::slack, true, "ana@x.com", std::nullopt},
        {LoopKind::review, LoopSource::gmail, false, "ana@x.com", std::nullopt},
        {LoopKind::reply, LoopSource::linear, false, "ana@x.com", std::nullopt},
        {LoopKind::reply, LoopSource::claudeCode, false, "ana@x.com", std::nullopt},
    };
    for (const Case& c : cases) {
        Loop item;
        item.kind = c.kind;
        item.source = c.source;
        item.isDemo = c.demo;
        item.counterpart = q("Ana Lima");
        if (c.email)
            item.counterpartEmail = q(*c.email);
        const std::optional<QString> key = meetings::notesKey(item);
        ASSERT_EQ(key.has_value(), c.key.has_value());
        if (key) {
            EXPECT_EQ(str(*key), *c.key);
        }
    }

    // A company never starts a read.
    World w;
    Person company;
    company.name = q("Acme");
    company.domain = q("acme.com");
    EXPECT_FALSE(meetings::readMeetingNotesForPerson(*w.model, company));
    Person ana;
    ana.name = q("Ana");
    ana.email = q("Ana@X.com");
    // The person's email is lower-cased like an item's, so a person and an item about them share
    // one entry and one read.
    const std::optional<meetings::NotesRead> read = meetings::readMeetingNotesForPerson(*w.model, ana);
    ASSERT_TRUE(read);
    ASSERT_TRUE(test::spinUntil([&] { return !read->isRunning(); }));
    EXPECT_EQ(w.entry(q("person:ana@x.com"))->kind, Kind::found);
}

TEST(MeetingNotesRead, CitationsAreStripped) {
    // A citation is digits in double brackets followed directly by a closed pair of parentheses.
    // Letters, single brackets, a space before the parenthesis or a missing end leave the text
    // alone. One space before a citation goes with it: "two  [[1]](a)" has two spaces and keeps
    // one.
    const std::pair<const char*, const char*> cases[] = {
        {"We agreed [[1]](note-1) to ship it [[2]](note-2).", "We agreed to ship it."},
        {"[[12]](a)start", "start"},
        {"kept [[x]](a) and [1](b) and [[1]] (c) and [[1]](open", "kept [[x]](a) and [1](b) and [[1]] (c) and [[1]](open"},
        {"two  [[1]](a)", "two "},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(str(meetings::stripCitations(q(in))), out) << in;
}

TEST(MeetingNotesRead, ItemNotesTextWaitsForTheReadAndDropsCitations) {
    World w;
    Loop item;
    item.kind = LoopKind::reply;
    item.source = LoopSource::gmail;
    item.counterpart = q("Ana");
    item.counterpartEmail = q("ana@x.com");
    EXPECT_EQ(test::finish(meetings::meetingNotesText(*w.model, item)), q("We agreed to ship it."));
    // Held and fresh: no second request.
    EXPECT_EQ(test::finish(meetings::meetingNotesText(*w.model, item)), q("We agreed to ship it."));
    // The second text came from the held entry, stripped afresh, so the server saw a single
    // request.
    EXPECT_EQ(w.queries(), 1u);
    item.kind = LoopKind::review;
    // A review has no notes key, so there is nothing to wait for and no text, although the
    // counterpart's notes are held.
    EXPECT_EQ(test::finish(meetings::meetingNotesText(*w.model, item)), std::nullopt);
}

// ---- Notes from the user's own recorded meetings

class Recorded : public meetings::MeetingRecordSource {
  public:
    // Serves a fixed list from memory, in the order given, so the code under test has to do its
    // own sorting.
    explicit Recorded(std::vector<MeetingRecord> records) : records_(std::move(records)) {}
    std::vector<MeetingRecord> readAll() override { return records_; }
    // Goes by exact id and gives nullopt for an unknown one.
    std::optional<MeetingRecord> load(const QString& id) override {
        for (const MeetingRecord& r : records_)
            if (r.id == id) return r;
        return std::nullopt;
    }

  private:
    std::vector<MeetingRecord> records_;
};

// The id doubles as the title, so expected texts show which meeting each part came from. With no
// points the summary stays unset, as for a meeting that was never summarized.
MeetingRecord recorded(const char* id, double start, const char* email, const char* name, int points) {
    MeetingRecord r;
    r.id = q(id);
    r.title = q(id);
    r.start = Timestamp{start};
    r.end = Timestamp{start + 1800};
    r.attendees = {MeetingPerson{.name = q(name), .email = q(email)}};
    if (points > 0) {
        MeetingSummarySection section;
        section.heading = q("Decisions");
        for (int i = 1; i <= points; ++i) section.points.push_back(q("point ") + QString::number(i));
        r.summary = MeetingSummary{section};
    }
    return r;
}

TEST(RecordedNotes, NotesAreWrittenFromTheNewestSummarizedMeetingsWithThePerson) {
    const QTimeZone utc = QTimeZone::utc();
    // 1 March 2026 00:00 UTC (seconds since 2001), and days after.
    const double day0 = 794016000, day = 86400;
    // Listed oldest first, so a newest-first result cannot come from the input order. "by-name"
    // has an empty email and its name in capitals; "long" has the email in another case and a
    // longer name.
    const std::vector<MeetingRecord> records{
        recorded("old", day0, "ana@x.com", "Ana", 1),
        recorded("by-name", day0 + 1 * day, "", "ANA", 2),
        recorded("no-summary", day0 + 2 * day, "ana@x.com", "Ana", 0),
        recorded("other", day0 + 3 * day, "bo@x.com", "Bo", 1),
        recorded("long", day0 + 4 * day, "Ana@X.com", "Ana Lima", 8),
        recorded("newest", day0 + 5 * day, "ana@x.com", "Ana", 1),
    };
    // Working back from the newest: "newest" and "long" match by email, "other" is someone else,
    // "no-summary" has nothing to quote, and "by-name" matches by name and fills the limit of
    // three. That leaves "old" out although it matches. "long" has eight points, of which six are
    // shown.
    const std::optional<QString> three = meetings::recordedMeetingNotes(q("ana@x.com"), q("Ana"), records, 3, utc);
    ASSERT_TRUE(three);
    // The title and date, then at most six points of a meeting.
    EXPECT_EQ(str(*three), "newest, Mar 6, 2026:\n- point 1\n\n"
                           "long, Mar 5, 2026:\n- point 1\n- point 2\n- point 3\n- point 4\n- point 5\n- point 6\n\n"
                           "by-name, Mar 2, 2026:\n- point 1\n- point 2");
    EXPECT_EQ(meetings::recordedMeetingNotes(q("cy@x.com"), q("Cy"), records, 3, utc), std::nullopt);
    // With neither email nor name, nothing matches, not even the record whose own email is empty.
    EXPECT_EQ(meetings::recordedMeetingNotes(std::nullopt, QString(), records, 3, utc), std::nullopt);
}

TEST(RecordedNotes, PeopleGetRecordedNotesOnlyWithoutTheServiceAndWithNotesOn) {
    struct Case {
        const char* name;
        bool connected, preview, setting, hasRecords;
        bool uses;         // the recorded notes are read
        bool found;        // and stored found
    };
    // Recorded notes are used only when the service is not connected and both the preview key and
    // the setting are on. The second row shows that "uses" does not promise notes: the records are
    // looked through and hold no meeting with the person.
    const Case cases[] = {
        {"recorded notes", false, true, true, true, true, true},
        {"no recorded meeting", false, true, true, false, true, false},
        {"service connected", true, true, true, true, false, false},
        {"preview key off", false, false, true, true, false, false},
        {"setting off", false, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the defaults and the World, so that the folder outlives both.
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(q("defaults.json")));
        // Set before the World is built, as the model receives these defaults in its environment.
        defaults.set(QString::fromLatin1(meetings::kMeetingNotesPreviewKey), c.preview);
        World w(c.connected, &defaults);
        coreState(*w.model).mutatePrefs([&](Preferences& p) { p.meetingNotes = c.setting; });
        std::vector<MeetingRecord> records;
        if (c.hasRecords) records.push_back(recorded("r1", 700000000, "ana@x.com", "Ana", 1));
        // Has to be in place before the notes are asked for, since this store is where recorded
        // notes come from. The source holds its own copy of the records.
        meetings::setAppMeetingStore(*w.model,
                                     std::make_unique<meetings::MeetingStore>(std::make_unique<Recorded>(records)));
        Loop item;
        item.kind = LoopKind::reply;
        item.source = LoopSource::gmail;
        item.counterpart = q("Ana");
        item.counterpartEmail = q("ana@x.com");
        const QString key = q("person:ana@x.com");
        // Tells whether the recorded path was taken, not whether it found something, so it is true
        // with an empty store as well.
        EXPECT_EQ(meetings::useRecordedNotes(*w.model, key, item.counterpartEmail, item.counterpart), c.uses);
        // A person's read hands back the recorded read to wait on.
        if (!c.connected) {
            Person ana;
            ana.name = q("Ana");
            ana.email = q("ana@x.com");
            // A value here is a read the caller can wait on. With the preview or the setting off
            // there is none, as the service is not connected either.
            EXPECT_EQ(meetings::readMeetingNotesForPerson(*w.model, ana).has_value(), c.uses);
        }
        // The item's notes text waits for the recorded read.
        const std::optional<QString> text = test::finish(meetings::meetingNotesText(*w.model, item));
        // The connected row enters neither branch: its text comes from the fake service and is not
        // what this test is about.
        if (c.found) {
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->endsWith(q(":\n- point 1"))) << str(*text);
            ASSERT_TRUE(w.entry(key));
            EXPECT_EQ(w.entry(key)->kind, Kind::found);
            // Stamped with the time of the read and not with the date of the meeting, as for
            // answers from the service.
            EXPECT_EQ(w.entry(key)->at, w.now());
        } else if (!c.connected) {
            EXPECT_EQ(text, std::nullopt);
            // When no recorded meeting matches, no entry stays behind, unlike a "NONE" from the
            // service, which is stored as nothing.
            EXPECT_FALSE(w.entry(key));
        }
        // Recorded notes never ask the service.
        if (!c.connected) {
            EXPECT_EQ(w.queries(), 0u);
        }
    }
}

TEST(MeetingNotesConnection, ADisconnectDuringTwoReadsLeavesNothing) {
    World w;
    // Never answered, so both reads are still open when the disconnect comes.
    w.answer = [](const Request&) { return Reply::hang(); };
    // Takes the place of the World's handler, because the disconnect makes a tool call of its own:
    // sign_out is answered at once while the notes queries hang.
    w.server.methods[QStringLiteral("tools/call")] = [&w](const Request& r) {
        if (r.json()["params"].toObject()["name"].toString() == u"sign_out")
            return Reply::json(200, textResult(r, q("bye")));
        return w.answer(r);
    };
    const auto fetch = [&w](const char* name) {
        return meetings::personNotesFetch(dayState(*w.model).granola, q(name), std::nullopt);
    };
    const std::optional<meetings::NotesRead> a = meetings::readMeetingNotes(*w.model, q("person:ana"), fetch("Ana"));
    const std::optional<meetings::NotesRead> b = meetings::readMeetingNotes(*w.model, q("person:bo"), fetch("Bo"));
    ASSERT_TRUE(a && b);
    // Waits until both requests have reached the server, so the disconnect meets reads that are
    // truly under way.
    ASSERT_TRUE(test::spinUntil([&] { return w.queries() == 2; }));

    test::finish(meetings::disconnectMeetingNotes(*w.model));
    EXPECT_FALSE(dayState(*w.model).granolaConnected());
    EXPECT_TRUE(dayState(*w.model).meetingNotes().empty());
    EXPECT_TRUE(dayState(*w.model).meetingNotesReads.empty());
    // Both reads are marked as cancelled by the time the disconnect returns, but they may need the
    // event loop a little longer to end.
    EXPECT_TRUE(a->isCancelled() && b->isCancelled());
    ASSERT_TRUE(test::spinUntil([&] { return !a->isRunning() && !b->isRunning(); }));
    // A cancelled read still ends with a result, an empty one, so whoever waits on it is released.
    EXPECT_EQ(*a->result(), std::nullopt);
    // Checked a second time now that the reads have ended, because a read that ends late must not
    // write its entry back.
    EXPECT_TRUE(dayState(*w.model).meetingNotes().empty());
    // The sign-in has to go from memory as well as from the secret store; otherwise it would last
    // until the next run or come back with it.
    EXPECT_FALSE(dayState(*w.model).granola->client()->auth()->hasCredentials());
    EXPECT_EQ(w.store.items().count(QString(Keychain::granolaTokens)), 0u);
}

TEST(MeetingNotesConnection, StartFollowsTheStoredTokens) {
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        World w(signedIn);
        // The World has already marked a signed-in model as connected; clearing that shows that
        // the start sets it from the stored tokens.
        dayState(*w.model).setGranolaConnected(false);
        // The question for the account's address fails here. The sign-in still counts as
        // connected, and only the address stays unknown.
        w.answer = [](const Request& r) { return Reply::json(200, textResult(r, q("broken"), true)); };
        test::finish(meetings::startMeetingNotes(*w.model));
        EXPECT_EQ(dayState(*w.model).granolaConnected(), signedIn);
        EXPECT_EQ(dayState(*w.model).granolaEmail(), std::nullopt);
        // Without tokens the service is not asked at all.
        EXPECT_EQ(w.queries(), signedIn ? 1u : 0u);
    }
}

// A sign-in the keyring could not give at the start is taken once it can: the
// keyring's round ends as soon as the sign-in is loaded, and the account's
// address is read from Granola on its own (a send may wait for that round).
TEST(MeetingNotesConnection, ASignInTheKeyringGivesLaterIsTakenWithoutWaitingForGranola) {
    World w;
    dayState(*w.model).setGranolaConnected(false);
    // The tokens are already stored, but the start cannot get at them.
    w.store.setUnavailable(true);
    test::finish(meetings::startMeetingNotes(*w.model));
    ASSERT_FALSE(dayState(*w.model).granolaConnected());
    // Tells a keyring that could not answer from an account that was never signed in; both look
    // the same through granolaConnected().
    ASSERT_TRUE(dayState(*w.model).granola->client()->auth()->storeUnavailable());

    w.store.setUnavailable(false);
    // Granola never answers from here on, so a round that waited for the address could not end.
    w.answer = [](const Request&) { return Reply::hang(); };
    // Kept in a variable and polled, not passed to test::finish, so that a round which waits too
    // long fails the check below.
    QCoro::Task<void> again = meetings::readMeetingNotesSignInAgain(*w.model);
    EXPECT_TRUE(test::spinUntil([&] { return again.isReady(); }, 2000));
    EXPECT_TRUE(dayState(*w.model).granolaConnected());
    // The server counts the request on arrival, so it shows up although no answer follows.
    EXPECT_TRUE(test::spinUntil([&] { return w.queries() == 1u; })) << "the address is still asked for";
    EXPECT_EQ(dayState(*w.model).granolaEmail(), std::nullopt);
}

} // namespace
} // namespace brx::meeting_notes_read_test
