// What another person's Slack message answers: an outside person's thread a
// colleague answered, the user's questions, the follow-up cards waiting on
// that person, and who a direct message is with.

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"

#include "slack/SlackThreadReplies.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::thread_replies {
namespace {

using test::q;

Timestamp at(double unixSeconds) {
    return Timestamp::fromUnixSeconds(unixSeconds);
}

// Defaults describe a top-level message in the public channel C1. A null `user` or `thread` leaves
// that optional field unset, which is how the tests express a message without a sender or one
// outside a thread.
SlackMessageEvent from(const char* user, const char* ts, const char* thread = nullptr,
                       const char* text = "sure", const char* channel = "C1", const char* type = "channel") {
    SlackMessageEvent e;
    e.channel = q(channel);
    e.channelType = q(type);
    if (user) e.user = q(user);
    e.ts = q(ts);
    if (thread) e.threadTs = q(thread);
    e.text = q(text);
    return e;
}

// A null `thread` makes a question asked at top level, and a null `partner` one whose addressee
// isn't known. `askedAt` is derived from `ts`, so a question with ts "3.0" was asked at second 3
// and can be ordered against the ts of a later reply.
SlackQuestion question(const char* channel, const char* ts, const char* thread, const char* partner) {
    SlackQuestion question;
    question.channel = q(channel);
    question.ts = q(ts);
    question.text = "Is the deck ready?";
    question.askedAt = at(q(ts).toDouble());
    if (thread) question.thread = q(thread);
    if (partner) question.partner = q(partner);
    return question;
}

// The card is anchored at C1, ts 1.5, whatever id is passed. Tests that need another place must
// overwrite the `slack` fields themselves, since the id isn't parsed here.
Loop slackCard(const char* id, Loop::Kind kind) {
    Loop l = test::loop(q(id), kind, Loop::Source::slack);
    l.counterpart = "Bo Chen";
    l.slack = SlackRef{};
    l.slack->channel = "C1";
    l.slack->ts = "1.5";
    return l;
}

// The user is U1 in team T1. U2 and U5 have known names, while U4 and U9, used below, have none.
// The clock stands at 1000, later than the messages and cards the tests create, so nothing in them
// lies in the future.
class ThreadReplies : public ::testing::Test {
  protected:
    ThreadReplies() {
        test::setNow(model, at(1000));
        sourcesState(model).slackIdentity = SlackIdentity{"U1", "T1", "https://t1.slack.com/"};
        sourcesState(model).slackNames = {{"U2", "Bo Chen"}, {"U5", "Cy Diaz (contractor)"}};
        sourcesState(model).slackEmails = {{"U2", "Bo@Acme.com"}};
    }
    // The result of the lookup is dereferenced unchecked, so the id must belong to a card that the
    // test has put in the model.
    const Loop& card(const QString& id) const { return *findLoop(model, id); }
    // Returns the keys in the map's own order. The expected lists are compared by position, so
    // they must be written in that order, for example C1:5.0 before C2:1.5.
    TextList questionKeys() const {
        TextList keys;
        for (const auto& [key, _] : sourcesState(model).slackQuestions)
            keys.push_back(key);
        return keys;
    }
    // The owner has to be declared before the reference, because members are initialised in
    // declaration order and `model` is bound to what `modelOwned` holds.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Each case puts one open card in the model, sends one reply into its thread and checks whether
// the card was closed and in whose name. A null `closedAs` means that the card must stay open.
TEST_F(ThreadReplies, AColleagueAnsweringAnOutsidePersonsThreadClosesItsCard) {
    Loop outside = slackCard("slack:C1:1.5", Loop::Kind::reply);
    outside.slack->outside = true;
    outside.slack->sender = "U9";
    // Copied after the sender is set, so it differs from `outside` in the outside flag alone. The
    // case that uses it therefore shows that the flag decides.
    Loop inside = outside;
    inside.slack->outside.reset();
    // The reply has ts 2.0 in thread 1.5 of C1, so it always lands in the card's thread and after
    // its message. Just the sender, the team, the channel type and the subtype vary between cases.
    const auto reply = [](const char* user, const char* team, const char* type = "channel",
                          std::optional<QString> subtype = std::nullopt) {
        SlackMessageEvent e = from(user, "2.0", "1.5", "we'll fix it", "C1", type);
        if (team) e.userTeam = q(team);
        e.subtype = std::move(subtype);
        return e;
    };
    struct Case {
        const char* what;
        Loop card;
        SlackMessageEvent event;
        TextMap<QString> emails;
        QString ownAddress;
        std::optional<QString> closedAs;
    };
    // Names in the resolution come from the fixture: "Bo Chen" gives "Bo", "Cy Diaz (contractor)"
    // gives "Cy", and U4, who has no entry, gives "a colleague". The two T2 cases differ in the
    // mail domain: a shared acme.com makes the sender a colleague despite the other team, while a
    // shared gmail.com doesn't.
    const Case cases[] = {
        {"a colleague of the same team", outside, reply("U2", "T1"), {}, {}, q("Answered by Bo")},
        {"a colleague with no known name", outside, reply("U4", "T1"), {}, {}, q("Answered by a colleague")},
        {"a name with a note in brackets", outside, reply("U5", "T1"), {}, {}, q("Answered by Cy")},
        {"the outside person in their own thread", outside, reply("U9", "T1"), {}, {}, std::nullopt},
        {"another team, with a free-mail address",
         outside,
         reply("U5", "T2"),
         {{"U5", "cy@gmail.com"}},
         "me@gmail.com",
         std::nullopt},
        // Needs the colleague address test.
        {"another team, with a work address",
         outside,
         reply("U5", "T2"),
         {{"U5", "cy@acme.com"}},
         "me@acme.com",
         q("Answered by Cy")},
        {"a card no outsider raised", inside, reply("U2", "T1"), {}, {}, std::nullopt},
        {"a group DM", outside, reply("U2", "T1", "mpim"), {}, {}, std::nullopt},
        {"a subtype not read as a message",
         outside,
         reply("U2", "T1", "channel", q("channel_join")),
         {},
         {},
         std::nullopt},
        {"a thread broadcast",
         outside,
         reply("U2", "T1", "channel", q("thread_broadcast")),
         {},
         {},
         q("Answered by Bo")},
        {"no sender", outside, reply(nullptr, "T1"), {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coreState(model).setLoops({c.card});
        // The activity list is emptied for each case, so that the count of one below belongs to
        // this case and not to an earlier one.
        listState(model).setActivity({});
        sourcesState(model).slackEmails = c.emails;
        // An empty own address stands for a user without connected addresses, so these cases rest
        // on the team id and not on a mail domain.
        connectedAddresses(model) = c.ownAddress.isEmpty() ? TextList{} : TextList{c.ownAddress};
        slack::noteSlackAnswer(model, c.event);
        const Loop& after = card(c.card.id);
        EXPECT_EQ(after.status, c.closedAs ? Loop::Status::done : Loop::Status::open);
        if (!c.closedAs) continue;
        EXPECT_EQ(after.resolution, c.closedAs);
        ASSERT_EQ(listState(model).activity().size(), 1u);
        EXPECT_EQ(listState(model).activity().back().kind, Activity::Kind::closedOnItsOwn);
        EXPECT_EQ(listState(model).activity().back().text, c.closedAs);
        // Interactions are not reset between cases, so this also holds for the cases before. A
        // colleague's answer closes the card and is noted as activity, but leaves no interaction
        // record.
        EXPECT_TRUE(listState(model).interactions().empty());
    }
}

// Three questions were put to U2 and one, C1:5.0, has no partner. A reply in thread 1.5 of C1
// removes C1:1.5 but not C2:1.5, which has the same ts in another channel. The top-level mention
// at 6.0 removes both C1 questions put to U2, whatever their thread, and leaves C1:5.0. A reply at
// 1.5 equals the time of asking, and equal doesn't count as later.
TEST_F(ThreadReplies, AReplyAnswersThePartnersQuestionsByTheThreadRule) {
    struct Case {
        const char* what;
        SlackMessageEvent event;
        TextList left;
    };
    const Case cases[] = {
        {"a reply in the question's thread", from("U2", "2.0", "1.5"), {"C1:3.0", "C1:5.0", "C2:1.5"}},
        {"a reply in another thread", from("U2", "9.0", "8.0"), {"C1:1.5", "C1:3.0", "C1:5.0", "C2:1.5"}},
        {"a top-level reply that does not mention the user",
         from("U2", "6.0"),
         {"C1:1.5", "C1:3.0", "C1:5.0", "C2:1.5"}},
        {"a top-level reply that mentions the user",
         from("U2", "6.0", nullptr, "<@U1> yes, done"),
         {"C1:5.0", "C2:1.5"}},
        {"a reply no later than the question",
         from("U2", "1.5", "1.5"),
         {"C1:1.5", "C1:3.0", "C1:5.0", "C2:1.5"}},
        {"a reply from someone not asked",
         from("U3", "2.0", "1.5"),
         {"C1:1.5", "C1:3.0", "C1:5.0", "C2:1.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole map is set again for each case, because answered questions are removed from
        // it.
        sourcesState(model).slackQuestions = {{"C1:1.5", question("C1", "1.5", "1.5", "U2")},
                                              {"C1:3.0", question("C1", "3.0", "3.0", "U2")},
                                              {"C1:5.0", question("C1", "5.0", "5.0", nullptr)},
                                              {"C2:1.5", question("C2", "1.5", "1.5", "U2")}};
        slack::noteSlackAnswer(model, c.event);
        EXPECT_EQ(questionKeys(), c.left);
    }
}

// The expected record is built from the question and the reply: the loop id is "slack:followup:"
// plus the question's key, `receivedAt` is the time of asking (1.5) and `closedAt` the time of the
// reply (2.0). The person is the address in lower case, or "name:" plus the lower-case name when
// no address is known.
TEST_F(ThreadReplies, AnAnswerIsRecordedOncePerPersonAndQuestionAndOnlyWithAKnownName) {
    Interaction earlier;
    earlier.loopID = "slack:followup:C1:1.5";
    earlier.person = "bo@acme.com";
    earlier.name = "Bo Chen";
    earlier.source = Loop::Source::slack;
    earlier.kind = Loop::Kind::followUp;
    earlier.outcome = Interaction::Outcome::theyAnswered;
    earlier.receivedAt = at(1.5);
    // Deliberately not 2.0: the "not twice" case gets this record back with 1.8, which shows that
    // the earlier one is kept and not overwritten by the new reply.
    earlier.closedAt = at(1.8);
    earlier.account = "slack";
    Interaction answered = earlier;
    answered.closedAt = at(2.0);
    Interaction byName = answered;
    byName.person = "name:bo chen";
    struct Case {
        const char* what;
        TextMap<QString> names;
        TextMap<QString> emails;
        std::vector<Interaction> before;
        std::vector<Interaction> after;
    };
    const Case cases[] = {
        {"by address", {{"U2", "Bo Chen"}}, {{"U2", "Bo@Acme.com"}}, {}, {answered}},
        {"by name without an address", {{"U2", "Bo Chen"}}, {}, {}, {byName}},
        {"not twice", {{"U2", "Bo Chen"}}, {{"U2", "Bo@Acme.com"}}, {earlier}, {earlier}},
        {"no known name", {}, {{"U2", "Bo@Acme.com"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listState(model).setInteractions(c.before);
        sourcesState(model).slackNames = c.names;
        sourcesState(model).slackEmails = c.emails;
        sourcesState(model).slackQuestions = {{"C1:1.5", question("C1", "1.5", "1.5", "U2")}};
        slack::noteSlackAnswer(model, from("U2", "2.0", "1.5"));
        // The question is gone in each case, even where nothing new is recorded because the name
        // is unknown or a record already exists.
        EXPECT_TRUE(sourcesState(model).slackQuestions.empty());
        EXPECT_EQ(listState(model).interactions(), c.after);
    }
}

TEST_F(ThreadReplies, AReplyClosesEveryFollowUpWaitingOnThatPersonThere) {
    // `mention` is the person waited for, `thread` the thread an answer is expected in, and
    // `receivedAt` the moment that the reply's ts is compared with. A null leaves the field unset.
    const auto followUp = [](const char* id, const char* mention, const char* thread, double receivedAt) {
        Loop l = slackCard(id, Loop::Kind::followUp);
        if (mention) l.slack->mention = q(mention);
        if (thread) l.slack->replyThread = q(thread);
        l.receivedAt = at(receivedAt);
        return l;
    };
    const Loop waiting = followUp("slack:followup:C1:1.5", "U2", "1.5", 50);
    const Loop alsoWaiting = followUp("owed:slack:C1:1.5", "U2", "1.5", 60);
    const Loop noMention = followUp("slack:followup:C1:1.6", nullptr, "1.5", 50);
    const Loop later = followUp("slack:followup:C1:1.7", "U2", "1.5", 150);
    const Loop otherThread = followUp("slack:followup:C1:1.8", "U2", "7.0", 50);
    const Loop topLevel = followUp("slack:followup:C1:1.9", "U2", nullptr, 50);
    // Matches `waiting` in person, thread and time, and differs in id and kind, so it shows that a
    // reply card is not closed as an answered follow-up.
    Loop reply = followUp("slack:C1:1.5", "U2", "1.5", 50);
    reply.kind = Loop::Kind::reply;
    coreState(model).setLoops({waiting, alsoWaiting, noMention, later, otherThread, topLevel, reply});

    // The reply comes at 100 in thread 1.5. The cards received at 50 and 60 there are closed, and
    // the one received at 150 is too new to be answered by it.
    slack::noteSlackAnswer(model, from("U2", "100.0", "1.5"));

    // The two ids have different prefixes, yet both cards close, since they agree in person,
    // thread and age.
    for (const char* id : {"slack:followup:C1:1.5", "owed:slack:C1:1.5"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(card(id).status, Loop::Status::done);
        EXPECT_EQ(card(id).resolution, q("Bo replied"));
    }
    for (const char* id : {"slack:followup:C1:1.6", "slack:followup:C1:1.7", "slack:followup:C1:1.8",
                           "slack:followup:C1:1.9", "slack:C1:1.5"})
        EXPECT_EQ(card(id).status, Loop::Status::open) << id;
    // Each of the two closed cards leaves its own record. The size must be asserted first, as
    // `front()` on an empty vector is undefined.
    ASSERT_EQ(listState(model).interactions().size(), 2u);
    EXPECT_EQ(listState(model).interactions().front().outcome, Interaction::Outcome::theyAnswered);

    // A top-level message that mentions the user also answers a wait in a thread.
    slack::noteSlackAnswer(model, from("U2", "101.0", nullptr, "<@U1> here it is"));
    // The first card waits in thread 7.0 and the second at top level, and the mention closes both.
    // The third names nobody to wait for, so it stays open here too.
    EXPECT_EQ(card("slack:followup:C1:1.8").status, Loop::Status::done);
    EXPECT_EQ(card("slack:followup:C1:1.9").status, Loop::Status::done);
    EXPECT_EQ(card("slack:followup:C1:1.6").status, Loop::Status::open);
}

// The question and the card name no person. In a direct message the sender is taken as the
// partner, and a plain "sure" without a mention is enough, unlike at top level in a channel.
TEST_F(ThreadReplies, ADirectMessageTeachesItsPartnerAndAnswersTheQuestionAskedThere) {
    Loop followUp = slackCard("slack:followup:D1", Loop::Kind::followUp);
    followUp.slack->channel = "D1";
    followUp.receivedAt = at(5);
    struct Case {
        const char* what;
        const char* ts;
        bool answered;
    };
    const Case cases[] = {
        {"a later message", "6.0", true},
        {"an older message", "4.0", false},
        {"no question open", "6.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `what` is a character pointer, so it is wrapped in a string view to compare the text and
        // not the addresses.
        const bool asked = std::string_view(c.what) != "no question open";
        sourcesState(model).slackDMPartners.clear();
        listState(model).setInteractions({});
        sourcesState(model).slackQuestions.clear();
        if (asked) sourcesState(model).slackQuestions = {{"D1", question("D1", "5.0", nullptr, nullptr)}};
        coreState(model).setLoops(asked ? std::vector<Loop>{followUp} : std::vector<Loop>{});

        slack::noteSlackAnswer(model, from("U2", c.ts, nullptr, "sure", "D1", "im"));

        // The partner is learned in all three cases, also from a message older than the question
        // and when no question is open.
        EXPECT_EQ(sourcesState(model).slackDMPartners, (TextMap<QString>{{"D1", "U2"}}));
        EXPECT_EQ(sourcesState(model).slackQuestions.empty(), c.answered || !asked);
        // Without a question no card was put in the model either, so the lookups below would have
        // nothing to find.
        if (!asked) continue;
        EXPECT_EQ(card("slack:followup:D1").status, c.answered ? Loop::Status::done : Loop::Status::open);
        // The question's answer and the follow-up's close, each recorded.
        const std::vector<Interaction>& recorded = listState(model).interactions();
        ASSERT_EQ(recorded.size(), c.answered ? 2u : 0u);
        if (c.answered) {
            EXPECT_EQ(recorded.front().loopID, q("slack:followup:D1"));
            EXPECT_EQ(card("slack:followup:D1").resolution, q("Bo replied"));
        }
    }
}

} // namespace
} // namespace brx::thread_replies
