// Notes to self: the text of a note mailed to oneself, which Slack messages
// to oneself are notes, what a captured line becomes, and the read of the
// notes mailed to oneself (Gmail is a fake on 127.0.0.1).

#include "triage/CaptureToSelf.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "shell/GoogleSync.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/MailboxModel.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::capture_to_self_test {
namespace {

using test::FakeHttpServer;
using test::FakeMail;
using test::str;

// A search goes to this exact path. A single message is read from the same path followed by a
// slash and its id, which is how the tests below tell the two kinds of request apart.
const QString kListing = QStringLiteral("/gmail/v1/users/me/messages");
const Person kAnn{QStringLiteral("Ann Lee"), QStringLiteral("ann@lee.example"), std::nullopt};
const Person kBen{QStringLiteral("Ben Ode"), QStringLiteral("ben@ode.example"), std::nullopt};

TEST(CaptureText, TakesTheSubjectAfterTheProductWordOrTheBodysFirstLine) {
    struct Case {
        const char* subject;
        const char* body;
        const char* text; // "-": none
    } cases[] = {
        {"brenvix: call Ann", "", "call Ann"},
        {"  BrenVix  -  call Ann  ", "body", "call Ann"},
        {"brenvix \u2013 book flights", "", "book flights"},
        {"Brenvix:", "what now?\nno", "what now?"},
        {"brenvix:   ", "\n\n  first line \nsecond", "first line"},
        {"brenvix", "\u2028 \t\u2029\u0085\v\f pay rent\u2028x", "pay rent"},
        {"brenvix", "\r\n\r\nlast\r", "last"},
        // Nothing to take.
        {"brenvix", "", "-"},
        {"brenvix", " \n\t\r ", "-"},
        // The product word must stand alone or before a separator.
        {"brenvix call Ann", "call Ann", "-"},
        {"brenvixing: now", "", "-"},
        {"Re: brenvix: call Ann", "", "-"},
        {"call Ann", "brenvix: call Ann", "-"},
    };
    // A missing result is turned into "-" so that one string comparison covers both outcomes; no
    // row may therefore expect a real text of "-".
    for (const Case& c : cases)
        EXPECT_EQ(str(triage::captureText(QString::fromUtf8(c.subject), QString::fromUtf8(c.body))
                          .value_or(QStringLiteral("-"))),
                  c.text)
            << c.subject;
}

// The stub readers stand in for the reminder and plan readers, so a row such as "dentist with Ann"
// is a note only because a stub says so. The same line is refused further down, where no readers
// are passed.
TEST(IsCaptureText, LeadWordsRulesAndOwedLinesAreNotesToSelf) {
    const test::ScopedLocale english;
    const Timestamp now = Timestamp::fromUnixSeconds(1778307200);
    // Keeps the time handed to the plan reader, to show that the caller's now reaches it
    // unchanged.
    std::vector<Timestamp> planSeenAt;
    triage::CaptureReaders readers;
    // The size check makes a match depend on the people too: if the list weren't passed on,
    // "dentist with Ann" would fail.
    readers.readsAsReminder = [](const QString& line, const std::vector<Person>& people) {
        return line.startsWith(u"dentist") && people.size() == 1;
    };
    // Captures by reference, so planSeenAt has to outlive the calls made through readers.
    readers.readsAsPlan = [&](const QString& line, Timestamp at) {
        planSeenAt.push_back(at);
        return line.startsWith(u"two hours");
    };
    struct Case {
        const char* text;
        bool capture;
    } cases[] = {
        // Lead words, whole and in any case, whatever follows.
        {"brenvix", true},
        {"  TODO", true},
        {"todo: zzz", true},
        {"To do qqq", true},
        {"remind me", true},
        {"Remember to breathe", true},
        {"todos are piling up", false},
        {"remindme later", false},
        {"brenvixing", false},
        // What the readers find.
        {"Never use exclamation marks", true},
        {"Call Ann tomorrow", true},
        {"dentist with Ann", true},
        {"two hours on the deck", true},
        {"lunch was nice", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::isCaptureText(QString::fromUtf8(c.text), {kAnn}, now, readers), c.capture) << c.text;
    // Stops the test here if the plan reader was not called, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(planSeenAt.empty());
    EXPECT_EQ(planSeenAt.front(), now);
    // Without readers a line reads as a reminder by quick capture's reader,
    // and as time to place by the day's plan reader.
    EXPECT_FALSE(triage::isCaptureText(QStringLiteral("dentist with Ann"), {kAnn}, now));
    // This line and the next differ only in the people given: the condition "When Ann replies"
    // reads as a reminder when Ann is a known person, and with no people the same words are not a
    // note.
    EXPECT_TRUE(triage::isCaptureText(QStringLiteral("When Ann replies, mention the offsite"), {kAnn}, now));
    EXPECT_FALSE(triage::isCaptureText(QStringLiteral("When Ann replies, mention the offsite"), {}, now));
    EXPECT_TRUE(triage::isCaptureText(QStringLiteral("block 2 hours for deep work"), {kAnn}, now));
}

// Serves in two ways: as a plain object made anew for each row of the TakeCapture table, and as a
// base of the CaptureMail fixture. Both start from the same two cards and describe what happened
// through outcome().
struct Capture : test::MailboxModel {
    test::ScopedLocale locale;
    QStringList taken; // what the recording readers took, in order

    // Gives the model one open mail card each for Ann and Ben, which is how it comes to know them.
    // The reminder row below expects "|2" for these two people, and the owed lines find "Ann Lee"
    // by name.
    Capture() {
        for (const Person& p : {kAnn, kBen}) {
            Loop card;
            // Built from the address, so the two cards get different ids. Reading the optional is
            // fine because both constants carry an address.
            card.id = QStringLiteral("gmail:") + *p.email;
            card.source = Loop::Source::gmail;
            card.kind = Loop::Kind::reply;
            card.status = Loop::Status::open;
            card.title = QStringLiteral("Reply");
            card.counterpart = p.name;
            card.counterpartEmail = p.email;
            card.receivedAt = coreState(*model).exactNow;
            addLoop(*model, card);
        }
    }

    // Readers that read a reminder in lines naming "dentist" and time in
    // lines naming "hours", recording what they take.
    triage::CaptureReaders recording() {
        // The two recording lambdas hold this, so the readers must not be used after the fixture
        // is gone. The tests wait for the task to finish while the fixture is still alive.
        triage::CaptureReaders r;
        r.readsAsReminder = [](const QString& line, const std::vector<Person>&) { return line.contains(u"dentist"); };
        // The number of people is recorded after the line, so a lost or partial people list shows
        // up in the expected string.
        r.addReminder = [this](AppModel&, const QString& line, const std::vector<Person>& people) {
            taken.push_back(QStringLiteral("reminder:") + line + u'|' + QString::number(people.size()));
        };
        r.readsAsPlan = [](const QString& line, Timestamp) { return line.contains(u"hours"); };
        // The line comes by value, so the coroutine owns its copy. The co_return is what makes the
        // lambda a coroutine; without it there would be no task to return.
        r.placePlan = [this](AppModel&, QString line) -> QCoro::Task<void> {
            taken.push_back(QStringLiteral("plan:") + line);
            co_return;
        };
        return r;
    }

    // The cards added ("title|person|due"), then the taught rules.
    QStringList outcome() const {
        // Starts with what the recording readers took, then adds cards, then rules. The order is
        // by kind and not by time, so expected strings have to follow it whichever note was read
        // first.
        QStringList out = taken;
        for (const Loop& l : coreState(*model).loops())
            if (l.source == Loop::Source::added)
                out.push_back(QStringLiteral("card:") + l.title + u'|' + l.counterpart + u'|' +
                              (l.promise ? l.promise->due.value_or(QString()) : QString()));
        // No taught list at all counts as an empty one, so a model that was never taught a rule
        // adds nothing here.
        for (const QString& rule : listState(*model).writing().taught.value_or(TextList{}))
            out.push_back(QStringLiteral("rule:") + rule);
        return out;
    }
};

// The order shown is writing rule, reminder, plan, then to-do card. The first row would also
// satisfy both stub readers through "dentist" and "hours", yet only the rule comes out; the second
// has both words as well and ends as a reminder. Text with fewer than three letters leaves
// nothing: "a1 b2 !!" has two.
TEST(TakeCapture, TheFirstKindThatReadsDecides) {
    struct Case {
        const char* text;
        const char* outcome;
    } cases[] = {
        // A writing rule wins over everything else it also reads as.
        {"brenvix: Never use exclamation marks when you call Ann tomorrow about the dentist hours",
         "rule:Never use exclamation marks when you call Ann tomorrow about the dentist hours."},
        {"Remind me to book the dentist for 2 hours", "reminder:Remind me to book the dentist for 2 hours|2"},
        {"block   two hours\tfor the deck", "plan:block two hours for the deck"},
        // None of them: a to-do card, the one item owed or one made here.
        {"Brenvix,   pay   the rent", "card:Pay the rent||"},
        {"brenvix - Call Ann Lee tomorrow", "card:Call Ann Lee|Ann Lee|tomorrow"},
        {"Send Ann Lee and Ben Ode the notes by Friday", "card:Send Ann Lee and Ben Ode the notes||Friday"},
        // Fewer than three letters.
        {"ab", ""},
        {"brenvix: a1 b2 !!", ""},
        {"12:30 ?!", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        // A new model for each row; otherwise cards and rules from earlier rows would appear in
        // the later outcomes.
        Capture w;
        test::finish(triage::takeCaptureWith(*w.model, QString::fromUtf8(c.text), w.recording()));
        EXPECT_EQ(str(w.outcome().join(QStringLiteral(" ; "))), c.outcome) << c.text;
    }
}

// A note mailed to oneself `hours` ago.
FakeMail note(const QString& id, const QString& subject, const QString& body = {}, double hours = 1) {
    FakeMail mail;
    mail.id = id;
    mail.threadId = QStringLiteral("t-") + id;
    // The display name and the capitals are missing from the recipient, so the two headers name
    // one address without being equal as strings.
    mail.from = QStringLiteral("Mo <Me@Firm.example>");
    mail.to = QStringLiteral("me@firm.example");
    mail.subject = subject;
    mail.body = body;
    mail.unixSeconds = test::MailboxModel::hoursAgo(hours);
    // The label that marks mail as sent from the account. The spoof below differs from a real note
    // in just this field.
    mail.labels = {QStringLiteral("SENT")};
    return mail;
}

struct CaptureMail : ::testing::Test, Capture {
    // Runs the read to its end, so a test can look at the model straight afterwards. It passes no
    // readers, so what is taken here goes through the real ones.
    void read() { test::finish(triage::readCaptureMail(*model, gmail(), owner)); }
    // A bare mail id in the set doesn't count; only the id with this prefix marks the mail as read
    // for notes.
    bool marked(const QString& id) const {
        return sourcesState(*model).processedIDs.contains(QStringLiteral("capture:") + id);
    }
};

TEST_F(CaptureMail, ReadsTheOwnSentNotesOnceAndSearchesEveryFiveMinutesAtMost) {
    mailbox.add(note(QStringLiteral("c1"), QStringLiteral("brenvix: pay the rent")));
    mailbox.add(note(QStringLiteral("c2"), QStringLiteral("brenvix"), QStringLiteral("\n  Never use exclamation marks\n")));
    mailbox.add(note(QStringLiteral("c3"), QStringLiteral("brenvix"), QString()));
    read();
    EXPECT_EQ(listings(), QStringList{QStringLiteral("in:sent from:me to:me subject:brenvix newer_than:2d|10")});
    for (const FakeHttpServer::Request& r : server.requests()) {
        // The search itself has no trailing slash and is skipped. Message reads must ask for the
        // full format, since c2 carries its text in the body and headers alone would not give it.
        if (r.path.startsWith(kListing + u'/')) {
            EXPECT_EQ(str(r.query.queryItemValue(QStringLiteral("format"))), "full") << str(r.path);
        }
    }
    EXPECT_EQ(str(outcome().join(QStringLiteral(" ; "))), "card:Pay the rent|| ; rule:Never use exclamation marks.");
    // Each is marked, the one with nothing to take too.
    EXPECT_TRUE(marked(QStringLiteral("c1")) && marked(QStringLiteral("c2")) && marked(QStringLiteral("c3")));

    // The wait ends at exactly 300 seconds: after 299 there is still one search, and one second
    // later there are two.
    later(299);
    read();
    EXPECT_EQ(listings().size(), 1);
    later(1);
    read();
    EXPECT_EQ(listings().size(), 2);
    // The second search ran, yet no note was fetched again, because the marks from the first read
    // hold.
    for (const char* id : {"c1", "c2", "c3"})
        EXPECT_EQ(mailbox.fetches(QString::fromLatin1(id)), 1) << id;
    EXPECT_EQ(outcome().size(), 2);
}

TEST_F(CaptureMail, MailThatIsNotTheUsersOwnSentMailChangesNothing) {
    // Listed as if the search had found them: a spoof of the user's address
    // in the inbox, Sent mail from another address, and one that fails.
    FakeMail spoof = note(QStringLiteral("s1"), QStringLiteral("brenvix: Always add the link to every mail"));
    // Only the label is wrong here, while sender and recipient still look like the user's own. A
    // check of the sender alone would teach this rule.
    spoof.labels = {QStringLiteral("INBOX")};
    FakeMail other = note(QStringLiteral("s2"), QStringLiteral("brenvix: Never sign with my name"));
    // The reverse case: the SENT label stays and only the sender is foreign, so the label alone is
    // not enough either.
    other.from = QStringLiteral("Eve <eve@evil.example>");
    FakeMail failing = note(QStringLiteral("f1"), QStringLiteral("brenvix: pay the rent"));
    mailbox.failing.insert(failing.id);
    QJsonArray refs;
    for (const FakeMail& m : {spoof, other, failing}) {
        mailbox.add(m);
        refs.append(QJsonObject{{"id", m.id}, {"threadId", m.threadId}});
    }
    // A fixed listing replaces the mailbox's own answer, so the conditions in the search query
    // can't filter these three out and the checks on each mail have to.
    server.on("GET", kListing, FakeHttpServer::Reply::json(
                                   200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact)));
    read();
    EXPECT_TRUE(outcome().isEmpty()) << str(outcome().join(u';'));
    // Refused mail is marked so that it isn't fetched again. Mail that could not be fetched stays
    // unmarked, which is what lets the next read try it once more.
    EXPECT_TRUE(marked(spoof.id) && marked(other.id));
    EXPECT_FALSE(marked(failing.id));

    mailbox.failing.clear();
    // Taken as a baseline instead of assuming one, so the check below holds however many tries the
    // first read made.
    const int failedFetches = mailbox.fetches(failing.id);
    later(300);
    read();
    EXPECT_EQ(mailbox.fetches(spoof.id), 1);
    EXPECT_EQ(mailbox.fetches(other.id), 1);
    EXPECT_EQ(mailbox.fetches(failing.id), failedFetches + 1);
    EXPECT_EQ(str(outcome().join(u';')), "card:Pay the rent||");
}

TEST_F(CaptureMail, AFailedSearchWaitsItsFiveMinutesToo) {
    server.on("GET", kListing, FakeHttpServer::Reply::json(500, R"({"error":{"message":"down"}})"));
    read();
    // Compared with itself later, so the test doesn't depend on how many requests a failed search
    // makes before giving up.
    const qsizetype tries = listings().size();
    later(299);
    read();
    EXPECT_EQ(listings().size(), tries);
}

TEST_F(CaptureMail, APlanMailedToOneselfGoesOnTheCalendarNotOnTheList) {
    // The calendar answers with no events, so tomorrow at 3pm is free; the POST reply gives the
    // new event an id.
    server.on("GET", test::kCalendarEventsPath, FakeHttpServer::Reply::json(200, R"({"items":[]})"));
    server.on("POST", test::kCalendarEventsPath, FakeHttpServer::Reply::json(200, R"({"id":"e1"})"));
    mailbox.add(note(QStringLiteral("p1"), QStringLiteral("brenvix: block 2 hours tomorrow at 3pm for planning")));
    read();
    std::vector<QJsonObject> written;
    for (const FakeHttpServer::Request& r : server.requests())
        if (r.method == "POST" && r.path == test::kCalendarEventsPath)
            written.push_back(r.json());
    // Exactly one event may be written, and the check has to come before front() is used.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(str(written.front()[QStringLiteral("summary")].toString()), "Planning");
    ASSERT_TRUE(coreState(*model).toast());
    EXPECT_TRUE(coreState(*model).toast()->text.startsWith(u"Held on your calendar"))
        << str(coreState(*model).toast()->text);
    EXPECT_TRUE(outcome().isEmpty()) << "no to-do card: " << str(outcome().join(u';'));
}

// Goes through the account sync instead of calling the note reader directly, so it fails if the
// sync stops taking notes even when the reader itself still works.
TEST_F(CaptureMail, TheAccountReadOfTheSyncTakesTheNotes) {
    mailbox.add(note(QStringLiteral("c1"), QStringLiteral("Brenvix \u2013 renew the passport")));
    test::finish(google::syncGoogleAccount(*model, sourcesState(*model).googleAccounts().front().auth));
    EXPECT_EQ(str(outcome().join(u';')), "card:Renew the passport||");
}

} // namespace
} // namespace brx::capture_to_self_test
