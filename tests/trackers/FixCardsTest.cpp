// The tests that recognise customer reports and fix cards, the reporters a
// fix card lists, their keys and notes, and the fix titles read back.
#include "trackers/FixCards.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "trackers/FixNotes.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// A card judged to be a bug report, with neither a mail nor a Slack reference. Each case adds the
// references it needs, so a missing one is the case's choice.
Loop report(Loop::Source source) {
    Loop card = test::loop(q("r"), Loop::Kind::reply, source);
    card.judgment = Judgment{};
    card.judgment->report = CustomerReport::bug;
    return card;
}

TEST(FixCards, CustomerReportsAndFixCardsAreRecognisedByTheirFields) {
    // A report needs the reference that fits its source: a Slack card with only a mail reference
    // is none, and a GitHub card is none even with both. A card being sent no longer counts. A fix
    // stays unmerged until `mergedAt` is set, so being done doesn't change that. Without `fixes` a
    // promise is no fix card, whatever else it carries.
    const struct {
        const char* what;
        std::function<Loop()> make;
        bool report, unmerged, fromSlack;
    } cases[] = {
        {"a mail report", [] { Loop l = report(Loop::Source::gmail); l.gmail = GmailRef{}; return l; }, true, false, false},
        {"a Slack report", [] { Loop l = report(Loop::Source::slack); l.slack = SlackRef{}; return l; }, true, false, false},
        {"a Slack report without its reference",
         [] { Loop l = report(Loop::Source::slack); l.gmail = GmailRef{}; return l; }, false, false, false},
        {"a GitHub card with a report",
         [] { Loop l = report(Loop::Source::github); l.gmail = GmailRef{}; l.slack = SlackRef{}; return l; }, false, false,
         false},
        {"a report being sent",
         [] { Loop l = report(Loop::Source::gmail); l.gmail = GmailRef{}; l.status = Loop::Status::sending; return l; },
         false, false, false},
        {"a judgment without a report",
         [] { Loop l = report(Loop::Source::gmail); l.gmail = GmailRef{}; l.judgment->report.reset(); return l; }, false,
         false, false},
        {"a done fix that never merged",
         [] { Loop l = test::fixCard(q("f"), q("Fix")); l.status = Loop::Status::done; return l; }, false, true, false},
        {"a merged fix from Slack",
         [] { Loop l = test::fixCard(q("f"), q("Fix")); l.slack = SlackRef{}; l.promise->mergedAt = Timestamp{5}; return l; },
         false, false, true},
        {"a promise without a fix",
         [] { Loop l = test::fixCard(q("f"), q("Fix")); l.promise->fixes.reset(); l.slack = SlackRef{}; return l; }, false,
         false, false},
    };
    for (const auto& c : cases) {
        // All three tests run on each card, so a case also shows which of the others must stay
        // false.
        const Loop card = c.make();
        EXPECT_EQ(trackers::isCustomerReport(card), c.report) << c.what;
        EXPECT_EQ(trackers::isUnmergedFix(card), c.unmerged) << c.what;
        EXPECT_EQ(trackers::isFixFromSlack(card), c.fromSlack) << c.what;
    }
}

TEST(FixCards, TheCardsOwnReporterIsBuiltFromItsFields) {
    // The title is the only text that could name the thread, as the promise gets no subject here.
    // The fields set below are the ones the card's own reporter is put together from.
    Loop card = test::fixCard(q("fix:t1"), q("Fix “Export”"));
    card.counterpart = q("Dee Ray");
    card.counterpartEmail = q("dee@acme.io");
    card.receivedAt = Timestamp::fromUnixSeconds(1700000000);
    card.draft = q("On it");
    card.senderConfirmed = true;
    card.promise->threadId = q("t1");
    card.promise->account = q("me@x.io");
    card.promise->inReplyTo = q("<m1>");

    std::vector<FixReporter> reporters = trackers::fixReporters(card);
    ASSERT_EQ(reporters.size(), 1u);
    const FixReporter& own = reporters[0];
    EXPECT_EQ(own.words, QString()) << "no message and no preview";
    EXPECT_FALSE(own.subject);
    ASSERT_TRUE(own.gmail);
    EXPECT_EQ(own.gmail->subject, card.title) << "the thread's subject falls back to the title";
    EXPECT_EQ(own.gmail->inReplyTo, q("<m1>"));
    EXPECT_EQ(own.senderConfirmed, true);
    EXPECT_EQ(own.draft, q("On it"));
    // For mail the key is the thread's id behind "gmail:", so it doesn't depend on the reporter's
    // name or on the time.
    EXPECT_EQ(trackers::reporterKey(own), q("gmail:t1"));

    // A Slack reference wins over the thread: no mail thread, no confirmation.
    card.slack = SlackRef{q("C1"), q("1.2")};
    // One blank reporter is listed on the promise, yet two come back: the card's own stands first
    // and the listed ones follow.
    card.promise->reporters = FixReporterList{FixReporter{}};
    // The assignment replaces the vector's content, so `own` must not be read from here on.
    reporters = trackers::fixReporters(card);
    ASSERT_EQ(reporters.size(), 2u);
    EXPECT_FALSE(reporters[0].gmail);
    EXPECT_FALSE(reporters[0].senderConfirmed);
    EXPECT_EQ(trackers::reporterKey(reporters[0]), q("slack:C1:1.2"));
    EXPECT_TRUE(trackers::fixReporters(test::loop(q("x"))).empty());
}

TEST(FixCards, ReporterKeysAndPersonKeys) {
    FixReporter plain;
    plain.name = q("Dee");
    // A quarter of a second is exact in binary, so the key's text can be compared digit by digit.
    plain.reportedAt = Timestamp::fromUnixSeconds(1700000000.25);
    FixReporter whole = plain;
    whole.reportedAt = Timestamp::fromUnixSeconds(1700000000);
    EXPECT_EQ(trackers::reporterKey(plain), q("Dee:1700000000.25"));
    // Whole seconds keep their ".0". Reporters are looked up by the key's text, so "1700000000"
    // would be another key than "1700000000.0".
    EXPECT_EQ(trackers::reporterKey(whole), q("Dee:1700000000.0"));

    // `reporterKey` names one report and `personKey` the person behind it. The channel and time
    // alone don't say who wrote, and the name "Dee" isn't taken in their place, so there is no
    // person key until a sender is known.
    FixReporter slack = plain;
    slack.slack = SlackRef{q("C1"), q("1.2")};
    EXPECT_FALSE(trackers::personKey(slack)) << "no sender";
    slack.slack->sender = q("U9");
    EXPECT_EQ(trackers::personKey(slack), q("slack:U9"));
    slack.email = q("");
    EXPECT_EQ(trackers::personKey(slack), q("slack:U9")) << "an empty address is none";
    slack.email = q("Dee@Acme.IO");
    EXPECT_EQ(trackers::personKey(slack), q("dee@acme.io"));
}

TEST(FixCards, ClearingUntoldNotesKeepsWhatWasTold) {
    // No list and an empty list are kept apart: each comes back as what it was.
    EXPECT_FALSE(trackers::clearingUntoldDrafts(std::nullopt));
    EXPECT_EQ(trackers::clearingUntoldDrafts(FixReporterList{}), FixReporterList{});
    FixReporter told;
    told.name = q("A");
    told.toldAt = Timestamp{3};
    told.draft = q("Fixed");
    told.modelDraft = q("Fixed!");
    told.leftOut = true;
    // A copy that differs only in name and in having no `toldAt`, so any difference in the result
    // comes from that time alone.
    FixReporter untold = told;
    untold.name = q("B");
    untold.toldAt.reset();
    const std::optional<FixReporterList> cleared = trackers::clearingUntoldDrafts(FixReporterList{told, untold});
    ASSERT_TRUE(cleared);
    ASSERT_EQ(cleared->size(), 2u);
    // Compares the whole record: for someone already told, the draft, the model's draft and the
    // left-out mark all stay.
    EXPECT_EQ((*cleared)[0], told);
    EXPECT_EQ((*cleared)[1].name, q("B"));
    EXPECT_FALSE((*cleared)[1].draft || (*cleared)[1].modelDraft || (*cleared)[1].leftOut);
}

TEST(FixCards, AReportersDraftChangesOnlyOnTheFirstUntoldMatchOfAnUnmergedFix) {
    test::ServedModel served;
    AppModel& model = *served.model;
    FixReporter first;
    first.name = q("A");
    first.slack = SlackRef{q("C1"), q("1.0")};
    // Has the same key as `first`, "slack:C1:1.0", so the key alone can't tell the two apart and
    // the order in the list decides.
    FixReporter twin = first;
    FixReporter told = first;
    told.slack = SlackRef{q("C1"), q("2.0")};
    told.toldAt = Timestamp{1};
    Loop card = test::fixCard(q("fix:1"), q("Fix “x”"));
    card.promise->reporters = FixReporterList{first, twin, told};
    addLoop(model, card);
    // Takes the same reporters along and differs in its id and the merge time, so a refused draft
    // is due to the merge.
    Loop merged = card;
    merged.id = q("fix:2");
    merged.promise->mergedAt = Timestamp{2};
    addLoop(model, merged);

    // Looks the card up anew at each call and so sees the model's current state. It reads through
    // the result without a check, so the id must be one added above. A dash stands for no draft.
    const auto drafts = [&](const char* id) {
        QStringList out;
        for (const FixReporter& r : *findLoop(model, q(id))->promise->reporters)
            out << r.draft.value_or(q("-"));
        return out;
    };
    // Only the first of these four calls may change anything. The others name a reporter who was
    // told, a key that nobody has, and a card already merged.
    trackers::setReporterDraft(model, q("fix:1"), q("slack:C1:1.0"), q("Hi"));
    trackers::setReporterDraft(model, q("fix:1"), q("slack:C1:2.0"), q("Told already"));
    trackers::setReporterDraft(model, q("fix:1"), q("slack:C9:1.0"), q("Nobody"));
    trackers::setReporterDraft(model, q("fix:2"), q("slack:C1:1.0"), q("Merged"));
    // The twin keeps its dash: the draft goes to the first match and the search ends there.
    EXPECT_EQ(drafts("fix:1"), (QStringList{q("Hi"), q("-"), q("-")}));
    EXPECT_EQ(drafts("fix:2"), (QStringList{q("-"), q("-"), q("-")}));
}

TEST(FixCards, TitlesAreMadeAndReadBack) {
    EXPECT_EQ(trackers::fixTitle(CustomerReport::bug, q("")), q("Fix “what they asked for”"));
    EXPECT_EQ(trackers::fixTitle(CustomerReport::feature, q("Dark mode")), q("Build “Dark mode”"));

    // 79 letters, a space and a "b" make 81 characters, one over the limit. The expected short
    // form is the 79 letters and an ellipsis, 80 characters in all, with no space left before the
    // ellipsis.
    const QString long81 = QString(79, u'a') + q(" b");
    const QString long80 = QString(80, u'c');
    // The stored subject comes first, then the part between the title's outer quotes, then the
    // title itself. "Re:" and "Fwd:" are taken off. Only the subject is shortened, beyond 80
    // characters; a quoted part of 81 comes back whole. Inner quotes stay, since the last closing
    // quote ends the part and not the first one.
    const struct {
        const char* what;
        std::optional<QString> subject;
        QString title;
        QString plain;
    } cases[] = {
        {"a title it made, no subject", std::nullopt, q("Fix “what they asked for”"), q("what they asked for")},
        {"the stored subject wins", q("Re: Export fails"), q("Fix “Other”"), q("Export fails")},
        {"a subject of 81 characters", long81, q("Fix"), QString(79, u'a') + u'…'},
        {"a subject of exactly 80", long80, q("Fix"), long80},
        {"a long quoted part comes back whole", std::nullopt, q("Build “") + long81 + q("”"), long81},
        {"curly quotes inside the quoted part", std::nullopt, q("Fix “the “Save” button”"), q("the “Save” button")},
        {"a title it did not make", std::nullopt, q("Fwd: Crash on start"), q("Crash on start")},
    };
    for (const auto& c : cases) {
        Loop card = test::fixCard(q("f"), c.title);
        card.promise->subject = c.subject;
        EXPECT_EQ(trackers::fixPlainTitle(card), c.plain) << c.what;
    }
}

TEST(FixCards, CompanyNamesFromAddressesAndSignatureLines) {
    // The name is the label before the public suffix, so "mail.acme.co.uk" gives "acme" and not
    // "mail" or "co". A public mail service says nothing about the company, a two-letter label is
    // too short to be taken, and a host without a dot has no such label.
    const struct {
        const char* address;
        std::optional<QString> company;
    } addresses[] = {
        {"jane@mail.acme.co.uk", q("acme")}, {"jane@acme.io", q("acme")}, {"jane@gmail.com", std::nullopt},
        {"jane@ab.io", std::nullopt},        {"jane@localhost", std::nullopt}, {"no address", std::nullopt},
    };
    for (const auto& c : addresses)
        EXPECT_EQ(trackers::companyFromAddress(q(c.address)), c.company) << c.address;

    // The phrase ends at a separator such as "|" or "·", and outer brackets and the final dot fall
    // away. Greetings, device lines, words in lower case, a part with a number and a run of six
    // words give nothing. "Jane Doe" passes unless the caller excludes her name; the excluded word
    // is in lower case and still matches "Jane".
    const struct {
        const char* line;
        QSet<QString> excluded;
        std::optional<QString> phrase;
    } lines[] = {
        {"Acme Corp | Support", {}, q("Acme Corp")},
        {"Jane Doe · Head of Ops", {}, q("Jane Doe")},
        {"Jane Doe · Head of Ops", {q("jane")}, std::nullopt},
        {"Best regards,", {}, std::nullopt},
        {"Sent from my iPhone", {}, std::nullopt},
        {"Suite 400", {}, std::nullopt},
        {"acme corp", {}, std::nullopt},
        {"One Two Three Four Five Six", {}, std::nullopt},
        {" (Acme Inc.) ", {}, q("Acme Inc")},
    };
    for (const auto& c : lines)
        EXPECT_EQ(trackers::companyPhrase(q(c.line), c.excluded), c.phrase) << c.line;
}

} // namespace
} // namespace brx
