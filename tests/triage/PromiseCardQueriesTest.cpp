// The questions asked of a promise card (kept by e-mail, being written, the
// subject of its e-mail, its Google account and Gmail client) and the
// changes the promise drafts make to it.

#include "model/records/EmailPromise.h"
#include "google/PromiseAccount.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brx::promise_card_queries_test {
namespace {

// The starting point for the tables below: a promise owed to someone with an address. Each case
// changes a fresh copy, so a row shows the effect of just the fields it sets.
Loop promiseCard() {
    Loop l = test::loop(QStringLiteral("promise:m1:0"), Loop::Kind::promise, Loop::Source::calendar);
    l.title = QStringLiteral("send the deck");
    l.counterpart = QStringLiteral("Ana Lima");
    l.counterpartEmail = QStringLiteral("ana@acme.example");
    // Left empty but present, because many cases write through l.promise without testing it first.
    l.promise = PromiseRef{};
    return l;
}

// No row expects both answers to be true: setting writingSince moves a card from "kept by e-mail"
// to "being written".
struct Case {
    const char* name;
    std::function<void(Loop&)> change;
    bool email;
    bool writing;
};

TEST(PromiseCardQueries, KeptByEmailAndBeingWritten) {
    // Some of the cases capture this by reference, so it has to be declared before the table and
    // live as long as it.
    const Timestamp started{800000000};
    const Case cases[] = {
        {"a promise owed to someone", [](Loop&) {}, true, false},
        {"without a promise record", [](Loop& l) { l.promise.reset(); }, true, false},
        {"made for the user, address and all", [](Loop& l) { l.promise->forMe = true; }, false, false},
        {"no address", [](Loop& l) { l.counterpartEmail.reset(); }, false, false},
        {"being written", [&](Loop& l) { l.promise->writingSince = started; }, false, true},
        {"being written, no address",
         [&](Loop& l) {
             // The mark alone would make the card one being written, as the row before shows; here
             // the missing address takes that away.
             l.promise->writingSince = started;
             l.counterpartEmail.reset();
         },
         false, false},
        {"being written, done",
         [&](Loop& l) {
             // A finished card is no longer being written, even though its mark is still set.
             l.promise->writingSince = started;
             l.status = Loop::Status::done;
         },
         false, false},
        {"a customer fix from Slack",
         [](Loop& l) {
             // The Slack reference is what rules e-mail out. The next row has the same kind of fix
             // without it and stays an e-mail promise.
             l.promise->fixes = CustomerReport::bug;
             l.slack = SlackRef{};
         },
         false, false},
        {"a customer fix by mail", [](Loop& l) { l.promise->fixes = CustomerReport::bug; }, true, false},
        {"a reply", [](Loop& l) { l.kind = Loop::Kind::reply; }, false, false},
    };
    for (const Case& c : cases) {
        Loop card = promiseCard();
        c.change(card);
        EXPECT_EQ(isEmailPromise(card), c.email) << c.name;
        EXPECT_EQ(isWritingPromise(card), c.writing) << c.name;
    }
}

// The rows fix an order of choice. A candidate's card gets the set phrase, then a fix uses its own
// subject with "Re: " in front, then comes the meeting, and last the title.
TEST(PromiseCardQueries, TheSubjectOfTheFollowUpEmail) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        const char* subject;
    } cases[] = {
        {"the title", [](Loop&) {}, "send the deck"},
        {"the meeting", [](Loop& l) { l.promise->meeting = QStringLiteral("Weekly sync"); }, "Weekly sync"},
        {"a candidate, even with a meeting",
         [](Loop& l) {
             // The id's prefix decides here. The kind is still a promise and the meeting is set,
             // yet neither is used.
             l.id = QStringLiteral("candidate:ana");
             l.promise->meeting = QStringLiteral("Interview");
         },
         "Following up"},
        {"a fix whose subject is a reply already",
         [](Loop& l) {
             // Two rules at once: a fix's subject goes before the meeting, and an existing "RE:"
             // is recognised in capitals, so no second prefix is added.
             l.promise->fixes = CustomerReport::feature;
             l.promise->subject = QStringLiteral("RE: Export to CSV");
             l.promise->meeting = QStringLiteral("Weekly sync");
         },
         "RE: Export to CSV"},
        {"a fix's own subject",
         [](Loop& l) {
             // Without a reply prefix of its own the subject gets "Re: ", so the mail reads as an
             // answer to the report.
             l.promise->fixes = CustomerReport::bug;
             l.promise->subject = QStringLiteral("Login fails");
         },
         "Re: Login fails"},
        {"a subject without a fix", [](Loop& l) { l.promise->subject = QStringLiteral("Deck"); }, "send the deck"},
    };
    for (const auto& c : cases) {
        Loop card = promiseCard();
        c.change(card);
        EXPECT_EQ(followUpSubject(card), QString::fromUtf8(c.subject)) << c.name;
    }
}

// Accounts "first@x.com", one without an address, and "second@x.com".
struct Accounts {
    // The account without an address sits in the middle, so a search for the second address has to
    // get past it.
    Accounts() : modelOwned(test::modelEnv()) {
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("first@x.com")),
                                               GoogleAccount{},
                                               test::googleAccount(QStringLiteral("second@x.com"))});
    }
    // The address of the account found, "none" without one, "(no address)".
    static QString named(const std::optional<GoogleAccount>& account) {
        // No account and an account without an address get different texts, so a failing row shows
        // which of the two was returned.
        if (!account)
            return QStringLiteral("none");
        return account->email.value_or(QStringLiteral("(no address)"));
    }
    // Has to stay above the reference below: members are initialised in the order they are
    // declared, and the reference is bound to what this one holds.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

TEST(PromiseCardQueries, TheAccountOfAPromiseCard) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        const char* promiseAccount;
        const char* cardAccount;
    } cases[] = {
        {"names none: the first", [](Loop&) {}, "first@x.com", "first@x.com"},
        {"no promise: the first", [](Loop& l) { l.promise.reset(); }, "first@x.com", "first@x.com"},
        {"names the second", [](Loop& l) { l.promise->account = QStringLiteral("second@x.com"); }, "second@x.com",
         "second@x.com"},
        {"names one no longer connected", [](Loop& l) { l.promise->account = QStringLiteral("gone@x.com"); }, "none",
         "none"},
        {"names one in other letters", [](Loop& l) { l.promise->account = QStringLiteral("Second@x.com"); }, "none",
         "none"},
        {"a calendar follow-up of the second account",
         [](Loop& l) {
             // The kind is enough to make this a calendar follow-up, because promiseCard() already
             // has the calendar as its source.
             l.kind = Loop::Kind::followUp;
             l.id = QStringLiteral("rsvp-wait:second@x.com:evt1");
         },
         "first@x.com", "second@x.com"},
        {"a calendar follow-up of an account not connected, no fallback to the promise's",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             l.id = QStringLiteral("rsvp-wait:gone@x.com:evt1");
             l.promise->account = QStringLiteral("second@x.com");
         },
         "second@x.com", "none"},
        {"a calendar follow-up of another kind of id",
         [](Loop& l) {
             // An id of another form carries no account, and the answer is none rather than the
             // first account.
             l.kind = Loop::Kind::followUp;
             l.id = QStringLiteral("invite:evt1");
         },
         "first@x.com", "none"},
        {"a follow-up from mail keeps the promise's account",
         [](Loop& l) {
             l.kind = Loop::Kind::followUp;
             // The same id as in an earlier row, but with mail as the source it is not read for an
             // account.
             l.source = Loop::Source::gmail;
             l.id = QStringLiteral("rsvp-wait:second@x.com:evt1");
         },
         "first@x.com", "first@x.com"},
    };
    Accounts w;
    for (const auto& c : cases) {
        // The card is never added to the model. Both queries work from the card they are given and
        // the model's list of accounts.
        Loop card = promiseCard();
        c.change(card);
        EXPECT_EQ(Accounts::named(triage::googleAccountForPromise(w.model, card)), QString::fromUtf8(c.promiseAccount))
            << c.name;
        EXPECT_EQ(Accounts::named(triage::promiseCardAccount(w.model, card)), QString::fromUtf8(c.cardAccount))
            << c.name;
    }

    // With nothing connected no promise has an account.
    sourcesState(w.model).setGoogleAccounts({});
    // Even a card that names no account gets none here, since there is no first one to fall back
    // to.
    EXPECT_FALSE(triage::googleAccountForPromise(w.model, promiseCard()));
}

// A client is given only for an address that matches a connected account letter for letter.
TEST(PromiseCardQueries, TheGmailClientOfAnAccount) {
    Accounts w;
    const std::optional<GmailClient> client = triage::gmailClient(w.model, QStringLiteral("second@x.com"));
    ASSERT_TRUE(client);
    // The base comes from the model's environment, which is how tests can send Gmail requests to a
    // local server.
    EXPECT_EQ(client->base(), envOf(w.model).endpoints.gmail);
    EXPECT_TRUE(client->base().path().endsWith(QStringLiteral("/gmail/v1/users/me"))) << test::str(client->base().toString());
    EXPECT_FALSE(triage::gmailClient(w.model, QStringLiteral("Second@x.com")));
    EXPECT_FALSE(triage::gmailClient(w.model, QStringLiteral("gone@x.com")));
    // The list holds an account without an address, and an empty address must not pick it.
    EXPECT_FALSE(triage::gmailClient(w.model, QString()));
}

TEST(PromiseCardQueries, EndingADraftTakesOnlyThatCardOut) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    listState(model).mutateDraftingLoopIDs([](TextSet& ids) {
        ids = {QStringLiteral("a"), QStringLiteral("b")};
    });
    // Attached after the two ids are set, so that the signal from the setup is not counted.
    QSignalSpy changed(&listState(model), &ListState::draftingLoopIDsChanged);
    triage::endDrafting(model, QStringLiteral("a"));
    EXPECT_EQ(listState(model).draftingLoopIDs(), TextSet{QStringLiteral("b")});
    EXPECT_EQ(changed.count(), 1);
    // The card is already out of the set. Ending its draft again changes nothing and so must not
    // signal a change.
    triage::endDrafting(model, QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 1);
}

// The steps build on one another: each call on the second card starts from what the previous ones
// left in its promise.
TEST(PromiseCardQueries, TheChangesOfThePromiseDrafts) {
    IntroAsk ask;
    ask.name = QStringLiteral("Bo");
    ask.email = QStringLiteral("bo@x.com");

    // A card without a promise gets the draft and nothing else.
    Loop bare = promiseCard();
    bare.promise.reset();
    // All three changes have to cope with a card that has no promise: they neither create one nor
    // read through the empty optional.
    setIntroAsk(bare, ask);
    applyIntroDraft(bare, QStringLiteral("Hi"), true, ask);
    moveDue(bare, QStringLiteral("Monday"), QStringLiteral("Tuesday"), Timestamp{800000000});
    EXPECT_FALSE(bare.promise);
    EXPECT_EQ(bare.draft, QStringLiteral("Hi"));

    Loop card = promiseCard();
    setIntroAsk(card, ask);
    EXPECT_EQ(card.promise->introTo, ask);
    // Not answered yet: the flag stays as it is.
    applyIntroDraft(card, QStringLiteral("Would you like to meet Ana?"), true, ask);
    EXPECT_EQ(card.draft, QStringLiteral("Would you like to meet Ana?"));
    // The flag is an optional, so this asserts that it holds no value, which is not the same as
    // holding false.
    EXPECT_FALSE(card.promise->introTo->declined);
    IntroAsk answered = ask;
    // The time of the answer is what lets the next call record the flag; the same true was ignored
    // while it was missing.
    answered.answeredAt = Timestamp{800000000};
    applyIntroDraft(card, QStringLiteral("Hi Ana,"), true, answered);
    EXPECT_EQ(card.promise->introTo->declined, true);
    // Once the ask is answered, passing no verdict clears the earlier one instead of leaving it in
    // place.
    applyIntroDraft(card, QStringLiteral("Ana, meet Bo"), std::nullopt, answered);
    EXPECT_FALSE(card.promise->introTo->declined);

    // Set only so that the move below has something to clear: with a new due day the card no
    // longer counts as being written.
    card.promise->writingSince = Timestamp{799000000};
    moveDue(card, QStringLiteral("Wednesday"), QStringLiteral("Thursday"), Timestamp{800100000});
    EXPECT_EQ(card.promise->movedFrom, QStringLiteral("Wednesday"));
    EXPECT_EQ(card.promise->due, QStringLiteral("Thursday"));
    EXPECT_EQ(card.promise->dueDate, Timestamp{800100000});
    EXPECT_FALSE(card.promise->writingSince);
}

} // namespace
} // namespace brx::promise_card_queries_test
