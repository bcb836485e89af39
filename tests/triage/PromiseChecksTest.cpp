// The short e-mail a promise card opens in Gmail, the sent-mail search that
// closes the card once it went, and the card's follow-up action. Gmail and
// the service's AI relay are fakes on 127.0.0.1: the searches honour their
// "to:" and "after:" terms.

#include "triage/PromiseChecks.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "triage/PromiseActs.h"

#include "shell/GoogleSync.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/MailboxModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::promise_checks_test {
namespace {

using test::FakeHttpServer;

const QString kMe = QStringLiteral("me@firm.example");
const QString kOther = QStringLiteral("other@firm.example");
const QString kDana = QStringLiteral("dana@acme.example");
const QString kRelay = QStringLiteral("/brenvix/api/ai/responses");
const QString kSearch = QStringLiteral("/gmail/v1/users/me/messages");
// The id the helpers use unless a case gives another.
const QString kCard = QStringLiteral("promise:k:0");

// Puts the text where the reader of a draft looks for it: in the content of a message in the
// output list.
FakeHttpServer::Reply modelAnswer(const QString& text) {
    const QJsonObject content{{"type", "output_text"}, {"text", text}};
    const QJsonObject message{{"type", "message"}, {"content", QJsonArray{content}}};
    return FakeHttpServer::Reply::json(200, QJsonDocument(QJsonObject{{"output", QJsonArray{message}}}).toJson());
}

// The promise the user made Dana Reyes in the meeting "Kickoff": send the deck.
Loop promiseToDana(const QString& id = kCard) {
    Loop l = test::loop(id, Loop::Kind::promise, Loop::Source::granola);
    l.title = QStringLiteral("send the deck");
    l.counterpart = QStringLiteral("Dana Reyes");
    l.counterpartEmail = kDana;
    // Has to be present, since the cases reach into the record to change it.
    l.promise = PromiseRef{};
    l.promise->meeting = QStringLiteral("Kickoff");
    return l;
}

// Gives the three states of an introduction: not answered yet, answered yes (declined is false)
// and answered no (declined is true).
IntroAsk introToBo(bool answered, std::optional<bool> declined = std::nullopt) {
    IntroAsk ask;
    ask.name = QStringLiteral("Bo");
    ask.email = QStringLiteral("bo@x.example");
    if (answered)
        ask.answeredAt = Timestamp::fromUnixSeconds(1);
    ask.declined = declined;
    return ask;
}

// The owner's account connected, drafting through the service's relay;
// sent mail found by the searches.
struct ChecksWorld : test::MailboxModel {
    // One message in the fake sent mail. The time is in Unix seconds, the unit of the search's
    // "after:" term.
    struct Sent {
        QString id;
        QString to;
        qint64 at;
    };
    std::vector<Sent> sent;
    // Every search of sent mail with a writing mark, as its decoded query.
    QStringList searches;
    // Runs while a search is being answered, so that a test can change the model between the
    // request and its result.
    std::function<void()> whileSearching;
    // What the relay answers: a text, or a failure without one.
    std::optional<QString> drafted = QStringLiteral("Hi Dana, here is the deck.");
    // The same for drafting: runs before the relay's answer is returned, when the card is still
    // waiting for its text.
    std::function<void()> whileDrafting;

    ChecksWorld() {
        sourcesState(*model).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("sess-1")}});
        server.on("GET", kSearch, [this](const FakeHttpServer::Request& r) {
            // Anchored at both ends, so only a query of exactly this form is looked up and logged.
            // Any other search gets an empty list, which keeps it out of the results below.
            static const QRegularExpression term(QStringLiteral(R"(^in:sent to:(\S+) after:(-?\d+)$)"));
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            QJsonArray refs;
            if (const QRegularExpressionMatch m = term.match(q); m.hasMatch()) {
                // The limit on results is added to the log entry, so a test can check it too: a
                // search asking for one message ends in " #1".
                searches.push_back(q + QStringLiteral(" #") + r.query.queryItemValue(QStringLiteral("maxResults")));
                // Called before the messages are matched, so a hook that alters the sent mail also
                // affects this answer.
                if (whileSearching)
                    whileSearching();
                // The address has to be equal and the time at or after the bound: with "after:100"
                // a message sent at 100 is found and one sent at 99 is not.
                for (const Sent& s : sent)
                    if (s.to == m.captured(1) && s.at >= m.captured(2).toLongLong())
                        refs.append(QJsonObject{{"id", s.id}, {"threadId", s.id}});
            }
            return FakeHttpServer::Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson());
        });
        server.on("POST", kRelay, [this](const FakeHttpServer::Request&) {
            if (whileDrafting)
                whileDrafting();
            // No text stands for a failing service, answered with status 500.
            return drafted ? modelAnswer(*drafted) : FakeHttpServer::Reply::json(500, "{}");
        });
    }

    // Replaces the whole list of cards, so a test passes all of its cards in one call.
    void put(std::vector<Loop> cards) { coreState(*model).setLoops(std::move(cards)); }
    // Looks the card up again on each call, so the result shows its present state. The id has to
    // exist, because the pointer found is dereferenced unchecked.
    const Loop& card(const QString& id = kCard) const { return *findLoop(*model, id); }
    // Drafting is off unless asked for, so a link made with the defaults leaves the relay
    // untouched.
    std::optional<QUrl> link(const QString& id = kCard, bool mayDraft = false) {
        return test::finish(triage::checkPromise(*model, id, mayDraft));
    }
    void checkMail(const QString& account) {
        test::finish(triage::checkPromisesByMail(*model, gmail(account), account));
    }
    std::optional<QUrl> followUp(const QString& id = kCard) { return test::finish(triage::followUpLink(*model, id)); }
    // Counts the requests made to the relay, failed ones included.
    int drafts() const { return server.count(kRelay); }
};

// Decodes the value fully, so commas, "@" and line breaks compare as plain text. A missing item
// gives an empty string.
QString item(const QUrl& link, const char* name) {
    return QUrlQuery(link).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

// Each row starts from Dana's promise with a draft already on it. Besides the link, the table
// checks the writing mark, since that is what makes the sent-mail search look for the card later.
// Mails that do not yet keep the promise, such as asking Bo about an introduction, open a link but
// leave the card unmarked.
TEST(CheckPromise, WhoTheNoteGoesToItsSubjectAndTheWritingMark) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        std::function<void(ChecksWorld&)> setup;
        bool link;
        // Empty for the rows without a link. An empty account beside a link means that the link
        // names none.
        QString to, subject, account;
        bool marks;
    } cases[] = {
        {"a promise: to the person, about the meeting, marked", nullptr, nullptr, true, kDana,
         QStringLiteral("Kickoff"), kMe, true},
        {"no address", [](Loop& l) { l.counterpartEmail.reset(); }, nullptr, false, {}, {}, {}, false},
        {"a reply", [](Loop& l) { l.kind = Loop::Kind::reply; }, nullptr, false, {}, {}, {}, false},
        {"a closed card", [](Loop& l) { l.status = Loop::Status::done; }, nullptr, false, {}, {}, {}, false},
        {"a calendar follow-up without a promise, from its id's account",
         [](Loop& l) {
             // The account stands between the colons of the id, the only place left to read it
             // from once the promise is removed.
             l.id = QStringLiteral("rsvp-wait:me@firm.example:e1");
             l.kind = Loop::Kind::followUp;
             l.source = Loop::Source::calendar;
             l.promise.reset();
         },
         nullptr, true, kDana, QStringLiteral("send the deck"), kMe, false},
        {"a Gmail follow-up without a promise",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.source = Loop::Source::gmail;
             l.promise.reset();
         },
         nullptr,
         false,
         {},
         {},
         {},
         false},
        {"being drafted",
         nullptr,
         [](ChecksWorld& w) { listState(*w.model).setDraftingLoopIDs({kCard}); },
         false,
         {},
         {},
         {},
         false},
        {"its account disconnected while another is connected",
         [](Loop& l) { l.promise->account = kOther; },
         nullptr,
         false,
         {},
         {},
         {},
         false},
        {"its account disconnected and none connected: no account in the link",
         [](Loop& l) { l.promise->account = kOther; },
         [](ChecksWorld& w) { sourcesState(*w.model).setGoogleAccounts({}); },
         true,
         kDana,
         QStringLiteral("Kickoff"),
         {},
         true},
        {"an intro not asked yet: to the person to introduce, unmarked",
         [](Loop& l) { l.promise->introTo = introToBo(false); }, nullptr, true,
         QStringLiteral("bo@x.example"), QStringLiteral("Intro to Dana Reyes?"), kMe, false},
        {"an intro answered yes: to both", [](Loop& l) { l.promise->introTo = introToBo(true, false); },
         nullptr, true, QStringLiteral("dana@acme.example,bo@x.example"), QStringLiteral("Kickoff"), kMe,
         true},
        {"an intro declined: to the person alone, the card's title without a meeting",
         [](Loop& l) {
             // With the introduction refused, the mail goes to Dana alone. The meeting is removed
             // as well, so the subject falls back to the card's title.
             l.promise->introTo = introToBo(true, true);
             l.promise->meeting.reset();
         },
         nullptr, true, kDana, QStringLiteral("send the deck"), kMe, true},
        {"a customer fix not merged: its subject, unmarked",
         [](Loop& l) {
             // Until the fix is merged a mail does not settle the promise, so the card gets no
             // mark that would let the search close it.
             l.promise->fixes = CustomerReport::bug;
             l.promise->subject = QStringLiteral("Export crashes");
         },
         nullptr, true, kDana, QStringLiteral("Re: Export crashes"), kMe, false},
    };
    for (const auto& c : cases) {
        ChecksWorld w;
        Loop card = promiseToDana();
        // With a text on the card the body is known, and any request to the relay would be a
        // mistake.
        card.draft = QStringLiteral("Here it is.");
        // A row may leave its functions null, and calling an empty std::function throws.
        if (c.change)
            c.change(card);
        w.put({card});
        // After the card is put in, because the setups change the model around it.
        if (c.setup)
            c.setup(w);
        const std::optional<QUrl> link = w.link(card.id);
        // Stops the test if the two disagree, before the link's parts are read.
        ASSERT_EQ(link.has_value(), c.link) << c.name;
        if (link) {
            EXPECT_EQ(link->host(), QStringLiteral("mail.google.com")) << c.name;
            EXPECT_EQ(item(*link, "to"), c.to) << c.name;
            EXPECT_EQ(item(*link, "su"), c.subject) << c.name;
            EXPECT_EQ(item(*link, "body"), QStringLiteral("Here it is.")) << c.name;
            EXPECT_EQ(item(*link, "authuser"), c.account) << c.name;
        }
        // Looked up by the card's own id, since one case changes it.
        const Loop& after = w.card(card.id);
        // The promise is tested first because some cases remove it. The mark has to equal the
        // model's present time, so a mark merely being there is not enough.
        const bool marked = after.promise && after.promise->writingSince == coreState(*w.model).exactNow;
        EXPECT_EQ(marked, c.marks) << c.name;
        EXPECT_EQ(w.drafts(), 0) << c.name;
        EXPECT_FALSE(coreState(*w.model).toast()) << c.name;
    }
}

TEST(CheckPromise, ASampleOpensNothingAndSaysSo) {
    ChecksWorld w;
    Loop card = promiseToDana();
    card.isDemo = true;
    w.put({card});
    // Drafting is allowed here on purpose, to show that a sample is turned away before the relay
    // is asked.
    EXPECT_FALSE(w.link(kCard, true));
    ASSERT_TRUE(coreState(*w.model).toast());
    EXPECT_EQ(coreState(*w.model).toast()->text, QStringLiteral("Sample only. Nothing opens."));
    EXPECT_FALSE(w.card().promise->writingSince);
    EXPECT_EQ(w.drafts(), 0);
}

// A failed draft must not cost the user the link, so it opens with an empty body. A card closed
// during the wait gives no link, because there is nothing left to write about.
TEST(CheckPromise, TheBodyIsDraftedFirstOnlyWhenAllowed) {
    const struct {
        const char* name;
        bool mayDraft;
        std::optional<QString> drafted;
        bool closesMeanwhile;
        bool link;
        QString body;
        int drafts;
    } cases[] = {
        {"drafted first", true, QStringLiteral("Hi Dana, here is the deck."), false, true,
         QStringLiteral("Hi Dana, here is the deck."), 1},
        {"not allowed: an empty body", false, QStringLiteral("Hi Dana"), false, true, QString(), 0},
        {"a failed draft: still a link, with an empty body", true, std::nullopt, false, true, QString(), 1},
        {"the card closed while drafting: nothing", true, QStringLiteral("Hi Dana"), true, false, {}, 1},
    };
    for (const auto& c : cases) {
        ChecksWorld w;
        w.drafted = c.drafted;
        w.put({promiseToDana()});
        // Closes the card from inside the relay's answer, so the code after the wait has to look
        // at the card again instead of trusting what it read before.
        if (c.closesMeanwhile)
            w.whileDrafting = [&] { closeLoop(*w.model, kCard, QStringLiteral("Done"), false, false); };
        const std::optional<QUrl> link = w.link(kCard, c.mayDraft);
        ASSERT_EQ(link.has_value(), c.link) << c.name;
        if (link) {
            EXPECT_EQ(item(*link, "body"), c.body) << c.name;
        }
        // The relay has a text ready even in the row where drafting is not allowed, so a count of
        // 0 shows that it was not asked.
        EXPECT_EQ(w.drafts(), c.drafts) << c.name;
    }
}

// A writing mark with a fraction, an hour before now.
Timestamp markedAt() { return Timestamp::fromUnixSeconds(double(test::MailboxModel::kNowUnix - 3600) + 0.75); }

// A card in the state after its link was opened. Without an account any connected account may
// search for its mail; with one, only that account does.
Loop writingTo(const QString& id, const QString& address, std::optional<QString> account = std::nullopt) {
    Loop l = promiseToDana(id);
    l.counterpartEmail = address;
    l.promise->writingSince = markedAt();
    l.promise->account = std::move(account);
    return l;
}

TEST(CheckPromisesByMail, AMessageFromAMinuteBeforeTheMarkOnClosesQuietly) {
    // The card's mark lies 0.75 s after this. The search starts 60 seconds earlier in whole
    // seconds, so the fraction must not push the bound up to mark - 59.
    const qint64 mark = test::MailboxModel::kNowUnix - 3600;
    const struct {
        const char* name;
        qint64 sentAt;
        Loop::Source source;
        bool closes;
        // The entries expected in the activity list: closing a card normally adds one, a coding
        // agent's card adds none.
        qsizetype entries;
    } cases[] = {
        {"sent 30 seconds before the mark", mark - 30, Loop::Source::granola, true, 1},
        {"sent two minutes before", mark - 120, Loop::Source::granola, false, 0},
        {"a coding agent's card closes without an entry", mark + 10, Loop::Source::claudeCode, true, 0},
    };
    for (const auto& c : cases) {
        ChecksWorld w;
        w.agree(false); // the search needs no consent
        Loop card = writingTo(kCard, kDana);
        card.source = c.source;
        w.put({card});
        w.sent = {{QStringLiteral("s1"), kDana, c.sentAt}};
        w.checkMail(kMe);
        // Exactly one search, limited to one message, since a single match is enough to close the
        // card.
        EXPECT_EQ(w.searches,
                  QStringList{QStringLiteral("in:sent to:dana@acme.example after:") + QString::number(mark - 60) +
                              QStringLiteral(" #1")})
            << c.name;
        const Loop& after = w.card();
        EXPECT_EQ(after.status == Loop::Status::done, c.closes) << c.name;
        if (c.closes) {
            // Only the first word of "Dana Reyes" appears in the text.
            EXPECT_EQ(after.resolution, QStringLiteral("Emailed Dana")) << c.name;
            EXPECT_EQ(after.closedAt, coreState(*w.model).exactNow) << c.name;
            EXPECT_FALSE(after.closedByJudgment) << c.name;
        }
        // The card closes on its own, so nothing pops up; the activity list is where the user can
        // see it.
        EXPECT_FALSE(coreState(*w.model).toast()) << c.name;
        // Ends the test on a wrong count, so that front() below is not called on an empty list.
        ASSERT_EQ(qsizetype(listState(*w.model).activity().size()), c.entries) << c.name;
        if (c.entries) {
            EXPECT_EQ(listState(*w.model).activity().front().kind, Activity::Kind::closedOnItsOwn) << c.name;
        }
    }
}

TEST(CheckPromisesByMail, WhichCardsEachAccountSearches) {
    ChecksWorld w;
    w.agree(false);
    w.connect(kOther);
    Loop notWriting = promiseToDana(QStringLiteral("promise:plain"));
    Loop sample = writingTo(QStringLiteral("promise:sample"), QStringLiteral("sample@acme.example"));
    sample.isDemo = true;
    w.put({
        writingTo(QStringLiteral("promise:any"), QStringLiteral("any@acme.example")),
        writingTo(QStringLiteral("promise:other"), QStringLiteral("o@acme.example"), kOther),
        writingTo(QStringLiteral("promise:or"), QStringLiteral("x@acme.example OR in:inbox")),
        writingTo(QStringLiteral("promise:brace"), QStringLiteral("x@acme.example}")),
        writingTo(QStringLiteral("promise:brace2"), QStringLiteral("{x@acme.example")),
        writingTo(QStringLiteral("promise:paren"), QStringLiteral("(x@acme.example")),
        notWriting,
        sample,
    });
    const auto searched = [&] {
        QStringList to;
        for (const QString& q : w.searches)
            to.push_back(q.section(u' ', 1, 1).mid(3));
        w.searches.clear();
        return to;
    };
    w.checkMail(kMe);
    // The card of the other account is missing here, while the card that names no account is
    // searched under both.
    EXPECT_EQ(searched(), QStringList{QStringLiteral("any@acme.example")});
    w.checkMail(kOther);
    EXPECT_EQ(searched(), (QStringList{QStringLiteral("any@acme.example"), QStringLiteral("o@acme.example")}));
}

TEST(CheckPromisesByMail, ACardClosedWhileTheSearchWaitedStaysAsItWas) {
    ChecksWorld w;
    w.agree(false);
    w.put({writingTo(kCard, kDana)});
    // The message does match, so only a fresh look at the card after the search can keep it from
    // being closed a second time.
    w.sent = {{QStringLiteral("s1"), kDana, test::MailboxModel::kNowUnix}};
    w.whileSearching = [&] { closeLoop(*w.model, kCard, QStringLiteral("Done by hand"), false, false); };
    w.checkMail(kMe);
    EXPECT_EQ(w.card().resolution, QStringLiteral("Done by hand"));
    // An entry here would claim that the card closed on its own, although the user closed it.
    EXPECT_TRUE(listState(*w.model).activity().empty());
}

TEST(CheckPromisesByMail, AConnectorItemIsCheckedOffOnceTheMailIsFound) {
    ChecksWorld w;
    w.agree(false);
    Loop card = writingTo(kCard, kDana);
    // An empty reference with just a name: the card belongs to an item in another service's list,
    // which has to be checked off as well.
    card.connector = ConnectorRef{};
    card.connector->name = QStringLiteral("Things");
    w.put({card});
    w.sent = {{QStringLiteral("s1"), kDana, test::MailboxModel::kNowUnix}};
    // Closing the card must not wait for that service, so the card is done even though the
    // check-off did not get through.
    w.checkMail(kMe);
    EXPECT_EQ(w.card().status, Loop::Status::done);
    // Kept as done by the mail; the check-off, which this connector (not
    // connected) cannot take, is confirmed only by the service's answer, so
    // the next read of its list tries again.
    EXPECT_EQ(w.card().connector->keptBySend, true);
    EXPECT_FALSE(w.card().connector->completed.has_value());
}

// Checking an account's mail has two stages: the search for marked cards comes first, and then the
// one for promises kept without a link from here. The second card has no mark, so only the later
// stage can ask for its address.
TEST(CheckPromisesByMail, TheKeepingCheckOfSentMailFollows) {
    ChecksWorld w;
    Loop kept = promiseToDana(QStringLiteral("promise:keep"));
    kept.counterpartEmail = QStringLiteral("keep@acme.example");
    w.put({writingTo(kCard, kDana), kept});
    w.checkMail(kMe);
    // All listings are needed here, because the log in searches holds only queries of the first
    // stage's form.
    const QStringList queries = w.listings();
    ASSERT_FALSE(queries.isEmpty());
    EXPECT_TRUE(queries.front().startsWith(QStringLiteral("in:sent to:dana@acme.example after:")));
    EXPECT_TRUE(std::ranges::any_of(queries, [](const QString& q) { return q.contains(u"keep@acme.example"); }))
        << queries.join(u'\n').toStdString();
}

// Goes through the sync instead of calling the check directly, so it fails if the sync stops
// running the check.
TEST(CheckPromisesByMail, TheAccountsSyncRunsIt) {
    ChecksWorld w;
    w.put({writingTo(kCard, kDana)});
    w.sent = {{QStringLiteral("s1"), kDana, test::MailboxModel::kNowUnix}};
    test::finish(google::syncGoogleAccount(*w.model, sourcesState(*w.model).googleAccounts().front().auth));
    EXPECT_EQ(w.card().resolution, QStringLiteral("Emailed Dana"));
}

// The follow-up first tries to put a draft on the card and move the focus there, and then gives no
// link. The link is the way out when no usable text comes of it or no account is connected. A card
// is sent to the relay at most once per ask, even if the text that comes back is blank.
TEST(FollowUpLink, TheDraftOnTheCardOrTheLink) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        std::function<void(ChecksWorld&)> setup;
        bool link;
        int drafts;
        bool focused;
        QString toast;
    } cases[] = {
        {"an e-mail promise is drafted on the card, which takes the focus",
         nullptr,
         nullptr,
         false,
         1,
         true,
         {}},
        {"a draft of only spaces falls to the link, not drafted again",
         [](Loop& l) { l.draft = QStringLiteral("  \n "); },
         nullptr,
         true,
         0,
         false,
         {}},
        {"an empty draft written: the link without drafting again",
         nullptr,
         [](ChecksWorld& w) { w.drafted = QStringLiteral(" "); },
         true,
         1,
         false,
         {}},
        {"its account disconnected while another is connected",
         [](Loop& l) { l.promise->account = kOther; },
         nullptr,
         false,
         0,
         false,
         {}},
        {"no account connected at all: the link, drafted first",
         [](Loop& l) { l.promise->account = kOther; },
         [](ChecksWorld& w) { sourcesState(*w.model).setGoogleAccounts({}); },
         true,
         1,
         false,
         {}},
        {"a sample writes nothing", [](Loop& l) { l.isDemo = true; }, nullptr, false, 0, false,
         QStringLiteral("Sample only. Nothing is written.")},
        {"a customer fix from Slack gets its Slack reply drafted instead",
         [](Loop& l) {
             // A fix reported in Slack is not an e-mail promise, so there is never a mail link;
             // the draft is meant as the reply there.
             l.promise->fixes = CustomerReport::bug;
             l.slack = SlackRef{};
         },
         nullptr,
         false,
         1,
         true,
         {}},
        {"a closed card", [](Loop& l) { l.status = Loop::Status::done; }, nullptr, false, 0, false, {}},
    };
    for (const auto& c : cases) {
        ChecksWorld w;
        Loop card = promiseToDana();
        if (c.change)
            c.change(card);
        w.put({card});
        // Comes after the card is in place and before the ask, so the ask meets the accounts and
        // the relay text the row wants.
        if (c.setup)
            c.setup(w);
        EXPECT_EQ(w.followUp().has_value(), c.link) << c.name;
        EXPECT_EQ(w.drafts(), c.drafts) << c.name;
        EXPECT_EQ(coreState(*w.model).focusedLoopID() == kCard, c.focused) << c.name;
        const std::optional<Toast>& toast = coreState(*w.model).toast();
        // No toast is compared as an empty text, the value the quiet rows expect.
        EXPECT_EQ(toast ? toast->text : QString(), c.toast) << c.name;
    }
}

// Asking twice, as with a double click, must neither order a second draft nor open a link beside
// the one being written.
TEST(FollowUpLink, ASecondAskWhileTheDraftIsWrittenDoesNothing) {
    ChecksWorld w;
    w.put({promiseToDana()});
    // Two levels: the outer one tells whether the hook ran at all, the inner one holds the link
    // that the second ask gave.
    std::optional<std::optional<QUrl>> second;
    // Runs inside the relay's answer to the first ask, so the second one begins and ends while the
    // first is still waiting.
    w.whileDrafting = [&] { second = test::finish(triage::followUpLink(*w.model, kCard)); };
    w.followUp();
    // Without this an unused hook would pass for a second ask that did nothing.
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second);
    EXPECT_EQ(w.drafts(), 1);
    // The first ask goes on undisturbed and its text reaches the card.
    EXPECT_EQ(w.card().draft, QStringLiteral("Hi Dana, here is the deck."));
}

} // namespace
} // namespace brx::promise_checks_test
