// The Gmail side of a sync pass against a fake mailbox and a fake decisions
// server: new mail becomes cards, set-aside records and left-out entries;
// the read mark moves only after a complete read; a failing message costs
// only itself; the first read of a new account is announced once.

#include "triage/InboxRead.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/AddressList.h"
#include "model/records/Interaction.h"
#include "model/records/LeftOut.h"
#include "model/records/SourceLease.h"
#include "shell/GoogleSync.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/ServedModel.h"
#include "tests/support/StoredRenewal.h"
#include "triage/NeverFrom.h"
#include "ui/Notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeMail;

const QString kMe = QStringLiteral("me@firm.example");
// The fake clock's start, in seconds since 1970.
constexpr qint64 kNowUnix = 1778307200;

// A connected account on a fake mailbox, AI sorting on the fake decisions
// server, the list shared with the service (so judgments are kept), and the
// desktop notices recorded. Mail older than a day gets no draft (the fake has
// no drafting model).
struct MailWorld : test::ServedModelWithSecrets {
    test::FakeMailbox mailbox{server, kMe};
    std::shared_ptr<GoogleAuth> auth;
    std::vector<Notifier::Notification> posted;

    MailWorld() {
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingVersion = 4;
            p.firstName = QStringLiteral("Mo");
            p.googleAccounts = {kMe};
        });
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")},
                                         {QString(Keychain::brenvixSession), QStringLiteral("sess")},
                                         {QString(Keychain::brenvixRenewal), test::storedRenewalText()}});
        test::serveDecisions(server, QStringLiteral("/openai/v1/decisions"));
        coreState(*model).exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        auth = google::makeGoogleAuth(*model);
        // Pacing has its own tests; here requests go at once.
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kNowUnix) + 3600)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kMe;
        account.aliasesReadAt = coreState(*model).exactNow;
        sourcesState(*model).setGoogleAccounts({account});
        sourcesState(*model).announceFirstRead.insert(kMe);
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
    }

    void sync() { test::finish(google::syncGoogleAccount(*model, auth)); }
    // A minute goes by, as between two passes.
    void minuteLater() { coreState(*model).exactNow = Timestamp{coreState(*model).exactNow.seconds + 60}; }
    std::optional<Timestamp> readThrough() const {
        return sourcesState(*model).googleAccounts().front().readThrough;
    }
    const Loop* card(const QString& id) const { return findLoop(*model, id); }
    qsizetype cards() const { return qsizetype(coreState(*model).loops().size()); }
};

// Mail from `from`, `hoursAgo` before now, in its own thread.
FakeMail inboxMail(const QString& id, const QString& from, const QString& subject, const QString& body,
              double hoursAgo = 24, QStringList labels = {QStringLiteral("INBOX")}) {
    return FakeMail{id,   QStringLiteral("t-") + id, from, kMe, subject, body, kNowUnix - qint64(hoursAgo * 3600),
                    labels, {}, QStringLiteral("text/plain")};
}

TEST(InboxRead, NewMailBecomesCardsAndSetAsideRecordsOnce) {
    MailWorld w;
    w.mailbox.add(inboxMail("ask", "Ana Lima <ana@acme.example>", "Deck", "Can you send the deck by Friday?", 30));
    w.mailbox.add(inboxMail("news", "Acme News <news@acme.example>", "Weekly", "All the news.\n\nUnsubscribe from this list.",
                       20, {"INBOX", "CATEGORY_UPDATES"}));
    FakeMail invite = inboxMail("invite", "Bo <bo@acme.example>", "Invitation: sync", "Join us", 10);
    invite.mimeType = QStringLiteral("text/calendar");
    w.mailbox.add(invite);
    w.mailbox.add(inboxMail("fyi", "Cy <cy@acme.example>", "Notes", "Here are the notes from today.", 5));
    const Timestamp before = coreState(*w.model).exactNow;

    w.sync();

    // The question is a card; the rest is set aside with its reason.
    ASSERT_EQ(w.cards(), 1);
    const Loop* card = w.card(QStringLiteral("gmail:t-ask"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->counterpartEmail, QStringLiteral("ana@acme.example"));
    EXPECT_NEAR(card->rank, 0.9 * 3 * 1.2 + 0.1 * 30 / 24, 1e-9);
    EXPECT_EQ(card->why, QStringLiteral("Asked you directly · reply today · takes a minute"));
    ASSERT_TRUE(card->gmail);
    EXPECT_EQ(card->gmail->account, kMe);

    const auto& judged = sourcesState(*w.model).mailJudged;
    ASSERT_TRUE(judged.contains(QStringLiteral("ask")));
    EXPECT_EQ(judged.at(QStringLiteral("ask")).outcome, MailJudged::Outcome::card);
    EXPECT_EQ(judged.at(QStringLiteral("news")).outcome, MailJudged::Outcome::filtered);
    EXPECT_EQ(judged.at(QStringLiteral("news")).rule, QStringLiteral("unsubscribe footer"));
    EXPECT_EQ(judged.at(QStringLiteral("invite")).rule, QStringLiteral("calendar invitation"));
    EXPECT_EQ(judged.at(QStringLiteral("fyi")).outcome, MailJudged::Outcome::noReply);

    // The footer mail and the mail that needs no reply are on the left-out
    // list; an invitation is not.
    const std::vector<LeftOut>& leftOut = sourcesState(*w.model).leftOut();
    const auto reasonOf = [&](const QString& id) -> std::optional<LeftOut::Reason> {
        for (const LeftOut& entry : leftOut)
            if (entry.id == id)
                return entry.reason;
        return std::nullopt;
    };
    EXPECT_EQ(reasonOf(QStringLiteral("news")), LeftOut::Reason::bulk);
    EXPECT_EQ(reasonOf(QStringLiteral("fyi")), LeftOut::Reason::noReply);
    EXPECT_EQ(reasonOf(QStringLiteral("invite")), std::nullopt);

    // The read was complete: the mark moved to its start, every message is
    // processed, nothing is in hand, and the first read was announced once.
    EXPECT_EQ(w.readThrough(), before);
    for (const char* id : {"ask", "news", "invite", "fyi"})
        EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(QString::fromLatin1(id))) << id;
    EXPECT_TRUE(sourcesState(*w.model).readingNow.empty());
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, QStringLiteral("first-sync:") + kMe);
    EXPECT_EQ(w.posted[0].title, QStringLiteral("Your inbox is read"));
    EXPECT_EQ(w.posted[0].body, QStringLiteral("1 thing needs you."));
    EXPECT_TRUE(coreState(*w.model).prefs().firstReadDay);

    // A second pass fetches nothing again and adds nothing.
    const auto leftBefore = sourcesState(*w.model).leftOut();
    w.sync();
    EXPECT_EQ(w.cards(), 1);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("ask")), 1);
    EXPECT_EQ(sourcesState(*w.model).leftOut(), leftBefore);
    EXPECT_EQ(w.posted.size(), 1u);
}

// On the day of the first read the notice also says what has waited
// longest.
TEST(InboxRead, TheFirstReadNoticeTellsWhatHasWaitedLongest) {
    MailWorld w;
    w.mailbox.add(inboxMail("ask", "Ana Lima <ana@acme.example>", "Deck", "Can you send the deck by Friday?", 50));
    w.sync();
    ASSERT_EQ(w.cards(), 1);
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].body, QStringLiteral("1 thing needs you. Ana Lima has waited 2 days for your reply."));
}

// Gmail answers 500 for one message (after its own retries) over more
// passes than a message may fail for a fault of its own: an outage is not
// the message's fault, so it stays unprocessed and is read once Gmail is
// back.
TEST(InboxRead, AFailedMessageKeepsTheMarkAndIsReadAgain) {
    MailWorld w;
    w.mailbox.add(inboxMail("a", "Ana <ana@acme.example>", "One", "Can we meet?", 40));
    w.mailbox.add(inboxMail("b", "Bo <bo@acme.example>", "Two", "Could you check this?", 30));
    w.mailbox.failing.insert(QStringLiteral("a"));

    for (int pass = 0; pass < 4; ++pass) {
        w.sync();
        w.minuteLater();
    }
    EXPECT_TRUE(w.card(QStringLiteral("gmail:t-b")));
    EXPECT_FALSE(w.card(QStringLiteral("gmail:t-a")));
    EXPECT_FALSE(w.readThrough());
    EXPECT_FALSE(sourcesState(*w.model).processedIDs.contains(QStringLiteral("a")));
    EXPECT_TRUE(sourcesState(*w.model).leftOut().empty());
    EXPECT_TRUE(sourcesState(*w.model).readingNow.empty());
    EXPECT_TRUE(w.posted.empty()); // an incomplete first read is not announced

    w.mailbox.failing.clear();
    w.minuteLater();
    w.sync();
    EXPECT_TRUE(w.card(QStringLiteral("gmail:t-a")));
    EXPECT_TRUE(w.readThrough());
    EXPECT_EQ(w.posted.size(), 1u);
}

// Two new asks in one thread.
void addPair(MailWorld& w) {
    for (const auto& [id, hoursAgo] : {std::pair{"a", 30}, {"b", 20}}) {
        FakeMail mail = inboxMail(id, "Ana <ana@acme.example>", "Deck", "Can you send the deck by Friday?", hoursAgo);
        mail.threadId = QStringLiteral("t-pair");
        w.mailbox.add(mail);
    }
}
const QString kPairPath = QStringLiteral("/gmail/v1/users/me/threads/t-pair");

TEST(InboxRead, APassReadsEachThreadOnceForItsMessagesAndTheRecheck) {
    MailWorld w;
    addPair(w);
    w.sync();

    // The thread is read once; both messages come from it, and the recheck
    // of the new card works on that read. The older ask is seen as taken up
    // by the newer one, as when each message read its thread.
    EXPECT_EQ(w.server.count(kPairPath), 1);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("a")) + w.mailbox.fetches(QStringLiteral("b")), 0);
    const auto& judged = sourcesState(*w.model).mailJudged;
    ASSERT_TRUE(judged.contains(QStringLiteral("a")));
    ASSERT_TRUE(judged.contains(QStringLiteral("b")));
    EXPECT_EQ(judged.at(QStringLiteral("a")).outcome, MailJudged::Outcome::answered);
    EXPECT_EQ(judged.at(QStringLiteral("b")).outcome, MailJudged::Outcome::card);
    const Loop* card = w.card(QStringLiteral("gmail:t-pair"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->status, Loop::Status::open);

    // The next pass reads the thread afresh.
    w.minuteLater();
    w.sync();
    EXPECT_EQ(w.server.count(kPairPath), 2);
}

TEST(InboxRead, AThreadWhoseReadFailedIsReadAgainForItsNextMessage) {
    MailWorld w;
    addPair(w);
    // The thread's first read fails (with an answer not tried again), later
    // ones answer.
    int reads = 0;
    w.server.on("GET", kPairPath, [&](const test::FakeHttpServer::Request&) {
        if (reads++ == 0)
            return test::FakeHttpServer::Reply::json(400, R"({"error":{"code":400}})");
        QJsonArray messages;
        for (const char* id : {"a", "b"}) {
            FakeMail mail = inboxMail(id, "Ana <ana@acme.example>", "Deck", "Can you send the deck by Friday?",
                                      *id == 'a' ? 30 : 20);
            mail.threadId = QStringLiteral("t-pair");
            messages.append(test::FakeMailbox::resource(mail));
        }
        return test::FakeHttpServer::Reply::json(
            200, QJsonDocument(QJsonObject{{"id", "t-pair"}, {"messages", messages}}).toJson());
    });
    w.sync();

    // The newer message failed with the thread (and was fetched on its own);
    // the older one read the thread again and came from that read.
    EXPECT_EQ(w.server.count(kPairPath), 2);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("b")), 1);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("a")), 0);
    EXPECT_EQ(sourcesState(*w.model).mailJudged.size(), 1u);
    EXPECT_TRUE(sourcesState(*w.model).mailJudged.contains(QStringLiteral("a")));
    EXPECT_FALSE(w.readThrough());
}

TEST(InboxRead, ProgressShowsFromTwentyMessagesAndIsClearedAtTheEnd) {
    for (const int count : {19, 20}) {
        MailWorld w;
        FakeMail last;
        for (int i = 0; i < count; ++i) {
            last = inboxMail(QStringLiteral("m%1").arg(i), "Ana <ana@acme.example>", "Hi", "Notes.", i + 1);
            w.mailbox.add(last);
        }
        // The progress as it stands while the last (oldest) message is fetched.
        std::optional<ReadingProgress> seen;
        w.server.on("GET", QStringLiteral("/gmail/v1/users/me/messages/") + last.id,
                    [&](const test::FakeHttpServer::Request&) {
                        seen = listState(*w.model).readingProgress();
                        return test::FakeHttpServer::Reply::json(
                            200, QJsonDocument(test::FakeMailbox::resource(last)).toJson());
                    });
        w.sync();
        const std::optional<ReadingProgress> shown =
            count == 20 ? std::optional(ReadingProgress{ReadingProgress::Kind::catchUp, 20, 20, false}) : std::nullopt;
        EXPECT_EQ(seen, shown) << count;
        EXPECT_FALSE(listState(*w.model).readingProgress());
        EXPECT_TRUE(w.readThrough());
    }
}

TEST(InboxRead, OneMessageThatAlwaysFailsCostsOnlyItself) {
    MailWorld w;
    for (int i = 0; i < 500; ++i)
        w.mailbox.add(inboxMail(QStringLiteral("m%1").arg(i), QStringLiteral("P%1 <p%1@acme.example>").arg(i),
                           QStringLiteral("Plans %1").arg(i),
                           i == 250 ? QStringLiteral("POISON: the sorting always refuses this one.")
                                    : QStringLiteral("Notes from today."),
                           1 + i / 60.0));
    const QString poison = QStringLiteral("m250");

    // A read takes at most 300 new messages; the failing one is tried again
    // by later reads until it is set aside, and every other one is judged.
    int reads = 0;
    while ((!sourcesState(*w.model).processedIDs.contains(poison) || !w.readThrough()) && reads < 6) {
        w.sync();
        ++reads;
    }
    EXPECT_LE(reads, 3);
    const auto& judged = sourcesState(*w.model).mailJudged;
    for (int i = 0; i < 500; ++i) {
        const QString id = QStringLiteral("m%1").arg(i);
        EXPECT_TRUE(sourcesState(*w.model).processedIDs.contains(id)) << i;
        EXPECT_EQ(judged.contains(id), i != 250) << i;
        EXPECT_EQ(w.mailbox.fetches(id), i == 250 ? 3 : 1) << i;
    }
    const auto& leftOut = sourcesState(*w.model).leftOut();
    const auto setAside = std::ranges::find_if(leftOut, [&](const LeftOut& e) { return e.id == poison; });
    ASSERT_NE(setAside, leftOut.end());
    EXPECT_EQ(setAside->reason, LeftOut::Reason::automated);

    // The next read goes on: it is complete and moves the mark.
    w.mailbox.add(inboxMail(QStringLiteral("later"), "Ana <ana@acme.example>", "Later", "Can we talk?", 0.5));
    w.sync();
    EXPECT_TRUE(w.card(QStringLiteral("gmail:t-later")));
    EXPECT_TRUE(w.readThrough());
}

TEST(InboxRead, WithoutTokensOneProblemAndNoRequest) {
    MailWorld w;
    w.auth->setTokens(std::nullopt);
    w.server.clearRequests();
    w.sync();
    w.sync();
    EXPECT_TRUE(w.server.requests().empty());
    EXPECT_EQ(listState(*w.model).lastError(),
              QStringLiteral("Google sign-in needs renewing. Reconnect in Settings → Accounts."));
}

TEST(InboxRead, AnotherMacReadingTheMailMeansNoReadAndNoNotice) {
    MailWorld w;
    w.mailbox.add(inboxMail("ask", "Ana <ana@acme.example>", "Deck", "Can you send the deck?"));
    syncState(*w.model).setSourceLeases(
        {{QStringLiteral("google:") + kMe,
          SourceLease{false, QStringLiteral("other"), Timestamp{1e12}, false}}});
    w.sync();
    EXPECT_EQ(w.cards(), 0);
    EXPECT_EQ(w.mailbox.fetches(QStringLiteral("ask")), 0);
    EXPECT_TRUE(w.posted.empty());
    EXPECT_FALSE(sourcesState(*w.model).announceFirstRead.contains(kMe));
    EXPECT_FALSE(w.readThrough());
}

// A priority person's mail is not set aside for its unsubscribe footer,
// whether they are a priority by their address or by their company.
TEST(InboxRead, APriorityPersonsFooterDoesNotSetTheirMailAside) {
    MailWorld w;
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.priorityPeople = {QStringLiteral("org:acme.example"), QStringLiteral("bo@beta.example")};
    });
    const char* footer = "Can you send the deck by Friday?\n\nUnsubscribe from this list.";
    w.mailbox.add(inboxMail("company", "Ana Lima <ana@acme.example>", "Deck", footer, 30));
    w.mailbox.add(inboxMail("address", "Bo Berg <bo@beta.example>", "Deck", footer, 30));
    w.mailbox.add(inboxMail("stranger", "Cy Cole <cy@gamma.example>", "Deck", footer, 30));
    w.sync();
    const auto& judged = sourcesState(*w.model).mailJudged;
    for (const char* id : {"company", "address", "stranger"})
        ASSERT_TRUE(judged.contains(QString::fromLatin1(id))) << id;
    EXPECT_NE(judged.at(QStringLiteral("company")).rule, QStringLiteral("unsubscribe footer"));
    EXPECT_NE(judged.at(QStringLiteral("address")).rule, QStringLiteral("unsubscribe footer"));
    EXPECT_EQ(judged.at(QStringLiteral("stranger")).rule, QStringLiteral("unsubscribe footer"));
}

TEST(InboxRead, NeverFromMutesByAddressAlwaysAndByCompanyOnlyStrangers) {
    MailWorld w;
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.neverFrom = {QStringLiteral("ana@acme.example"), QStringLiteral("org:acme.example")};
        p.priorityPeople = {QStringLiteral("ana@acme.example"), QStringLiteral("bo@eu.acme.example"),
                            QStringLiteral("name:fay cole")};
    });
    struct Case {
        const char* id;
        const char* from;
        std::optional<QString> entry; // the never-from entry matched
        bool muted;
    } const cases[] = {
        {"exact", "Ana <Ana@Acme.example>", QStringLiteral("ana@acme.example"), true}, // known, but listed
        {"stranger", "Cy <cy@acme.example>", QStringLiteral("acme.example"), true},
        {"sub", "Di <di@eu.acme.example>", QStringLiteral("acme.example"), true},
        {"known", "Bo <bo@eu.acme.example>", QStringLiteral("acme.example"), false}, // a priority person
        {"named", "Fay Cole <fay@acme.example>", QStringLiteral("acme.example"), false}, // one by her name
        {"other", "Ed <ed@notacme.example>", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(triage::neverFromMatch(*w.model, parseAddress(QString::fromLatin1(c.from))->email), c.entry) << c.id;
        w.mailbox.add(inboxMail(QString::fromLatin1(c.id), QString::fromLatin1(c.from), "Hi", "Notes.", 30));
    }
    EXPECT_EQ(triage::neverFromMatch(*w.model, QString()), std::nullopt);
    w.sync();
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        ASSERT_TRUE(sourcesState(*w.model).mailJudged.contains(id)) << c.id;
        EXPECT_EQ(sourcesState(*w.model).mailJudged.at(id).outcome == MailJudged::Outcome::muted, c.muted)
            << c.id;
    }
    const auto& leftOut = sourcesState(*w.model).leftOut();
    const auto muted = std::ranges::find_if(leftOut, [](const LeftOut& e) { return e.id == u"stranger"; });
    ASSERT_NE(muted, leftOut.end());
    EXPECT_EQ(muted->reason, LeftOut::Reason::muted);
}

TEST(InboxRead, ARequestToComeBackLaterRaisesItsSnoozedCard) {
    MailWorld w;
    FakeMail m = inboxMail("later", "Ana Lima <ana@acme.example>", "Re: Pilot",
                           "Thanks for the call. Feel free to circle back in two weeks.", 5);
    m.headers = {{QStringLiteral("Message-ID"), QStringLiteral("<later@acme.example>")}};
    w.mailbox.add(m);

    w.sync();

    const Loop* card = w.card(QStringLiteral("circleback:<later@acme.example>"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title, QStringLiteral("Circle back about \u201cPilot\u201d"));
    EXPECT_EQ(card->why, QStringLiteral("Ana asked you to circle back in two weeks"));
    ASSERT_TRUE(card->snoozedUntil);
    EXPECT_GT(*card->snoozedUntil, coreState(*w.model).exactNow + 13 * Timestamp::kDaySeconds);
    ASSERT_TRUE(card->promise);
    EXPECT_EQ(card->promise->account, kMe);
}

TEST(InboxRead, MailFromAPersonBringsBackWhatWasSetAsideForThem) {
    MailWorld w;
    Loop aside;
    aside.id = QStringLiteral("gmail:t-earlier");
    aside.title = QStringLiteral("Pilot terms");
    aside.counterpart = QStringLiteral("Ana Lima");
    aside.counterpartEmail = QStringLiteral("Ana@acme.example");
    aside.receivedAt = Timestamp{coreState(*w.model).exactNow.seconds - 86400};
    aside.setAsideForThem = Timestamp{coreState(*w.model).exactNow.seconds - 36000};
    aside.snoozedUntil = *aside.setAsideForThem + 604800;
    coreState(*w.model).setLoops({aside});
    w.mailbox.add(inboxMail("fyi", "Ana Lima <ana@acme.example>", "Notes", "Here are the notes from today.", 5));

    w.sync();

    const Loop* back = w.card(QStringLiteral("gmail:t-earlier"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->snoozedUntil);
    EXPECT_FALSE(back->setAsideForThem);
    const auto told = std::ranges::find(w.posted, QStringLiteral("gmail:t-earlier"), &Notifier::Notification::identifier);
    ASSERT_NE(told, w.posted.end());
    EXPECT_EQ(told->title, QStringLiteral("Ana wrote"));
    EXPECT_EQ(told->body, QStringLiteral("Back: Pilot terms"));
}

TEST(InboxRead, FilteredMailAndItsLeftOutEntry) {
    struct Case {
        const char* reason;
        std::optional<LeftOut::Reason> entry;
    } const cases[] = {
        {"unsubscribe footer", LeftOut::Reason::bulk}, {"mailing list", LeftOut::Reason::automated},
        {"no-reply address", LeftOut::Reason::automated}, {"from you", std::nullopt},
        {"Gmail category", std::nullopt}, {"calendar invitation", std::nullopt},
    };
    for (const Case& c : cases) {
        const google::SetAside why = google::filteredBy(QString::fromLatin1(c.reason));
        EXPECT_EQ(why.outcome, MailJudged::Outcome::filtered);
        EXPECT_EQ(why.rule, QString::fromLatin1(c.reason));
        EXPECT_EQ(why.leftOut, c.entry) << c.reason;
    }
    EXPECT_EQ(google::aliasMailQuery({QStringLiteral("b@x.example"), QStringLiteral("a@x.example")}),
              QStringLiteral("in:inbox -from:me newer_than:14d {to:a@x.example cc:a@x.example "
                             "to:b@x.example cc:b@x.example}"));
    // An alias that is no plain address would add terms of its own: it is
    // left out, and with nothing left no search is made.
    EXPECT_EQ(google::aliasMailQuery({QStringLiteral("a@x.example OR in:anywhere"), QStringLiteral("b@x.example")}),
              QStringLiteral("in:inbox -from:me newer_than:14d {to:b@x.example cc:b@x.example}"));
    EXPECT_EQ(google::aliasMailQuery({QStringLiteral("} in:sent {x@y.example")}), std::nullopt);
}

// A first draft offers the user's open times to someone the user knows who
// asks to meet; a first contact is offered none.
TEST(InboxRead, AFirstDraftOffersOpenTimesExceptToAFirstContact) {
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "the user wrote in the thread" : "a first contact");
        MailWorld w;
        coreState(*w.model).mutatePrefs([](Preferences& p) { p.offersOpenTimes = true; });
        w.server.on("POST", QStringLiteral("/openai/v1/decisions"), [](const test::FakeHttpServer::Request&) {
            return test::FakeHttpServer::Reply::json(
                200, R"({"answers":[{"type":"predicate","name":"needs_reply","probability":0.9},)"
                     R"({"type":"predicate","name":"direct_ask","probability":0.8},)"
                     R"({"type":"choice","name":"kind","choice":"schedule"},)"
                     R"({"type":"predicate","name":"bulk_mail","probability":0}]})");
        });
        w.server.on("GET", test::kCalendarEventsPath, test::FakeHttpServer::Reply::json(200, R"({"items":[]})"));
        w.server.on("POST", QStringLiteral("/openai/v1/responses"),
                    test::FakeHttpServer::Reply::json(
                        200, R"({"output":[{"type":"message","content":[{"type":"output_text","text":"Tuesday works."}]}]})"));
        if (known)
            w.mailbox.add(FakeMail{"mine", "t-ask", "Mo <me@firm.example>", "ana@acme.example", "Catch-up",
                                   "Shall we catch up soon?", kNowUnix - 3 * 3600, {"SENT"}, {}, "text/plain"});
        w.mailbox.add(inboxMail("ask", "Ana Lima <ana@acme.example>", "Catch-up", "Could we meet next week?", 2));

        w.sync();

        const Loop* card = w.card(QStringLiteral("gmail:t-ask"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->draft, QStringLiteral("Tuesday works."));
        QString asked;
        for (const auto& r : w.server.requests())
            if (r.path == QStringLiteral("/openai/v1/responses"))
                asked = r.json().value("input").toString();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.contains(QStringLiteral("The user's open times")), known) << asked.toStdString();
        EXPECT_EQ(card->offeredSlots.value_or(DateIntervalList{}).size(), known ? 3u : 0u);
    }
}

} // namespace
} // namespace brx
