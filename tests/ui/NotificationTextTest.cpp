// The words of the notifications: the one-line item text, a coding agent's
// asks and waits, and the simple look's meeting reminder.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "ui/Notifier.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using test::q;
using test::str;

// The title also goes in as the fixture's first argument, so two items with the same title start
// out alike; where the id matters a test sets it afterwards, as the meeting test does with
// changes.
Loop item(const char* title, const char* who, Loop::Kind kind = Loop::Kind::reply,
          Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(q(title), kind, source);
    l.title = q(title);
    l.counterpart = q(who);
    return l;
}

// Takes the item by value, so the caller's own item keeps its message.
Loop withMessage(Loop l, const char* message) {
    l.message = q(message);
    return l;
}

// A Claude Code item in the folder "brenvix" whose message asks something
// and whose title asks nothing of its own.
Loop agentItem(std::vector<const char*> questions = {}, const char* why = "brenvix") {
    Loop l = withMessage(item("Quick question", "Claude", Loop::Kind::question, Loop::Source::claudeCode),
                         "Done with the schema. Should I use Postgres?");
    // why supplies the folder in the expected texts: "brenvix" ends up as " in brenvix", and a
    // blank one leaves that part off.
    l.why = q(why);
    // Without questions the agent field is left alone, so the texts have just the title and the
    // message to go by.
    if (!questions.empty()) {
        AgentRef agent;
        // The list has to be put in place before push_back can reach through it.
        agent.questions = AgentQuestionList{};
        for (const char* asked : questions) {
            AgentQuestion question;
            question.question = q(asked);
            agent.questions->push_back(question);
        }
        l.agent = agent;
    }
    return l;
}

TEST(NotificationText, LoopTextNamesWhoThenWhatOnceWhenTheySayTheSame) {
    Loop forMe = item("Water the plants", "Ann Lee", Loop::Kind::promise);
    forMe.promise = PromiseRef{};
    // This flag puts "For you" where the name would stand, although the counterpart is still Ann
    // Lee.
    forMe.promise->forMe = true;
    // The counterpart is cut to the first name, and a title equal to it is said once. A title that
    // ends by naming the person loses that part: "Catch up with Ann" becomes "Catch up". From the
    // message, "Could you send Ann's deck?" loses its polite opening and question mark and becomes
    // "Send Ann's deck"; the greeting before it is passed over.
    const struct {
        Loop loop;
        const char* text;
    } cases[] = {
        {item("Send the deck", "Ann Lee"), "Ann · Send the deck"},
        {item("Budget", "Budget"), "Budget"},
        {forMe, "For you · Water the plants"},
        // The asked sentence of the message when the title asks nothing, its
        // possessive left as written.
        {withMessage(item("Quick question", "Ann Lee"), "Hi Ann. Could you send Ann's deck?"),
         "Ann · Send Ann's deck"},
        {item("Catch up with Ann", "Ann Lee"), "Ann · Catch up"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(Notifier::loopText(c.loop)), c.text);
}

TEST(NotificationText, InSuffixIsEmptyForBlankTextAndKeepsTheTextUntrimmed) {
    EXPECT_EQ(str(Notifier::inSuffix(q("  "))), "");
    EXPECT_EQ(str(Notifier::inSuffix(q(""))), "");
    // " in " is put in front of the untouched " repo ", hence the two spaces between them; just
    // the check for blank text looks past white space.
    EXPECT_EQ(str(Notifier::inSuffix(q(" repo "))), " in  repo ");
}

TEST(NotificationText, AgentQuestionTextSaysTheOneQuestionTheCountOrHasAQuestion) {
    // A single question is shown trimmed, unless it is blank or the title already says it; then
    // the general sentence stands in. From two questions on, the body gives their count, followed
    // by the folder if there is one.
    const struct {
        Loop loop;
        const char* body;
    } cases[] = {
        {agentItem(), "Has a question in brenvix"},
        {agentItem({"  Which port?  "}), "Which port?"},
        // The item line already ends with the question.
        {agentItem({"Should I use Postgres?"}), "Has a question in brenvix"},
        {agentItem({"   "}), "Has a question in brenvix"},
        {agentItem({"One?", "Two?", "Three?"}), "3 questions in brenvix"},
        {agentItem({"One?", "Two?"}, " "), "2 questions"},
    };
    for (const auto& c : cases) {
        // The title is the same for each row because it comes from the asking sentence of the
        // message, not from the list of questions.
        const Notifier::Text text = Notifier::agentQuestionText(c.loop);
        EXPECT_EQ(str(text.title), "Claude · Should I use Postgres?");
        EXPECT_EQ(str(text.body), c.body);
    }
}

TEST(NotificationText, AgentAskAndWaitingTextsFollowTheLook) {
    enum class Look { full, simple, classic };
    // Only the simple look rewrites the words; classic expects what full does. When simple waits
    // with a message, the question is the title without the name, as the body already says who
    // asks. Without a message, the title is the item line with the name and the body says what is
    // awaited.
    const struct {
        Look look;
        int text; // 0 ask, 1 waiting with a message, 2 waiting without
        const char* title;
        const char* body;
    } cases[] = {
        {Look::full, 0, "Quick question", "Claude Code in brenvix"},
        {Look::classic, 0, "Quick question", "Claude Code in brenvix"},
        {Look::simple, 0, "Claude · Should I use Postgres?", "Has a question in brenvix"},
        {Look::full, 1, "Quick question", "Claude Code in brenvix"},
        {Look::full, 2, "Claude Code is waiting", "brenvix"},
        {Look::simple, 1, "Should I use Postgres?", "Claude Code in brenvix"},
        {Look::simple, 2, "Claude · Should I use Postgres?", "Waiting for your next prompt"},
    };
    test::ModelWorld world;
    // Built on world's environment, so world is declared first and is destroyed last.
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    const Loop loop = agentItem();
    for (const auto& c : cases) {
        // Both preferences are written on each round because the rows share one model, which would
        // otherwise carry the previous look over. Classic also sets simpleWindow; classicLook is
        // what tells it from simple.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.simpleWindow = c.look != Look::full;
            p.classicLook = c.look == Look::classic;
        });
        const Notifier::Text text = c.text == 0 ? Notifier::agentAskText(loop, model)
                                                : Notifier::agentWaitingText(loop, c.text == 1, model);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(str(text.title), c.title);
        EXPECT_EQ(str(text.body), c.body);
    }
}

TEST(NotificationText, TheSimpleMeetingReminderLeadsWithTheItemLine) {
    // With two attendees the heading is the meeting's title. With one, the heading is that
    // person's first name and the title moves to the body, unless the two are the same, as in
    // namedAsTitle, where the body stays empty.
    Meeting pair = test::halfHourMeeting(q("Design review"), Timestamp{0}, {q("ann@x.com"), q("bo@x.com")});
    Meeting oneOnOne = test::halfHourMeeting(q("Design review"), Timestamp{0}, {q("ann@x.com")});
    oneOnOne.attendees.front().name = q("Ann Lee");
    Meeting namedAsTitle = test::halfHourMeeting(q("Ann"), Timestamp{0}, {q("ann@x.com")});
    namedAsTitle.attendees.front().name = q("Ann");

    const Loop reminder1 = item("Ask about the budget", "Ann Lee", Loop::Kind::reminder);
    const Loop reminder2 = item("Bring the badge", "Ann Lee", Loop::Kind::reminder);
    const Loop owed = item("Send the deck", "Bo Chen");
    const Loop waiting = item("The contract", "Cy Diaz", Loop::Kind::followUp);
    const Loop review = item("Fix login", "Bo Chen", Loop::Kind::review, Loop::Source::github);
    Loop changes = item("Fix login", "Bo Chen", Loop::Kind::review, Loop::Source::github);
    // The id is all that sets this item apart from review, and it turns "waiting on your review"
    // into "requested changes".
    changes.id = q("github-changes:1");
    const Loop invite = item("Offsite", "Bo Chen", Loop::Kind::review, Loop::Source::calendar);
    const Loop linear = item("Fix login", "Bo Chen", Loop::Kind::review, Loop::Source::linear);
    // Reminders come before what is owed, and what is owed before what is waited for. "and 1 more"
    // counts within the leading group: owed plus two reminders gives one more, the second
    // reminder, and three waiting items beside one owed add no count. A review and an owed reply
    // share a group, so the first in the list leads and the other is counted.
    const struct {
        // Held by reference, so the meetings above must outlive the table; the open items are
        // copied in.
        const Meeting& meeting;
        std::vector<Loop> open;
        // 30 shows as "in 1 min"; a negative value, here -10, means the start has passed and shows
        // as "now".
        double secondsToStart;
        const char* title;
        const char* body;
    } cases[] = {
        {pair, {}, 30, "Design review in 1 min", ""},
        {pair, {owed, reminder1, reminder2}, -10, "Design review now",
         "Remember: ask about the budget (and 1 more)"},
        {pair, {waiting}, 30, "Design review in 1 min", "Waiting on Cy: The contract"},
        {pair, {waiting, owed, waiting, waiting}, 30, "Design review in 1 min", "You owe Bo: Send the deck"},
        {pair, {review, owed}, 30, "Design review in 1 min", "Bo's waiting on your review: Fix login (and 1 more)"},
        {pair, {changes}, 30, "Design review in 1 min", "Bo requested changes: Fix login"},
        {pair, {invite}, 30, "Design review in 1 min", "Bo invited you: Offsite"},
        {pair, {linear}, 30, "Design review in 1 min", "Bo in Linear: Fix login"},
        {oneOnOne, {}, 30, "Ann in 1 min", "Design review"},
        {namedAsTitle, {}, 30, "Ann in 1 min", ""},
    };
    for (const auto& c : cases) {
        const Notifier::Text text = Notifier::meetingHeadsUpSimple(c.meeting, c.open, c.secondsToStart);
        SCOPED_TRACE(c.body);
        EXPECT_EQ(str(text.title), c.title);
        EXPECT_EQ(str(text.body), c.body);
    }
}

} // namespace
} // namespace brx
