/*
 * Builds small Loop values by hand, passes them to the functions that word and lay out a card, and
 * compares the result with the exact English expected. Most cases sit in tables whose rows differ
 * in one detail, so a row shows which field decides the wording. Functions that need just the item
 * are tested without a model. Those that also read the model run on a fixture whose clock is set
 * to a fixed time, which keeps ages and due words the same on every run.
 */
#include "card/CardHead.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/TurnSummary.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "ui/CardLabels.h"
#include "ui/CardReasons.h"
#include "ui/GistLine.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// The title is "Lunch" unless a case replaces it, which is why that word turns up in so many
// expected sentences. A case about another source has to pass it, since the default is gmail.
Loop cardLoop(const char* id, Loop::Kind kind, const char* counterpart, Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(q(id), kind, source);
    l.counterpart = q(counterpart);
    l.title = QStringLiteral("Lunch");
    return l;
}

// The name passed to kindLabel is separate from the counterpart stored in the item, and rows give
// the two different values to show which one is used. A recap stored as "Board sync" keeps that
// name although "Someone else" is passed, while "quiet:1" shows the passed "Ana Souza" over the
// stored "Ana".
TEST(CardNamesTest, KindLabelTakesTheFirstRuleThatApplies) {
    auto promise = [](bool forMe) {
        Loop l = cardLoop("promise:1", Loop::Kind::promise, "Ana Souza");
        PromiseRef p;
        p.forMe = forMe;
        l.promise = p;
        return l;
    };
    // Starts from a promise, so these items carry both a promise and a connector. That proves the
    // order of the rules: with forMe set the label is "Your reminder", not the "You promised
    // yourself" a bare promise gets.
    auto connector = [&](const char* id, bool forMe) {
        Loop l = promise(forMe);
        ConnectorRef c;
        c.id = q(id);
        c.name = QStringLiteral("Tasks");
        l.connector = c;
        return l;
    };
    // Without a moment the item has no ReminderRef at all, and the label falls back to "When you
    // meet".
    auto reminder = [](std::optional<ReminderRef::Moment> moment) {
        Loop l = cardLoop("r:1", Loop::Kind::reminder, "Ana Souza");
        if (moment) {
            ReminderRef r;
            r.moment = *moment;
            l.reminder = r;
        }
        return l;
    };
    // Labels that speak to the user take the first name, so "Ana Souza" becomes "You promised
    // Ana", while a reply keeps the full name. With an empty name a plain promise has an empty
    // label.
    const struct {
        Loop loop;
        const char* name;
        const char* label;
    } cases[] = {
        // The kind rule comes before the id rules, and uses the stored name.
        {cardLoop("update:1", Loop::Kind::recap, "Board sync"), "Someone else", "Recap of Board sync"},
        {cardLoop("update:1", Loop::Kind::promise, "Ana"), "Ana", "Investor update"},
        {cardLoop("quiet:1", Loop::Kind::promise, "Ana"), "Ana Souza", "Ana Souza"},
        {cardLoop("candidate:1", Loop::Kind::promise, "Ana"), "Ana Souza", "After Ana's interview"},
        {cardLoop("candidate:1", Loop::Kind::promise, ""), "", "After 's interview"},
        {connector("reminders", false), "Ana Souza", "Your reminder for Ana"},
        {connector("linear", false), "Ana Souza", "Your task for Ana"},
        {connector("reminders", true), "Ana Souza", "Your reminder"},
        {promise(true), "Ana Souza", "You promised yourself"},
        {promise(false), "Ana Souza", "You promised Ana"},
        {promise(false), "", ""},
        {reminder(std::nullopt), "Ana Souza", "When you meet Ana"},
        {reminder(std::nullopt), "", "When you meet "},
        {reminder(ReminderRef::Moment::theyWrite), "Ana Souza", "Ana wrote back"},
        {cardLoop("gmail:1", Loop::Kind::reply, "Ana Souza"), "Ana Souza", "Ana Souza"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindLabel(c.loop, q(c.name)), q(c.label)) << c.label;
}

TEST(CardNamesTest, ShownCounterpartNamesAnAddressByThePeopleBook) {
    const TextMap<QString> names{{QStringLiteral("ana@acme.com"), QStringLiteral("Ana Souza")},
                                 {QStringLiteral("bo.lind@acme.com"), QStringLiteral("Bo")},
                                 {QStringLiteral("x@acme.com"), QStringLiteral("x@other.com")}};
    // A promise the user made to themselves keeps the bare address even though the book has a name
    // for it, and a counterpart that is already a name passes through unchanged.
    const struct {
        const char* counterpart;
        bool promiseForMe;
        const char* shown;
    } cases[] = {
        {"ana@acme.com", false, "Ana Souza"},
        {"ANA@acme.com", false, "Ana Souza"},
        // A one-word stored name gives way to the name the address spells.
        {"bo.lind@acme.com", false, "Bo Lind"},
        // A stored name that is an address is no name.
        {"x@acme.com", false, "x@acme.com"},
        {"ana@acme.com", true, "ana@acme.com"},
        {"Ana Souza", false, "Ana Souza"},
    };
    for (const auto& c : cases) {
        Loop l = cardLoop("promise:1", Loop::Kind::promise, c.counterpart);
        PromiseRef p;
        p.forMe = c.promiseForMe;
        l.promise = p;
        EXPECT_EQ(shownCounterpart(l, names), q(c.shown)) << c.counterpart;
    }
}

TEST(CardNamesTest, AHandOffAsksForItsNextOpenStep) {
    Loop l = cardLoop("handoff:1", Loop::Kind::handoff, "Claude");
    // The message is set so that the test can tell it is not used: askLine gives the next step,
    // and once no step is open it gives the title.
    l.message = QStringLiteral("Can you check the deploy?");
    HandoffStep done, next;
    done.title = QStringLiteral("Merge");
    // Having a time at all marks a step as done; its value plays no part in the expected words.
    done.doneAt = Timestamp{1};
    next.title = QStringLiteral("Tell the team");
    l.steps = HandoffStepList{done, next};
    EXPECT_EQ(askLine(l), "Next: Tell the team");
    (*l.steps)[1].doneAt = Timestamp{2};
    // Both steps now have a done time, so there is no next step to name and the title takes over.
    EXPECT_EQ(askLine(l), "Lunch");
}

// An empty `tests` means no outcome is known, which differs from false. `failed` counts failed
// commands, and the test run itself is one of them when it failed. The last three parameters have
// defaults, so a row spells out just what it is about.
TurnWork work(std::optional<bool> tests, qint64 failed, std::optional<qint64> passedCount,
              std::optional<qint64> failedCount, TextList files = {}, bool ranTests = false, bool pr = false) {
    TurnWork w;
    w.tests = tests;
    w.failed = failed;
    w.testsPassed = passedCount;
    w.testsFailed = failedCount;
    w.files = std::move(files);
    w.ranTests = ranTests;
    w.openedPullRequest = pr;
    return w;
}

// A failed test run is taken off the count of failed commands, so it is not reported twice: 3
// failures with failed tests leave "2 commands failed", and 1 leaves no command entry. When no
// test outcome is known nothing is taken off, and 2 stays 2. The flag in an entry is true for
// failed tests and false for failed commands.
TEST(TurnSummaryTest, EntriesComeInTheirOrderWithTheFailedRunCountedOnce) {
    using E = std::vector<TurnEntry>;
    // Three files are worded as the first name and the number left over: 3 - 1 gives "a.cpp and 2
    // more".
    const TextList three{QStringLiteral("a.cpp"), QStringLiteral("b.cpp"), QStringLiteral("c.cpp")};
    // With both counts the total is their sum, so 4 passed and 1 failed read "1 of 5". A failed
    // count of 3 is enough to report failure without an outcome. In the last row the sum would
    // pass the largest qint64, so the total has to stop at that limit, and the negative command
    // count must yield no entry.
    const struct {
        TurnWork work;
        E entries;
    } cases[] = {
        {work(std::nullopt, 0, std::nullopt, std::nullopt), {}},
        {work(false, 1, std::nullopt, std::nullopt), {{"Tests failed", true}}},
        {work(false, 3, std::nullopt, std::nullopt), {{"Tests failed", true}, {"2 commands failed", false}}},
        {work(false, 0, std::nullopt, std::nullopt), {{"Tests failed", true}}},
        {work(false, 2, 4, 1), {{"1 of 5 tests failed", true}, {"1 command failed", false}}},
        {work(std::nullopt, 0, std::nullopt, 3, {}, true), {{"3 tests failed", true}}},
        {work(true, 0, std::nullopt, 0), {{"0 tests passed", false}}},
        {work(true, 0, 1, 0), {{"1 test passed", false}}},
        {work(true, 0, std::nullopt, std::nullopt), {{"Tests passed", false}}},
        {work(std::nullopt, 0, std::nullopt, std::nullopt, {}, true), {{"Ran tests", false}}},
        {work(std::nullopt, 2, std::nullopt, std::nullopt, three, true, true),
         {{"Changed a.cpp and 2 more", false},
          {"Opened a pull request", false},
          {"2 commands failed", false},
          {"Ran tests", false}}},
        {work(std::nullopt, 0, std::nullopt, std::nullopt, {QStringLiteral("a.cpp")}), {{"Changed a.cpp", false}}},
        // Counts an agent reports can be anything.
        {work(false, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 5),
         {{"5 of 9223372036854775807 tests failed", true}}},
    };
    // The first row expects no entries, and calling front() on an empty vector is undefined, so
    // the message checks for that before it reads the first text.
    for (const auto& c : cases)
        EXPECT_EQ(turnSummary(c.work), c.entries) << (c.entries.empty() ? "" : test::str(c.entries.front().text));
    // The suffix brings its own leading colon and space, so it can be put straight after a
    // sentence, as in the spoken line of a waiting agent further down.
    EXPECT_EQ(list::workSummarySuffix(work(true, 0, std::nullopt, std::nullopt, three)),
              ": Changed a.cpp and 2 more, Tests passed");
}

// A recap's name line already names its meeting: a title that only names it
// again is not shown, nor said, nor made the page's sentence a second time.
TEST(CardNamesTest, ARecapTitleThatNamesItsMeetingIsSaidOnce) {
    // The match ignores case, a leading "Re:" and the punctuation after "Recap". It has to cover
    // the whole title, though: extra words such as ", decisions", the plural "Recaps" or a lone
    // "Recap" keep the title, and it is then also said after the name.
    const struct {
        Loop::Kind kind;
        const char* title;
        const char* shown; // under the name line
        const char* said;
    } cases[] = {
        {Loop::Kind::recap, "Recap: design review", "", "Recap of Design review"},
        {Loop::Kind::recap, "recap of Design Review", "", "Recap of Design review"},
        {Loop::Kind::recap, "Design review", "", "Recap of Design review"},
        {Loop::Kind::recap, "Re: Recap \u2013 design review", "", "Recap of Design review"},
        {Loop::Kind::recap, "Recap: design review, decisions", "Recap: design review, decisions",
         "Recap of Design review: Recap: design review, decisions"},
        {Loop::Kind::recap, "Recaps of design review", "Recaps of design review",
         "Recap of Design review: Recaps of design review"},
        {Loop::Kind::recap, "Recap", "Recap", "Recap of Design review: Recap"},
        {Loop::Kind::reply, "Design review", "Design review", "Reply to Design review: Design review"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The id begins with "recap:" in the reply row too, which shows that the kind, not the id,
        // decides whether a title that repeats the name is dropped.
        Loop l = cardLoop("recap:1", c.kind, "Design review", Loop::Source::granola);
        l.title = q(c.title);
        EXPECT_EQ(shownTitle(l), q(c.shown));
        // The gist names the meeting once, whatever the title says.
        if (c.kind == Loop::Kind::recap) {
            EXPECT_EQ(gist::gistText(l), q("The recap of Design review is ready to send"));
        }
        EXPECT_EQ(list::spokenSummary(l, {}), q(c.said));
    }
}

TEST(CardLabelsTest, SpokenSummarySaysWhoAndWhatByKind) {
    // Takes the item by value and returns the changed copy, so a row can adjust one field in place
    // inside the table's initializer.
    auto with = [](Loop l, auto change) {
        change(l);
        return l;
    };
    AgentRef agent;
    // The trailing slash must not end up in the words: the folder is spoken as "brenvix". Without
    // an agent record the sentence says "in a session" instead.
    agent.cwd = test::agentFolder(QStringLiteral("brenvix/"));
    agent.work = work(true, 0, std::nullopt, std::nullopt, {QStringLiteral("a.cpp")});
    HandoffStep step;
    step.title = QStringLiteral("Ship it");
    // "Re:" is dropped from a reply's title but kept in a calendar invitation. Two GitHub reviews
    // of the same kind differ by id: the prefix "github-changes:" gives "requested changes",
    // another one "asked for your review". A waiting agent and a candidate leave the title out.
    const struct {
        Loop loop;
        const char* said;
    } cases[] = {
        {with(cardLoop("gmail:1", Loop::Kind::reply, "Ana"), [](Loop& l) { l.title = QStringLiteral("Re: Lunch"); }),
         "Reply to Ana: Lunch"},
        {cardLoop("gmail:1", Loop::Kind::followUp, "Ana"), "Waiting on Ana: Lunch"},
        {with(cardLoop("cal:1", Loop::Kind::review, "Ana", Loop::Source::calendar),
              [](Loop& l) { l.title = QStringLiteral("Re: Sync"); }),
         "Ana invited you: Re: Sync"},
        {cardLoop("github-changes:1", Loop::Kind::review, "Bo", Loop::Source::github), "Bo requested changes: Lunch"},
        {cardLoop("gh:1", Loop::Kind::review, "Bo", Loop::Source::github), "Bo asked for your review: Lunch"},
        {cardLoop("agent:1", Loop::Kind::approval, "Claude Code", Loop::Source::claudeCode),
         "Claude Code needs your OK: Lunch"},
        {cardLoop("agent:1", Loop::Kind::waiting, "Codex", Loop::Source::codex), "Codex is waiting in a session"},
        {with(cardLoop("agent:1", Loop::Kind::waiting, "Codex", Loop::Source::codex), [&](Loop& l) { l.agent = agent; }),
         "Codex is waiting in brenvix: Changed a.cpp, Tests passed"},
        {cardLoop("candidate:1", Loop::Kind::promise, "Ana"), "Ana is waiting to hear back after their interview"},
        {with(cardLoop("added:1", Loop::Kind::promise, "Ana", Loop::Source::added),
              [](Loop& l) {
                  // An item the user added through a connector is said by its title alone, with no
                  // mention of the counterpart "Ana".
                  ConnectorRef c;
                  c.id = QStringLiteral("tasks");
                  l.connector = c;
                  l.title = QStringLiteral("Call the bank");
              }),
         "Call the bank"},
        {with(cardLoop("handoff:1", Loop::Kind::handoff, "Claude"), [&](Loop& l) { l.steps = HandoffStepList{step}; }),
         "Claude handed you 1 steps: Lunch. Next: Ship it"},
        {cardLoop("r:1", Loop::Kind::reminder, "Ana"), "To bring up with Ana: Lunch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::spokenSummary(c.loop, {}), q(c.said)) << c.said;
}

TEST(CardReasonsTest, LookFirstLowersFirstLettersButNotAcronyms) {
    Loop l = cardLoop("gmail:1", Loop::Kind::reply, "Ana");
    // "Goes" loses its capital because it is an ordinary word, while "URL" keeps its capitals. The
    // accented word checks that lowering works beyond ASCII, and the empty reason that an empty
    // text does not break it; it keeps its place between two commas.
    const std::vector<QString> reasons{QStringLiteral("Goes to a mailing list"), QStringLiteral("Names an amount"),
                                       QStringLiteral("URL points elsewhere"), QString(), QStringLiteral("\u00C9t\u00E9")};
    EXPECT_EQ(list::lookFirstLine(l, reasons),
              q("Look first: goes to a mailing list, names an amount, URL points elsewhere, , \u00E9t\u00E9"));
    // With no reasons there is no line at all, rather than a bare "Look first:".
    EXPECT_FALSE(list::lookFirstLine(l, {}));
    // An item being sent or already done gets no line even though the same reasons are passed, as
    // the status is checked as well as the list.
    for (Loop::Status status : {Loop::Status::sending, Loop::Status::done}) {
        l.status = status;
        EXPECT_FALSE(list::lookFirstLine(l, reasons));
    }
    // Chips are joined with a middle dot, and an empty list gives no value instead of an empty
    // text.
    const std::vector<list::ReasonChip> chips{{QStringLiteral("Asks you"), {}}, {QStringLiteral("Priority"), {}}};
    EXPECT_EQ(list::reasonsLineText(chips), q("Asks you \u00B7 Priority"));
    EXPECT_FALSE(list::reasonsLineText({}));
}

// Gives each test a fresh model set to one fixed time. The members are initialized in the order
// they are declared, so modelOwned has to stay above the reference that is bound to what it owns;
// the constructor's body sets the time once both exist.
class CardHeadTest : public ::testing::Test {
  protected:
    CardHeadTest() : modelOwned(test::modelEnv()) { test::setNow(model, now); }
    // Tests compute their dates from this value, as in now - 7200, so the differences are exact.
    const Timestamp now{800000000};
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

TEST_F(CardHeadTest, WhereFromTakesTheFirstRuleThatGivesWords) {
    auto with = [](Loop l, auto change) {
        change(l);
        return l;
    };
    // Null words mean that no text is expected, which is not the same as an empty one.
    const struct {
        Loop loop;
        const char* words;
    } cases[] = {
        {with(cardLoop("promise:1", Loop::Kind::promise, "Ana"),
              [](Loop& l) {
                  PromiseRef p;
                  p.meeting = QStringLiteral("Standup");
                  l.promise = p;
              }),
         nullptr},
        {with(cardLoop("gmail:1", Loop::Kind::followUp, "Ana"),
              [](Loop& l) {
                  // The same meeting that gives a promise no words gives a follow-up "from a
                  // meeting". The meeting's own name, "Standup", is not shown.
                  PromiseRef p;
                  p.meeting = QStringLiteral("Standup");
                  l.promise = p;
              }),
         "from a meeting"},
        {with(cardLoop("gmail:1", Loop::Kind::followUp, "Ana"), [](Loop& l) { l.promise = PromiseRef{}; }), nullptr},
        {with(cardLoop("agent:1", Loop::Kind::waiting, "Codex", Loop::Source::codex),
              [](Loop& l) {
                  AgentRef a;
                  // Two trailing slashes check that the last real part of the path is taken:
                  // "code/brenvix//" gives "brenvix".
                  a.cwd = test::agentFolder(QStringLiteral("code/brenvix//"));
                  l.agent = a;
              }),
         "in brenvix"},
        {with(cardLoop("slack:1", Loop::Kind::reply, "Ana", Loop::Source::slack),
              [](Loop& l) {
                  SlackRef s;
                  s.place = QStringLiteral("#design");
                  l.slack = s;
              }),
         "in #design"},
        {with(cardLoop("slack:1", Loop::Kind::reply, "Ana", Loop::Source::slack),
              [](Loop& l) {
                  SlackRef s;
                  // A direct message has no channel to name, so the words fall back to the
                  // service: "on Slack" rather than "in Direct message".
                  s.place = QStringLiteral("Direct message");
                  l.slack = s;
              }),
         "on Slack"},
        {with(cardLoop("gh:1", Loop::Kind::review, "Bo", Loop::Source::github),
              [](Loop& l) { l.link = Url(QStringLiteral("https://github.com/acme/rocket/pull/12")); }),
         "in rocket"},
        {with(cardLoop("gh:1", Loop::Kind::review, "Bo", Loop::Source::github),
              [](Loop& l) { l.link = Url(QStringLiteral("https://github.com/acme")); }),
         nullptr},
        {cardLoop("gmail:1", Loop::Kind::reply, "Ana"), nullptr},
    };
    // Turns null words into an empty optional before comparing, and prints "none" for them, since
    // a null pointer must not be streamed as text.
    for (const auto& c : cases)
        EXPECT_EQ(list::whereFrom(c.loop, model), c.words ? std::optional<QString>(q(c.words)) : std::nullopt)
            << (c.words ? c.words : "none");
}

TEST_F(CardHeadTest, AgeAndDueWords) {
    Loop followUp = cardLoop("gmail:1", Loop::Kind::followUp, "Ana");
    const struct {
        // A follow-up's age is in whole days, rounded down but at least one: 20 hours give "1d",
        // and 3 days 23 hours give "3d". The negative value puts the arrival in the future, and
        // that too reads "1d".
        double ago;
        const char* words;
    } ages[] = {{20 * 3600, "1d"}, {3 * 86400 + 23 * 3600, "3d"}, {-5000, "1d"}, {8 * 86400, "8d"}};
    for (const auto& c : ages) {
        followUp.receivedAt = now - c.ago;
        EXPECT_EQ(list::ageWords(followUp, now), q(c.words)) << c.ago;
    }
    Loop reply = cardLoop("gmail:2", Loop::Kind::reply, "Ana");
    // A reply can show hours: 7200 seconds are "2h", where a follow-up of the same age would show
    // a day.
    reply.receivedAt = now - 7200;
    EXPECT_EQ(list::ageWords(reply, now), "2h");

    reply.askedBy = now;
    EXPECT_EQ(list::dueWord(reply, model), "Today");
    EXPECT_EQ(list::dueHelp(QStringLiteral("Today"), QStringLiteral("2h")), q("Due today \u00B7 came 2h ago"));
    // The same reply goes from "Today" to "Overdue" once its date lies three days back, and loses
    // the word altogether while it is being sent.
    reply.askedBy = now - 3 * 86400;
    EXPECT_EQ(list::dueWord(reply, model), "Overdue");
    reply.status = Loop::Status::sending;
    EXPECT_FALSE(list::dueWord(reply, model));
    Loop promise = cardLoop("promise:1", Loop::Kind::promise, "Ana");
    PromiseRef p;
    p.dueDate = now + 86400;
    promise.promise = p;
    EXPECT_FALSE(list::dueWord(promise, model));
    // A follow-up gets no due word even for the date that gave the reply "Today".
    followUp.askedBy = now;
    EXPECT_FALSE(list::dueWord(followUp, model));
}

TEST(CardHeadRulesTest, TrailingPartAndRestingButtons) {
    CardContext hovered;
    hovered.hovering = true;
    Loop followUp = cardLoop("gmail:1", Loop::Kind::followUp, "Ana");
    EXPECT_EQ(list::headTrailing(followUp, hovered), list::HeadTrailing::restingButtons);
    const auto buttons = list::restingButtons(followUp, false, std::nullopt);
    // Asserts the size, because the lines below index into the list and would read past its end if
    // it were shorter.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].symbol, "clock");
    EXPECT_EQ(buttons[0].help, "Later: back in an hour (S)");
    EXPECT_EQ(buttons[1].symbol, "xmark");
    EXPECT_EQ(buttons[1].help, "Stop waiting (D)");
    // The second argument changes what the help says about the S key, and true as the third brings
    // back the plain "(S)".
    EXPECT_EQ(list::restingButtons(followUp, true, std::nullopt)[0].help, "Later: back in an hour (S picks a time)");
    EXPECT_EQ(list::restingButtons(followUp, true, true)[0].help, "Later: back in an hour (S)");

    // A review has a single resting button, the one that finishes it; there is no "Later" in
    // front, so index 0 is now the D key's button.
    const auto review = list::restingButtons(cardLoop("gh:1", Loop::Kind::review, "Bo"), false, std::nullopt);
    ASSERT_EQ(review.size(), 1u);
    EXPECT_EQ(review[0].help, "Done, with Undo (D)");

    // Hovering alone does not bring the buttons. An item being sent, a question from an agent and
    // a focused card all keep the date area under the same pointer.
    Loop sending = followUp;
    sending.status = Loop::Status::sending;
    EXPECT_EQ(list::headTrailing(sending, hovered), list::HeadTrailing::dateArea);
    EXPECT_EQ(list::headTrailing(cardLoop("agent:1", Loop::Kind::question, "Claude"), hovered),
              list::HeadTrailing::dateArea);
    CardContext focused = hovered;
    focused.isFocused = true;
    EXPECT_EQ(list::headTrailing(followUp, focused), list::HeadTrailing::dateArea);

    Loop handoff = cardLoop("handoff:1", Loop::Kind::handoff, "Claude");
    HandoffStep done, open;
    done.doneAt = Timestamp{1};
    // One of three steps has a done time, so the count is 1 of 3. The ring shows without hovering.
    handoff.steps = HandoffStepList{done, open, open};
    EXPECT_EQ(list::headTrailing(handoff, CardContext{}), list::HeadTrailing::stepsRing);
    EXPECT_EQ(list::stepsCount(handoff).done, 1);
    EXPECT_EQ(list::stepsCount(handoff).total, 3);

    // Designated initializers have to follow the order in which CardContext declares its fields,
    // and fields left out keep their defaults. A selected card shows its title, and a plain one
    // its ask.
    EXPECT_EQ(list::titleBlock({.isFocused = false, .isSelected = false, .hovering = false, .finalList = true}),
              list::TitleBlock::finalAsk);
    EXPECT_EQ(list::titleBlock({.isFocused = false, .isSelected = true}), list::TitleBlock::title);
    EXPECT_EQ(list::titleBlock({}), list::TitleBlock::ask);
}

TEST_F(CardHeadTest, AvatarOfAConnectorASelfPromiseAndAnAgent) {
    Loop self = cardLoop("promise:1", Loop::Kind::promise, "me@acme.com");
    PromiseRef p;
    p.forMe = true;
    self.promise = p;
    // The three values are the name, the symbol and the photo. A promise to oneself has an empty
    // name and a person symbol, so the user's own address is not shown.
    EXPECT_EQ(list::cardAvatar(self, model), (list::CardAvatar{QString(), QStringLiteral("person.fill"), std::nullopt}));

    Loop agent = cardLoop("agent:1", Loop::Kind::waiting, "Codex", Loop::Source::codex);
    agent.photo = Url(QStringLiteral("https://x.test/a.png"));
    EXPECT_EQ(list::cardAvatar(agent, model),
              (list::CardAvatar{QStringLiteral("Codex"), QStringLiteral("terminal"), QStringLiteral("https://x.test/a.png")}));
    EXPECT_EQ(list::headBadge(agent, {}), list::HeadBadge::none);
    EXPECT_EQ(list::headBadge(cardLoop("gmail:1", Loop::Kind::reply, "Ana"), {}), list::HeadBadge::kind);
    // Reads the preferences, changes one and writes them all back, so the others keep their
    // values. The agent's photo is still set on the item; the classic look alone makes the avatar
    // leave it out.
    Preferences prefs = coreState(model).prefs();
    prefs.classicLook = true;
    coreState(model).setPrefs(prefs);
    EXPECT_FALSE(list::cardAvatar(agent, model).photo);
}

} // namespace
} // namespace brx
