// The mail reader and introductions: a new introduction's reply card moves
// the introducer to Bcc, and the answer to an owed introduction's ask lands
// on its promise card instead of raising a card of its own.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "triage/MailCard.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::intro_mail_test {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const QString kAccount = QStringLiteral("me@firm.example");
constexpr double kNoon = 819115200;

// A Reader holds a whole model with one Google account and a fixed clock, so a test can hand it a
// mail and then look at the cards. The order of the members matters: world must exist before
// modelOwned asks it for env(), and model refers into modelOwned.
struct Reader {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    Reader() {
        test::setNow(model, Timestamp{kNoon});
        sourcesState(model).setGoogleAccounts({test::googleAccount(kAccount)});
        coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Orrin"); });
    }

    // Builds the judged mail by hand, with fixed verdict values, and runs takeJudgedMail to its
    // end. The cards can therefore differ only by the message and by what the model already holds.
    // The result is takeJudgedMail's own.
    bool take(const EmailMessage& m) {
        google::InboxRead read;
        read.account = kAccount;
        google::JudgedMail mail;
        mail.listedId = m.id;
        mail.message = m;
        mail.thread = {m};
        mail.verdict.needsReply = 0.9;
        mail.verdict.urgency = 1;
        mail.verdict.effort = 1;
        mail.verdict.kind = QStringLiteral("reply");
        // The id is listed in readingNow before the call, so the mail arrives as one whose reading
        // is under way.
        sourcesState(model).readingNow.insert(mail.listedId);
        return test::finish(google::takeJudgedMail(model, read, mail));
    }
};

EmailMessage introduction(const char* subject, const char* body) {
    EmailMessage m;
    m.id = q("m1");
    m.threadId = q("t1");
    m.from = EmailAddress{q("Ann Byrd"), q("ann@byrd.example")};
    m.to = {EmailAddress{q("Orrin"), kAccount}, EmailAddress{q("Tamsin Vale"), q("tamsin@vale.example")}};
    m.date = Timestamp{kNoon - 600};
    m.subject = q(subject);
    m.body = q(body);
    m.snippet = m.body;
    return m;
}

TEST(IntroMail, AnIntroductionsReplyMovesTheIntroducerToBcc) {
    const struct {
        const char* subject;
        const char* body;
        // Three states: nullopt means that bccSender must stay unset, which is not the same as
        // false.
        std::optional<bool> bcc;
    } rows[] = {
        {"Orrin <> Tamsin", "Orrin, meet Tamsin. You two should meet.", true},
        {"Plans", "Can we talk on Friday?", std::nullopt},
    };
    for (const auto& r : rows) {
        // Both rows use message m1 in thread t1, so each needs a fresh model. With a shared one,
        // the first row's card would still be there when the second is counted.
        Reader w;
        ASSERT_TRUE(w.take(introduction(r.subject, r.body))) << r.subject;
        ASSERT_EQ(coreState(w.model).loops().size(), 1u) << r.subject;
        EXPECT_EQ(coreState(w.model).loops().front().bccSender, r.bcc) << r.subject;
    }
}

TEST(IntroMail, TheAsksAnswerLandsOnItsPromiseCard) {
    Reader w;
    Loop promise;
    promise.id = q("promise:1");
    promise.kind = Loop::Kind::promise;
    promise.source = Loop::Source::granola;
    promise.status = Loop::Status::open;
    promise.title = q("Make an intro to Tamsin Vale");
    promise.counterpart = q("Orrin Keld");
    promise.counterpartEmail = q("orrin@keld.example");
    // The snooze ends a day after the clock's time, so it cannot have run out by itself. If it is
    // gone at the end, the answer cleared it.
    promise.snoozedUntil = Timestamp{kNoon + 86400};
    IntroAsk ask;
    ask.name = q("Tamsin Vale");
    ask.email = q("tamsin@vale.example");
    ask.askedAt = Timestamp{kNoon - 86400};
    ask.askThread = q("t-ask");
    promise.promise = PromiseRef{};
    promise.promise->introTo = ask;
    coreState(w.model).setLoops({promise});

    EmailMessage m = introduction("Re: Orrin", "Yes, happy to meet Orrin.");
    m.threadId = q("t-ask");
    // The ask holds this address in lower case, so the answer has to match without regard to case.
    m.from = EmailAddress{q("Tamsin Vale"), q("Tamsin@Vale.example")};
    m.to = {EmailAddress{{}, kAccount}};
    ASSERT_TRUE(w.take(m));
    ASSERT_EQ(coreState(w.model).loops().size(), 1u);
    const Loop& card = coreState(w.model).loops().front();
    // The answer is dated by the mail, 600 seconds before kNoon, and not by the model's clock.
    EXPECT_EQ(card.promise->introTo->answeredAt, m.date);
    EXPECT_FALSE(card.snoozedUntil);
}

} // namespace
} // namespace brx::intro_mail_test
