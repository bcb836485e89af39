/*
 * Checks two decisions the list makes about a card: the words on its send button, and whether the
 * times a reply offers have passed. Small builders start from a Gmail reply and change a few
 * fields, and each table runs the resulting cards against an ActingModel. Many title cards meet
 * more than one rule, so the expected words pin down which rule comes first. Each title is asked
 * for twice, with the last argument true and then false, and three of the cards' titles are
 * checked again through sendTitle and the reply row.
 */
#include "list/PrimaryTitle.h"
#include "list/ReplyRow.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"

#include <functional>

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using test::q;

// Ann's mail, whose reply would also reach Bo Lee and Cy Park on Cc.
Loop replyWithCc() {
    Loop card = test::gmailReply(q("r1"), q("Sure"));
    card.gmail->cc = {{q("Bo Lee"), q("bo@acme.com")}, {q("Cy Park"), q("cy@acme.com")}};
    return card;
}

// A draft may be missing (std::nullopt) or only whitespace; before the merge a blank one such as "
// \n" adds nobody to the count.
FixReporter reporter(const char* name, std::optional<QString> draft) {
    FixReporter r;
    r.name = q(name);
    r.draft = std::move(draft);
    return r;
}

// Takes the reporter by value, so it can wrap a reporter(...) call right inside a list.
FixReporter leftOut(FixReporter r) {
    r.leftOut = true;
    return r;
}

// A fix card, its own note drafted, whose send also writes to the customers
// who joined its report.
Loop fixCard(FixReporterList reporters) {
    // The card's own person counts as one recipient, so two reporters with notes ready make "Send
    // to all 3".
    Loop card = test::gmailReply(q("f1"), q("Fixed"));
    card.kind = Loop::Kind::promise;
    PromiseRef promise;
    promise.fixes = CustomerReport::bug;
    promise.reporters = std::move(reporters);
    card.promise = promise;
    return card;
}

// Each flag fills its field only when true, otherwise the field stays as IntroAsk leaves it.
// Timestamp{1} merely marks the ask as answered.
IntroAsk introAsk(bool declined, bool answered) {
    IntroAsk ask;
    ask.name = q("Bo Lee");
    ask.email = q("bo@acme.com");
    if (declined)
        ask.declined = true;
    if (answered)
        ask.answeredAt = Timestamp{1};
    return ask;
}

// Works on its own copy, so one base card such as plain can feed many cases without a change in
// one reaching the next.
Loop with(Loop card, const std::function<void(Loop&)>& change) {
    change(card);
    return card;
}

TEST(PrimaryTitle, TheFirstRuleThatGivesATitleWins) {
    const test::ActingModel world;
    const Loop plain = test::gmailReply(q("r0"), q("Sure"));
    // The title names the two Cc people by first name and not Ann, the sender who moves to Bcc.
    const Loop intro = with(replyWithCc(), [](Loop& l) { l.bccSender = true; });
    // Carries a declined introduction and an update together. The expected "Write to Ann" shows
    // that the introduction is decided before the update, which alone would give "Open in Gmail".
    const Loop owedIntro = with(plain, [](Loop& l) {
        l.kind = Loop::Kind::promise;
        l.promise = PromiseRef{};
        l.promise->introTo = introAsk(true, false);
        l.update = UpdateRef{};
    });
    // The named column is the title expected when the last argument is true, unnamed when it is
    // false. Where both are equal, the flag makes no difference to that card.
    const struct {
        const char* name;
        Loop card;
        const char* named;
        const char* unnamed;
    } cases[] = {
        {"an introduction names whom it puts together, reaching several or not", intro, "Send to Bo and Cy", "Send"},
        {"an introduction that is also an investor update", with(intro, [](Loop& l) { l.update = UpdateRef{}; }),
         "Send to Bo and Cy", "Send"},
        {"an owed introduction that was declined, even with an update", owedIntro, "Write to Ann", "Write to Ann"},
        {"an owed introduction whose ask was answered",
         with(owedIntro, [](Loop& l) { l.promise->introTo = introAsk(false, true); }), "Introduce them",
         "Introduce them"},
        {"an investor update of any kind",
         with(plain, [](Loop& l) {
             // A follow-up alone would read "Nudge Ann", so this shows the update rule running
             // before the follow-up rule.
             l.kind = Loop::Kind::followUp;
             l.update = UpdateRef{};
         }),
         "Open in Gmail", "Open in Gmail"},
        {"notes ready for both reporters reach everyone",
         fixCard({reporter("Di", q("Fixed now")), reporter("Ed", q("It's fixed"))}), "Send to all 3", "Send to all 3"},
        {"a note ready for one reporter of two",
         fixCard({reporter("Di", q("Fixed now")), reporter("Ed", q("  \n"))}), "Send to 2", "Send to 2"},
        {"a left-out reporter's note is not sent",
         fixCard({reporter("Di", q("Fixed now")), leftOut(reporter("Ed", q("Fixed")))}),
         "Send to 2", "Send to 2"},
        {"a merged fix counts the reporters still to tell, drafts or not",
         with(fixCard({reporter("Di", std::nullopt), reporter("Ed", std::nullopt), reporter("Fay", q("Fixed"))}),
              [](Loop& l) {
                  // After the merge, drafts no longer matter: Di and Ed have none but are still to
                  // tell, Fay already knows, and with Ann that makes 3.
                  l.promise->mergedAt = Timestamp{1};
                  l.promise->reporters->at(2).toldAt = Timestamp{1};
              }),
         "Send to 3", "Send to 3"},
        {"a merged fix whose reporters were told or left out writes to its own person alone",
         with(fixCard({reporter("Di", q("Fixed now")), leftOut(reporter("Ed", q("Fixed")))}),
              [](Loop& l) {
                  // Di is told and Ed is left out, so nobody but Ann remains and the title falls
                  // back to the one for a single person, where the flag matters again.
                  l.promise->mergedAt = Timestamp{1};
                  l.promise->reporters->at(0).toldAt = Timestamp{1};
              }),
         "Send to Ann", "Send"},
        {"a follow-up without a person word",
         with(plain,
              [](Loop& l) {
                  // With the name and the address both gone there is nothing to name the person
                  // by, so the title is the bare verb even when a name is asked for.
                  l.kind = Loop::Kind::followUp;
                  l.counterpart.clear();
                  l.counterpartEmail.reset();
              }),
         "Nudge", "Nudge"},
        {"a reply to all", replyWithCc(), "Reply all", "Reply all"},
        {"a reply whose Cc people were all dropped",
         with(replyWithCc(), [](Loop& l) { l.droppedRecipients = TextList{q("bo@acme.com"), q("cy@acme.com")}; }),
         "Send to Ann", "Send"},
        {"a recap never counts as reply-all", with(replyWithCc(), [](Loop& l) { l.kind = Loop::Kind::recap; }), "Send",
         "Send"},
        {"a follow-up whose Reply-To leads elsewhere",
         with(plain,
              [](Loop& l) {
                  // The mail would go to the desk address rather than to Ann's, so her name must
                  // not appear on the button.
                  l.kind = Loop::Kind::followUp;
                  l.gmail->replyTo = q("desk@elsewhere.org");
              }),
         "Nudge", "Nudge"},
        {"a follow-up to a known person", with(plain, [](Loop& l) { l.kind = Loop::Kind::followUp; }), "Nudge Ann",
         "Nudge"},
        {"a Reply-To of two addresses", with(plain, [](Loop& l) { l.gmail->replyTo = q("ann@acme.com, bo@acme.com"); }),
         "Send", "Send"},
        {"a Slack reply", test::slackReply(q("1.5"), q("Sure")), "Reply to Ann", "Send"},
        {"a mail reply", plain, "Send to Ann", "Send"},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure, since both checks below share the same lines for the
        // whole table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list::primaryTitle(*world.model, c.card, true), q(c.named));
        EXPECT_EQ(list::primaryTitle(*world.model, c.card, false), q(c.unnamed));
    }
    // The panel's send button takes the same title, owed introductions and
    // customer notes included.
    const SimpleAction send(SimpleAction::Case::send);
    EXPECT_EQ(list::sendTitle(send, owedIntro, *world.model), u"Write to Ann");
    EXPECT_EQ(list::sendTitle(send, fixCard({reporter("Di", q("Fixed now")), reporter("Ed", q("It's fixed"))}),
                              *world.model),
              u"Send to all 3");
    // So does the send button of the card's reply row.
    Loop drafted = owedIntro;
    // The row is built from a card with text ready to send; the draft must not change the title,
    // which stays the one owedIntro gets above.
    drafted.draft = q("Happy to introduce you two.");
    const list::ButtonRow row = list::replyActions(drafted, *world.model);
    // Stops the test here when there is no lead button, because front() on an empty list is
    // undefined.
    ASSERT_FALSE(row.lead.empty());
    EXPECT_EQ(row.lead.front().title, u"Write to Ann");
}

TEST(PrimaryTitle, OfferedTimesAreGoneOnceTheirMomentHasCome) {
    const test::ActingModel world;
    // Read from the model's own clock, so the first case sits exactly on the limit: times good
    // until now count as gone, while now + 60 still holds.
    const Timestamp now = coreState(*world.model).exactNow;
    const Loop plain = test::gmailReply(q("r0"), q("Does Tuesday at 3 work?"));
    // Copies the card, so plain stays without offered times for the case that needs none.
    const auto offered = [](Loop card, Timestamp until) {
        card.timesOffered = until;
        return card;
    };
    const struct {
        const char* name;
        Loop card;
        bool gone;
    } cases[] = {
        {"a reply whose times were good until now", offered(plain, now), true},
        {"a reply whose times still hold, none of them taken", offered(plain, now + 60), false},
        {"a reply that offers no times", plain, false},
        {"a promise, whatever its times", with(offered(plain, now - 60), [](Loop& l) { l.kind = Loop::Kind::promise; }),
         false},
        {"a recap, whatever its times", with(offered(plain, now - 60), [](Loop& l) { l.kind = Loop::Kind::recap; }),
         false},
        {"a reply to a no-reply address",
         with(offered(plain, now - 60), [](Loop& l) { l.gmail->replyTo = q("no-reply@acme.com"); }), false},
    };
    // The last three cards have times that ended 60 seconds ago and still expect false, so the
    // kind and the reply address decide along with the clock.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list::offeredTimesGone(*world.model, c.card), c.gone);
    }
}

} // namespace
} // namespace brx
