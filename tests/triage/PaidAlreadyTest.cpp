// The paid-already hint against a fake mailbox: which follow-up cards are
// searched in a pass, what the search asks Gmail for, and which mail found
// becomes the hint.

#include "triage/PaidAlready.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "shell/GoogleSync.h"
#include "tests/support/Async.h"
#include "tests/support/MailboxModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::paid_already_test {
namespace {

using Reply = test::FakeHttpServer::Reply;
using test::FakeMail;
using test::MailboxModel;

// The path of the message list. A single message is fetched from this path plus "/" and its id,
// which is how the fetches are told apart from searches below.
const QString kList = QStringLiteral("/gmail/v1/users/me/messages");
// Worked out once, so that the cards and the expected "after:" time agree to the second.
const qint64 kReceivedUnix = MailboxModel::hoursAgo(72);

// A mailbox whose list request is answered here, while the messages themselves still come from
// `mailbox`. The handler captures `this` and reads the fields at each request, so a test may set
// them after construction, but the world must not be moved.
struct PaidWorld : MailboxModel {
    // What a "from:" search finds, in this order; a status other than 200
    // fails it.
    std::vector<FakeMail> found;
    int status = 200;
    // The decoded q of every "from:" search.
    TextList queries;

    PaidWorld() {
        server.on("GET", kList, [this](const test::FakeHttpServer::Request& r) {
            const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            QJsonArray refs;
            // Other searches, such as those a full account sync may make, get an empty list and
            // are not recorded.
            if (q.startsWith(QStringLiteral("from:"))) {
                queries.push_back(q);
                // The query is recorded before the failure is returned, so a failed search still
                // shows up in `queries`.
                if (status != 200)
                    return Reply::json(status, R"({"error":{"code":400}})");
                // A search result gives just the id and the thread, enough to pass over the card's
                // own thread without fetching the mail.
                for (const FakeMail& m : found)
                    refs.append(QJsonObject{{"id", m.id}, {"threadId", m.threadId}});
            }
            return Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact));
        });
    }

    // Puts the mail in both places: `mailbox` serves it when fetched, `found` makes the search
    // list it. The copy has to come first, since the second line moves `m` away.
    void find(FakeMail m) {
        mailbox.add(m);
        found.push_back(std::move(m));
    }
    void pass() { test::finish(triage::checkPaidAlready(*model, gmail(), owner)); }
    // The card must be in the model, because the pointer is used without a check.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
};

// An open follow-up card of the owner's account on thread "own", to `email`,
// begun three days ago.
Loop invoiceCard(const MailboxModel& w, const QString& id, const QString& email,
                 const QString& title = QStringLiteral("Invoice 42 for March")) {
    Loop card;
    card.id = id;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::open;
    card.title = title;
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = email;
    // The extra 0.7 seconds shows that the query carries whole seconds: it asks for mail after
    // kReceivedUnix - 60, with no fraction.
    card.receivedAt = Timestamp::fromUnixSeconds(double(kReceivedUnix) + 0.7);
    GmailRef ref;
    ref.threadId = QStringLiteral("own");
    ref.messageId = QStringLiteral("s-own");
    ref.subject = title;
    // Ties the card to the account that `pass` checks. The "of another account" case changes this
    // field to keep the card out.
    ref.account = w.owner;
    card.gmail = ref;
    return card;
}

// A mail from `from` with `subject` in `thread`, vouched for by Gmail's checks
// for `vouchedDomain` (none: no verdict at all).
FakeMail receipt(const QString& id, const QString& from, const QString& subject,
                 const std::optional<QString>& vouchedDomain, const QString& thread = QStringLiteral("elsewhere")) {
    FakeMail m;
    m.id = id;
    m.threadId = thread;
    m.from = from;
    m.to = QStringLiteral("me@firm.example");
    m.subject = subject;
    m.body = QStringLiteral("Thanks.");
    // Two days newer than the card's request, so the mail falls within the time searched.
    m.unixSeconds = MailboxModel::hoursAgo(24);
    // Without a domain the mail carries no Authentication-Results header. With one, the verdict is
    // built from `vouchedDomain` and not from `from`, so callers have to keep the two in step.
    if (vouchedDomain)
        m.headers = {{QStringLiteral("Authentication-Results"),
                      QStringLiteral("mx.google.com; dmarc=pass header.from=") + *vouchedDomain}};
    return m;
}

TEST(PaidAlready, SubjectsThatReadAsAReceipt) {
    // A wording that speaks of a received payment, remittance advice or a receipt counts, unless
    // something in the subject contradicts it: a question mark, "not", "failed" or "reminder".
    // "Receipt: payment reminder" is refused although it starts with a receipt word, and "Payment
    // completed" is not enough.
    const std::pair<const char*, bool> rows[] = {
        {"Payment received, thank you", true}, {"Payment received?", false},
        {"Payment not received", false},       {"Payment failed", false},
        {"Remittance advice for March", true}, {"Your receipt", true},
        {"Payment completed", false},          {"Receipt: payment reminder", false},
        {"Invoice 42", false},
    };
    for (const auto& [subject, paid] : rows)
        EXPECT_EQ(triage::subjectShowsPaid(QString::fromUtf8(subject)), paid) << subject;
}

struct FindCase {
    const char* name;
    QString counterpartEmail;
    std::vector<FakeMail> found;
    std::optional<QString> query; // none: no search goes out
    std::optional<QString> hint;
    // The ids whose headers were requested, in order. They show where a pass stopped reading, and
    // which mails it skipped without a fetch.
    TextList fetched;
    int status = 200;
};

TEST(PaidAlready, ASearchOfThePersonsMailSetsTheHintFromAVouchedReceipt) {
    // The search starts one minute before the card's own time.
    const QString after = QStringLiteral(" after:") + QString::number(kReceivedUnix - 60);
    const QString acme = QStringLiteral("ana@acme.example");
    // For a company address the whole domain is searched, so a receipt from billing@ is found
    // although the card is addressed to ana@.
    const QString byDomain = QStringLiteral("from:acme.example") + after;
    const QString paid = QStringLiteral("Payment received, thank you");
    const QString billing = QStringLiteral("Billing <billing@acme.example>");
    const QString vouched = QStringLiteral("acme.example");
    // The domain is searched unless it says too little about the person: a personal mail service,
    // a shared sender or the user's own domain needs the whole address. Text that would add search
    // terms, such as a space with OR or parentheses, stops the search altogether. A sender must be
    // both vouched for and within the domain: billing.acme.example is accepted, but
    // acme.example.evil.example is not, as it merely begins with the same text.
    const std::vector<FindCase> cases{
        {"a receipt from another address of their company", acme, {receipt("m1", billing, paid, vouched)}, byDomain,
         paid, {"m1"}},
        {"a question is no receipt", acme, {receipt("m1", billing, QStringLiteral("Payment received?"), vouched)},
         byDomain, std::nullopt, {"m1"}},
        {"a failed payment is no receipt", acme, {receipt("m1", billing, QStringLiteral("Payment failed"), vouched)},
         byDomain, std::nullopt, {"m1"}},
        {"the card's own thread is passed over", acme, {receipt("m1", billing, paid, vouched, "own")}, byDomain,
         std::nullopt, {}},
        {"its own thread passed over, another thread's receipt counts", acme,
         {receipt("m1", billing, paid, vouched, "own"), receipt("m2", billing, QStringLiteral("Your receipt"), vouched)},
         byDomain, QStringLiteral("Your receipt"), {"m2"}},
        {"the first receipt wins", acme,
         {receipt("m1", billing, QStringLiteral("Invoice 42"), vouched), receipt("m2", billing, paid, vouched),
          receipt("m3", billing, QStringLiteral("Your receipt"), vouched)},
         byDomain, paid, {"m1", "m2"}},
        {"a sender Gmail does not vouch for", acme, {receipt("m1", billing, paid, std::nullopt)}, byDomain,
         std::nullopt, {"m1"}},
        {"vouched for, but from another domain", acme,
         {receipt("m1", QStringLiteral("pay@acme.example.evil.example"), paid,
                  QStringLiteral("acme.example.evil.example"))},
         byDomain, std::nullopt, {"m1"}},
        {"from a subdomain of theirs", acme,
         {receipt("m1", QStringLiteral("pay@billing.acme.example"), paid, QStringLiteral("billing.acme.example"))},
         byDomain, paid, {"m1"}},
        {"a personal mail service: their whole address", QStringLiteral("jane+work@Gmail.com"),
         {receipt("m1", QStringLiteral("jane+work@gmail.com"), paid, QStringLiteral("gmail.com"))},
         QStringLiteral("from:jane+work@Gmail.com") + after, paid, {"m1"}},
        {"a shared sender: the whole address", QStringLiteral("ana@stripe.com"), {},
         QStringLiteral("from:ana@stripe.com") + after, std::nullopt, {}},
        {"the user's own domain: the whole address", QStringLiteral("bo@firm.example"), {},
         QStringLiteral("from:bo@firm.example") + after, std::nullopt, {}},
        {"a domain that would widen the search", QStringLiteral("ana@acme.example OR in:inbox"), {}, std::nullopt,
         std::nullopt, {}},
        {"a whole address that would widen the search", QStringLiteral("ana(x)@gmail.com"), {}, std::nullopt,
         std::nullopt, {}},
        {"no address at all", QStringLiteral("@@"), {}, std::nullopt, std::nullopt, {}},
        {"a failed search", acme, {receipt("m1", billing, paid, vouched)}, byDomain, std::nullopt, {}, 400},
    };
    for (const FindCase& c : cases) {
        // Names the case in every failure below, since the checks themselves do not.
        SCOPED_TRACE(c.name);
        PaidWorld w;
        w.status = c.status;
        for (const FakeMail& m : c.found)
            w.find(m);
        addLoop(*w.model, invoiceCard(w, QStringLiteral("followup:a"), c.counterpartEmail));
        // Drops the requests made while the world was set up, so the fetches counted below belong
        // to this pass.
        w.server.clearRequests();

        w.pass();

        EXPECT_EQ(w.queries, c.query ? TextList{*c.query} : TextList{});
        EXPECT_EQ(w.card(QStringLiteral("followup:a")).paidHint, c.hint);
        // The check time is set in every case, even when the address allows no search or the
        // search fails with 400, so such a card is not tried again in the next pass.
        EXPECT_EQ(w.card(QStringLiteral("followup:a")).paidCheckedAt, coreState(*w.model).exactNow);
        TextList fetched;
        for (const test::FakeHttpServer::Request& r : w.server.requests())
            if (r.path.startsWith(kList + u'/')) {
                // The last part of the path is the message id.
                fetched.push_back(r.path.section(u'/', -1));
                // The headers only, with who sent it and Gmail's verdict.
                EXPECT_EQ(r.rawQuery, "format=metadata&metadataHeaders=Subject&metadataHeaders=To"
                                      "&metadataHeaders=Cc&metadataHeaders=Bcc&metadataHeaders=Message-ID"
                                      "&metadataHeaders=References&metadataHeaders=From"
                                      "&metadataHeaders=Authentication-Results");
            }
        // In "the first receipt wins", m1 is read and refused, m2 gives the hint and m3 is never
        // fetched. Mail in the card's own thread does not appear here at all.
        EXPECT_EQ(fetched, c.fetched);
    }
}

struct PickCase {
    const char* name;
    // Edits the card before it is added to the model. The world is passed too, for cases that need
    // its clock or a second account.
    std::function<void(Loop&, PaidWorld&)> change;
    bool searched;
};

TEST(PaidAlready, OnlyOpenUnhintedPaymentFollowUpsOfTheAccountAreSearchedOnceADay) {
    // Each case changes one thing about a card that would otherwise be searched. The last two fix
    // the edge of the daily limit: 86400 seconds since the last search is still too soon, 86401 is
    // enough.
    const std::vector<PickCase> cases{
        {"an invoice follow-up", [](Loop&, PaidWorld&) {}, true},
        {"no word boundary after the payment word",
         [](Loop& l, PaidWorld&) { l.title = QStringLiteral("Invoices for March"); }, false},
        {"the payment word in the message",
         [](Loop& l, PaidWorld&) {
             // The title loses its payment word, so the match can come from nowhere but the
             // message.
             l.title = QStringLiteral("March");
             l.message = QStringLiteral("The remittance is due.");
         },
         true},
        {"a reply card", [](Loop& l, PaidWorld&) { l.kind = Loop::Kind::reply; }, false},
        {"closed", [](Loop& l, PaidWorld&) { l.status = Loop::Status::done; }, false},
        {"hinted already", [](Loop& l, PaidWorld&) { l.paidHint = QStringLiteral("Your receipt"); }, false},
        {"a demo card", [](Loop& l, PaidWorld&) { l.isDemo = true; }, false},
        {"no address", [](Loop& l, PaidWorld&) { l.counterpartEmail.reset(); }, false},
        {"of another account",
         [](Loop& l, PaidWorld& w) {
             // The second account is really connected, so the card belongs to a known account that
             // this pass is not for.
             w.connect(QStringLiteral("two@firm.example"));
             l.gmail->account = QStringLiteral("two@firm.example");
         },
         false},
        {"searched exactly a day ago",
         [](Loop& l, PaidWorld& w) { l.paidCheckedAt = coreState(*w.model).exactNow - 86400; }, false},
        {"searched a day and a second ago",
         [](Loop& l, PaidWorld& w) { l.paidCheckedAt = coreState(*w.model).exactNow - 86401; }, true},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaidWorld w;
        Loop card = invoiceCard(w, QStringLiteral("followup:a"), QStringLiteral("ana@acme.example"));
        c.change(card, w);
        // Read after the change, so a card that is passed over can be shown to keep exactly the
        // check time it had, set or unset.
        const std::optional<Timestamp> before = card.paidCheckedAt;
        addLoop(*w.model, card);

        w.pass();

        EXPECT_EQ(w.queries.size(), c.searched ? 1u : 0u);
        // A card that was not picked must not be stamped, or it would be held back for a day
        // without having been searched.
        EXPECT_EQ(w.card(card.id).paidCheckedAt,
                  c.searched ? std::optional(coreState(*w.model).exactNow) : before);
    }
}

TEST(PaidAlready, TenCardsAPassTheRestInALaterOne) {
    PaidWorld w;
    // Every card has a domain of its own, so a query tells which card it was for.
    for (int i = 1; i <= 12; ++i)
        addLoop(*w.model, invoiceCard(w, QStringLiteral("followup:%1").arg(i),
                                      QStringLiteral("ana@c%1.example").arg(i)));
    const auto searchedDomains = [&] {
        TextList domains;
        // Takes the text up to the first space and drops the five characters of "from:", so
        // "from:c1.example after:..." becomes "c1.example".
        for (const QString& q : w.queries)
            domains.push_back(q.section(u' ', 0, 0).mid(5));
        // Cleared so that each call reports just the searches since the one before.
        w.queries.clear();
        return domains;
    };

    w.pass();
    TextList first;
    for (int i = 1; i <= 10; ++i)
        first.push_back(QStringLiteral("c%1.example").arg(i));
    // The ten are taken in the order the cards were added.
    EXPECT_EQ(searchedDomains(), first);

    // A minute later the first ten are still within their day, so the limit of ten is free for the
    // two left over.
    w.later(60);
    w.pass();
    EXPECT_EQ(searchedDomains(), (TextList{QStringLiteral("c11.example"), QStringLiteral("c12.example")}));

    w.later(60);
    w.pass();
    // All twelve have now been searched within the day, so nothing goes out.
    EXPECT_TRUE(searchedDomains().empty());
}

TEST(PaidAlready, TheAccountsSyncLooksForReceipts) {
    PaidWorld w;
    // The user's own sent request that the card stands for: its message id and thread are the ones
    // `invoiceCard` puts in the card's reference.
    FakeMail asked = receipt("s-own", QStringLiteral("Mo <me@firm.example>"), QStringLiteral("Invoice 42 for March"),
                             std::nullopt, QStringLiteral("own"));
    asked.labels = {QStringLiteral("SENT")};
    asked.unixSeconds = kReceivedUnix;
    // Added to the mailbox without `find`, so the "from:" search does not return it.
    w.mailbox.add(asked);
    w.find(receipt("m1", QStringLiteral("billing@acme.example"), QStringLiteral("Payment received, thank you"),
                   QStringLiteral("acme.example")));
    addLoop(*w.model, invoiceCard(w, QStringLiteral("followup:a"), QStringLiteral("ana@acme.example")));

    // Runs the account's whole sync instead of calling the check directly, so the hint below
    // proves that the sync includes it.
    test::finish(google::syncGoogleAccount(*w.model, sourcesState(*w.model).googleAccounts().front().auth));

    EXPECT_EQ(w.card(QStringLiteral("followup:a")).paidHint, QStringLiteral("Payment received, thank you"));
}

} // namespace
} // namespace brx::paid_already_test
