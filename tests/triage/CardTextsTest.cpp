/*
 * Checks the small decisions and texts that go with a card: whether a leftover placeholder stops a
 * send, what a doubtful send says, which channel a reply goes to, which settings tab a problem
 * points to and what a notification opens. The checks are mostly tables of cases, with cards made
 * by small helpers that change one or two fields at a time, so a row that differs from its
 * neighbour shows which field decides. The last test is different: it runs one model through a
 * sequence of parking, taking and dropping copies, and its counts depend on that order.
 */
#include "triage/CardTexts.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/UnfilledPlaceholder.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/ProblemTexts.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "sending/PutAway.h"
#include "sending/SendInterrupted.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// ---- A placeholder left in the draft

struct PlaceholderCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the suite.
    const char* name;
    std::optional<QString> draft;
    std::optional<QString> modelDraft;    // the model's text when the user edited the draft
    std::optional<QString> originalDraft; // the same, when the model's own is not kept
    bool edited;
    const char* subject;
    // Null means that nothing stops the send; otherwise this is the exact bracketed text that was
    // found.
    std::optional<QString> expected;
};

class UnfilledPlaceholder : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(UnfilledPlaceholder, StopsTheSendOnlyForTheModelsOwnBrackets) {
    const PlaceholderCase& c = GetParam();
    Loop l = test::loop(QStringLiteral("gmail:1"));
    // Has no brackets and differs from the mail's subject, so a bracket that counts as part of the
    // subject can only come from the mail reference below.
    l.title = QStringLiteral("Lunch next week");
    l.draft = c.draft;
    l.modelDraft = c.modelDraft;
    l.originalDraft = c.originalDraft;
    // An edit is known by this time being set. Cases without it leave the field null, and their
    // draft is then taken as the model's own text.
    if (c.edited) l.draftEditedAt = Timestamp{790000000};
    GmailRef ref;
    ref.subject = q(c.subject);
    l.gmail = ref;
    const OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    EXPECT_EQ(google::unfilledPlaceholder(model, l), c.expected);
}

// Two placeholders in a fixed order, so a case can show which one is reported when the first is
// ruled out.
const QString kDayAndTime = QStringLiteral("Could we meet on [day] at [time]?");

// A bracket also found in the subject is passed over: with "Pick a [day]" the search moves on to
// "[time]". In an edited draft a bracket counts only if the model's text had it too, so "[Thu]"
// against "See you soon." is the user's own and passes, while "[day]" kept from "See you [day]."
// stops the send. Markdown links and brackets around a single character, such as "[a]" and "[1]",
// are not placeholders.
INSTANTIATE_TEST_SUITE_P(
    CardTexts, UnfilledPlaceholder,
    ::testing::Values(
        // Never edited: the draft is the model's own text.
        PlaceholderCase{"FirstOfTwo", kDayAndTime, {}, {}, false, "Lunch", q("[day]")},
        PlaceholderCase{"TheSubjectHasTheFirst", kDayAndTime, {}, {}, false, "Pick a [day]", q("[time]")},
        PlaceholderCase{"TypedByTheUser", q("See you [Thu]."), q("See you soon."), {}, true, "Lunch", {}},
        PlaceholderCase{"LeftByTheModelAfterAnEdit",
                        q("Sure, see you [day]!"),
                        q("See you [day]."),
                        {},
                        true,
                        "Lunch",
                        q("[day]")},
        PlaceholderCase{"TheOriginalWhenNoModelText",
                        q("Yes, [day] works."),
                        {},
                        q("[day] works."),
                        true,
                        "Lunch",
                        q("[day]")},
        PlaceholderCase{"MarkdownLinkAndShortRuns",
                        q("See [the doc](https://x.example), [a] or [1]."),
                        {},
                        {},
                        false,
                        "Lunch",
                        {}},
        PlaceholderCase{"NoDraft", {}, {}, {}, false, "Lunch", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The notice of a send that may have gone

TEST(CardTexts, SendInterruptedText) {
    // The expected texts say "Ann", so only the first name of the counterpart is used.
    Loop ann = test::loop(QStringLiteral("gmail:1"));
    ann.counterpart = QStringLiteral("Ann Lee");
    // Without a counterpart the " to Ann" part drops out and the sentence still reads whole.
    Loop nameless = ann;
    nameless.counterpart = QString();
    struct Case {
        // A reference, so the cards have to outlive the table; both are locals of this test.
        const Loop& card;
        bool toSlack;
        bool fromAMac;
        const char* text;
    };
    // The two flags work independently. Slack changes "gone" to "posted", "Check Sent" to "Check
    // Slack" and "send it" to "post it"; the other flag only adds "from another computer".
    // Adjacent string pieces join into one text, so the line breaks inside them mean nothing.
    for (const Case& c :
         {Case{nameless, false, false,
               "Didn't send. It may have gone already. Check Sent, then press Send again to send it anyway."},
          Case{
              ann, false, true,
              "Didn't send to Ann. It may have gone from another computer already. Check Sent, then press Send again to "
              "send it anyway."},
          Case{ann, true, false,
               "Didn't send to Ann. It may have been posted already. Check Slack, then press Send again to "
               "post "
               "it anyway."},
          Case{nameless, true, true,
               "Didn't send. It may have been posted from another computer already. Check Slack, then press Send again "
               "to "
               "post it anyway."}})
        EXPECT_EQ(sending::mayHaveGoneMessage(c.card, c.toSlack, c.fromAMac), q(c.text));
}

// ---- Meeting promises and the settings tab of a problem

TEST(CardTexts, MeetingPromise) {
    // Builds a promise from a meeting source. A null meeting leaves the field unset, which is
    // different from an empty name.
    const auto promise = [](const char* id, std::optional<bool> forMe, const char* meeting) {
        Loop l = test::loop(q(id), Loop::Kind::promise, Loop::Source::granola);
        PromiseRef ref;
        ref.forMe = forMe;
        if (meeting) ref.meeting = q(meeting);
        l.promise = ref;
        return l;
    };
    // This card and the next each change one field of a card that would otherwise count, so status
    // and kind are tested separately.
    Loop done = promise("granola:2", std::nullopt, "Weekly sync");
    done.status = Loop::Status::done;
    Loop reply = promise("granola:3", std::nullopt, "Weekly sync");
    reply.kind = Loop::Kind::reply;
    struct Case {
        Loop card;
        bool meetingPromise;
    };
    // forMe has three states: unset and false both count as a meeting promise, only true doesn't.
    // The rows from "health:1" on keep the same source, kind and meeting and change just the id,
    // so the prefix of the id is what rules them out.
    for (const Case& c : {Case{promise("granola:1", std::nullopt, "Weekly sync"), true},
                          Case{promise("granola:1", false, "Weekly sync"), true},
                          Case{promise("granola:1", true, "Weekly sync"), false},
                          Case{promise("granola:1", std::nullopt, nullptr), false}, Case{done, false},
                          Case{reply, false}, Case{promise("health:1", std::nullopt, "Weekly sync"), false},
                          Case{promise("nonotes:1", std::nullopt, "Weekly sync"), false},
                          Case{promise("update:1", std::nullopt, "Weekly sync"), false},
                          Case{promise("circleback:1", std::nullopt, "Weekly sync"), false},
                          Case{promise("quiet:1", std::nullopt, "Weekly sync"), false},
                          Case{promise("candidate:1", std::nullopt, "Weekly sync"), false}})
        EXPECT_EQ(sending::isMeetingPromise(c.card), c.meetingPromise) << test::str(c.card.id);
}

TEST(CardTexts, SettingsTabForProblem) {
    // Some rows name two tabs, and the one mentioned first is expected: Accounts before Advanced
    // in the first row, Advanced before Agents in the sixth. Lost connections and refused tokens
    // or keys lead to accounts without naming any tab, and a text with no hint falls back to
    // general.
    for (const auto& [text, tab] : std::vector<std::pair<const char*, const char*>>{
             {"Reconnect in Accounts → Slack. Or see Settings → Advanced.", "accounts"},
             {"Lost connection to Slack", "accounts"},
             {"GitHub didn't accept the token", "accounts"},
             {"Linear didn't accept the key", "accounts"},
             {"Sign in again in Settings → Accounts.", "accounts"},
             {"Turn it on in Settings → Advanced, or Settings → Agents.", "advanced"},
             {"Install the hooks in Settings → Agents.", "agents"},
             {"Something went wrong.", "general"}})
        EXPECT_EQ(settingsTabForProblem(q(text)), q(tab)) << text;
}

// ---- The channel a reply is posted in

Loop slackCard(const char* place) {
    // The channel id stays the same whatever the place, so only the place tells a channel such as
    // "#design" from a direct message shown under a person's name.
    Loop l = test::loop(QStringLiteral("slack:C1:1"), Loop::Kind::reply, Loop::Source::slack);
    SlackRef ref;
    ref.channel = QStringLiteral("C1");
    ref.ts = QStringLiteral("1.0");
    ref.place = q(place);
    l.slack = ref;
    return l;
}

// Takes the card by value and returns the changed copy, so the shared agentCard can be used for
// several cases.
Loop withAgentDraft(Loop l, AgentDraft::Via via, const char* place, std::optional<QString> person) {
    AgentDraft d;
    d.via = via;
    d.text = QStringLiteral("Shipped.");
    // With no place the draft gets no Slack reference at all; that is the case where the answer is
    // the general "Slack".
    if (place) {
        SlackRef ref;
        ref.place = q(place);
        d.slack = ref;
    }
    d.slackPerson = std::move(person);
    l.agentDraft = d;
    return l;
}

// Leaves the Slack reference in place on purpose of the case: the card has both an address and a
// channel, and the expected answer is no channel.
Loop emailPromise(Loop l) {
    l.kind = Loop::Kind::promise;
    l.counterpartEmail = QStringLiteral("ann@acme.example");
    return l;
}

struct ChannelCase {
    const char* name;
    Loop card;
    // Null when the reply isn't posted in a channel, be it mail or a direct message.
    std::optional<QString> channel;
};

class ChannelPostedIn : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelPostedIn, NamesTheChannelOrNone) {
    EXPECT_EQ(triage::channelPostedIn(GetParam().card), GetParam().channel);
}

// Sets no Slack place itself, so a channel named for it has to come from the agent's draft.
const Loop agentCard = test::loop(QStringLiteral("agent:1"), Loop::Kind::handoff, Loop::Source::claudeCode);

// A person on the draft wins over its place: with "#eng" and "Ann" both set there is no channel.
// The last row shows that the draft outranks the card: an email draft on a card from "#design"
// gives none, although the same card without the draft gives "#design".
INSTANTIATE_TEST_SUITE_P(
    CardTexts, ChannelPostedIn,
    ::testing::Values(
        ChannelCase{"Channel", slackCard("#design"), q("#design")},
        ChannelCase{"DirectMessage", slackCard("Ann Lee"), std::nullopt},
        ChannelCase{"EmailPromiseWithASlackReference", emailPromise(slackCard("#design")), std::nullopt},
        ChannelCase{"MailCard", test::loop(QStringLiteral("gmail:1")), std::nullopt},
        ChannelCase{"AgentDraftToAChannel", withAgentDraft(agentCard, AgentDraft::Via::slack, "#eng", {}),
                    q("#eng")},
        ChannelCase{"AgentDraftToSlackAtLarge",
                    withAgentDraft(agentCard, AgentDraft::Via::slack, nullptr, {}), q("Slack")},
        ChannelCase{"AgentDraftToAPerson",
                    withAgentDraft(agentCard, AgentDraft::Via::slack, "#eng", QStringLiteral("Ann")),
                    std::nullopt},
        ChannelCase{"AgentEmailDraft", withAgentDraft(agentCard, AgentDraft::Via::email, nullptr, {}),
                    std::nullopt},
        // The agent's draft decides, not the card's own place.
        ChannelCase{"AgentEmailDraftOnASlackCard",
                    withAgentDraft(slackCard("#design"), AgentDraft::Via::email, nullptr, {}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The to-do window and notifications

TEST(CardTexts, OpenForTodo) {
    struct Case {
        Loop::Kind kind;
        Loop::Status status;
        bool open;
    };
    // Both conditions are needed: the status must be open and the kind a reply or a promise. The
    // approval and question rows fail on kind alone, the sending and done rows on status alone.
    for (const Case& c : {Case{Loop::Kind::reply, Loop::Status::open, true},
                          Case{Loop::Kind::promise, Loop::Status::open, true},
                          Case{Loop::Kind::approval, Loop::Status::open, false},
                          Case{Loop::Kind::question, Loop::Status::open, false},
                          Case{Loop::Kind::reply, Loop::Status::sending, false},
                          Case{Loop::Kind::reply, Loop::Status::done, false}}) {
        Loop l = test::loop(QStringLiteral("a"), c.kind);
        l.status = c.status;
        EXPECT_EQ(triage::isOpenForTodo(l), c.open) << int(c.kind) << " " << int(c.status);
    }
}

TEST(CardTexts, WhatANotificationOpens) {
    using T = triage::NotificationTarget;
    Loop closed = test::loop(QStringLiteral("gmail:closed"));
    closed.status = Loop::Status::done;
    // "shutdown:9" is in the list as a card, yet the table expects the day's rhythm for it, so the
    // prefix of the id is looked at before the list.
    const std::vector<Loop> loops{test::loop(QStringLiteral("gmail:open")), closed,
                                  test::loop(QStringLiteral("shutdown:9"))};
    // An id with a day prefix needs no card: "morning:9" is not in the list and still has a
    // target. For other ids the card must be in the list and not done, so a closed card and an
    // unknown one both count as gone.
    for (const auto& [id, target] :
         std::vector<std::pair<const char*, T>>{{"gmail:open", T::card},
                                                {"gmail:closed", T::gone},
                                                {"look-back", T::gone},
                                                {"gmail:never", T::gone},
                                                {"morning:9", T::dayRhythm},
                                                {"midday:9", T::dayRhythm},
                                                {"shutdown:9", T::dayRhythm},
                                                {"first-sync:me@work.example", T::dayRhythm},
                                                {"lastcall:9", T::dayRhythm}})
        EXPECT_EQ(triage::notificationTarget(q(id), loops), target) << id;
}

TEST(CardTexts, DraftsPausedSuffix) {
    // The text shows a clock time, so language and time zone are both fixed here; otherwise the
    // result would follow the machine running the test.
    const test::ScopedLocale english;
    const test::ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(triage::draftsPausedSuffix(std::nullopt), "");
    // On this date New York is five hours behind UTC, so the moment is 22:00 UTC and only reads as
    // 5:00 when converted to the zone set above.
    const QDateTime fivePM(QDate(2026, 3, 2), QTime(17, 0), QTimeZone("America/New_York"));
    const Timestamp until = Timestamp::fromUnixSeconds(double(fivePM.toSecsSinceEpoch()));
    // The gap before PM is a narrow no-break space, and an ordinary space would not match. The
    // leading separator is part of the result, so it can be added straight after other text.
    EXPECT_EQ(triage::draftsPausedSuffix(until), q(" · Drafts paused until 5:00\u202FPM (today's limit)"));
}

// ---- The copies parked while a card is edited

Loop titled(const char* id, const char* title) {
    // The title is what tells two copies of a card with the same id apart.
    Loop l = test::loop(q(id));
    l.title = q(title);
    return l;
}

TEST(CardTexts, ParkedCopies) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    coreState(model).setLoops({titled("a", "First"), titled("b", "First")});
    int changes = 0;
    // Counts each time the set of parked copies is announced as changed, including replacements
    // and removals.
    QObject::connect(&coreState(model), &CoreState::deferredIncomingChanged, [&] { ++changes; });

    triage::deferIncoming(model, titled("a", "Second"));
    triage::deferIncoming(model, titled("a", "Third")); // replaces the earlier copy
    triage::deferIncoming(model, titled("b", "Second"));
    // A card that isn't in the list yet can be parked too.
    triage::deferIncoming(model, titled("new", "Brand new"));
    // Four calls give four signals but only three copies, because the second one for "a" replaces
    // the first and still announces a change.
    EXPECT_EQ(changes, 4);
    ASSERT_EQ(coreState(model).deferredIncoming().size(), 3u);
    EXPECT_EQ(coreState(model).deferredIncoming().at("a").title, "Third");

    // Taken: merged into the list now; dropped: gone without a trace.
    takeDeferredIncoming(model, QStringLiteral("a"));
    // Only the parked copy goes. The card in the list keeps the title "First", as checked below.
    dropDeferredIncoming(model, QStringLiteral("b"));
    takeDeferredIncoming(model, QStringLiteral("new"));
    EXPECT_EQ(findLoop(model, QStringLiteral("a"))->title, "Third");
    EXPECT_EQ(findLoop(model, QStringLiteral("b"))->title, "First");
    // Taking a copy whose id was not in the list adds it as a new card. The pointer is checked
    // because the lookup finds nothing if that step fails.
    ASSERT_TRUE(findLoop(model, QStringLiteral("new")));
    EXPECT_TRUE(coreState(model).deferredIncoming().empty());
    // Four from parking and one for each of the two taken and the one dropped, which makes seven.
    EXPECT_EQ(changes, 7);

    // Nothing parked: nothing happens.
    takeDeferredIncoming(model, QStringLiteral("a"));
    // An id without a parked copy sends no signal, whether it was taken before like "a" or never
    // known like "zzz", so the count stays at seven.
    dropDeferredIncoming(model, QStringLiteral("zzz"));
    EXPECT_EQ(changes, 7);
    // The two cards from the start and the new one: taking "a" replaced its card and did not add a
    // second.
    EXPECT_EQ(coreState(model).loops().size(), 3u);
}

} // namespace
} // namespace brx
