// The list keys: which characters are a key, which action a key takes on
// which card and when a key press takes it, carrying actions out, the
// resting row's buttons and the words of a Linear wait's due date.
#include "list/CardAction.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using K = ListKey::Kind;
using A = CardAction::Kind;
using Change = std::function<void(Loop&)>;

// The typed text is read as a number from 1 to 9 once no letter or sign matches, so "+3" and "03"
// both give answer 3, while "0", "10" and "-3" fall outside the range. Letters are matched by case
// and by the whole text, so "J" and "jj" are no key. The last row is a digit outside ASCII, which
// is refused; it is why the text goes through fromUtf8.
TEST(ListKeys, ComeFromTheTypedCharacters) {
    const struct {
        const char* typed;
        std::optional<ListKey> key;
    } cases[] = {
        {"j", ListKey::of(K::next)},       {"?", ListKey::of(K::shortcuts)}, {"/", ListKey::of(K::find)},
        {"x", ListKey::of(K::putAway)},    {"3", ListKey::answer(3)},        {"+3", ListKey::answer(3)},
        {"03", ListKey::answer(3)},        {"9", ListKey::answer(9)},        {"J", std::nullopt},
        {"0", std::nullopt},               {"10", std::nullopt},             {"-3", std::nullopt},
        {"", std::nullopt},                {"jj", std::nullopt},             {"+", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListKey::fromCharacters(QString::fromUtf8(c.typed)), c.key) << c.typed;
}

// Options are numbered from 1, as the answer keys are, so key 4 on a question built with four
// options must pick "option 4".
AgentQuestion question(int options, bool multi = false) {
    AgentQuestion a;
    a.question = q("Which branch?");
    for (int i = 1; i <= options; ++i)
        a.options.push_back({QStringLiteral("option %1").arg(i), std::nullopt});
    a.multiSelect = multi;
    return a;
}

// The questions are captured by value because the returned change runs after this function's
// parameter is gone. The change replaces the loop's whole agent reference, so another change to
// the agent has to come after it.
Change asks(std::vector<AgentQuestion> questions) {
    return [questions](Loop& l) {
        l.agent = AgentRef{};
        l.agent->questions = questions;
    };
}

// Gives each test its own world and model, with the model's time set from the world's clock.
// Members are built in declaration order and destroyed in reverse: the world must come first
// because the model is made from its environment, and the reference last because it is bound to
// the owned model.
class CardKeys : public ::testing::Test {
  protected:
    CardKeys() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }
    // Builds an open Gmail loop with the id "c" but does not add it to the model. The status is
    // set before the change runs, so a change may still override it. An empty change has to be
    // skipped, since calling an empty std::function throws.
    Loop card(Loop::Kind kind, const Change& change = {}, Loop::Status status = Loop::Status::open) {
        Loop l = test::loop(q("c"), kind, Loop::Source::gmail);
        l.status = status;
        if (change)
            change(l);
        return l;
    }
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

TEST_F(CardKeys, EachKeyTakesItsActionOnlyOnTheCardsItSuits) {
    const auto draft = [](Loop& l) { l.draft = q("Sure."); };
    // Sets a draft as well, so that the writing under way, and not a missing draft, is what
    // refuses the edit key.
    const auto writing = [](Loop& l) {
        l.draft = q("Sure.");
        l.promise = PromiseRef{};
        l.promise->writingSince = Timestamp{1};
    };
    // Each row pairs one key with one card, and an empty action means the key does nothing there.
    // An answer key counts options from 1 and works only on a single question with a single
    // choice: key 4 of four options answers "option 4", while key 5 gives nothing. The action
    // carries the question's text along with the option's.
    const struct {
        const char* what;
        ListKey key;
        Loop card;
        std::optional<CardAction> action;
    } cases[] = {
        {"answer 4 of four options", ListKey::answer(4), card(Loop::Kind::question, asks({question(4)})),
         CardAction::answer(q("Which branch?"), q("option 4"))},
        {"answer 5 of four options", ListKey::answer(5), card(Loop::Kind::question, asks({question(4)})), {}},
        {"two questions", ListKey::answer(1), card(Loop::Kind::question, asks({question(2), question(2)})), {}},
        {"a multi-select question", ListKey::answer(1), card(Loop::Kind::question, asks({question(2, true)})), {}},
        {"edit a reply with a draft", ListKey::of(K::edit), card(Loop::Kind::reply, draft), CardAction::of(A::edit)},
        {"edit without a draft", ListKey::of(K::edit), card(Loop::Kind::reply), {}},
        {"edit a promise being written", ListKey::of(K::edit), card(Loop::Kind::promise, writing), {}},
        {"edit a reply being sent", ListKey::of(K::edit), card(Loop::Kind::reply, draft, Loop::Status::sending), {}},
        {"later on a done reply", ListKey::of(K::later), card(Loop::Kind::reply, {}, Loop::Status::done),
         CardAction::of(A::later)},
        {"done on a done reply", ListKey::of(K::done), card(Loop::Kind::reply, {}, Loop::Status::done),
         CardAction::of(A::done)},
        {"later while sending", ListKey::of(K::later), card(Loop::Kind::reply, {}, Loop::Status::sending), {}},
        {"done while sending", ListKey::of(K::done), card(Loop::Kind::reply, {}, Loop::Status::sending), {}},
        {"later on a review", ListKey::of(K::later), card(Loop::Kind::review), {}},
        {"done on a review", ListKey::of(K::done), card(Loop::Kind::review), CardAction::of(A::done)},
        {"put away an approval", ListKey::of(K::putAway), card(Loop::Kind::approval), {}},
        {"put away a question", ListKey::of(K::putAway), card(Loop::Kind::question), {}},
        {"put away a reply", ListKey::of(K::putAway), card(Loop::Kind::reply), CardAction::of(A::putAway)},
        {"put away a done reply", ListKey::of(K::putAway), card(Loop::Kind::reply, {}, Loop::Status::done), {}},
        {"start with no agent to take it", ListKey::of(K::start), card(Loop::Kind::promise), {}},
        {"next", ListKey::of(K::next), card(Loop::Kind::reply), {}},
        {"shortcuts", ListKey::of(K::shortcuts), card(Loop::Kind::reply), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list::cardAction(model, c.key, c.card), c.action) << c.what;
}

TEST_F(CardKeys, LinearTakesAPromiseOnlyWithOneTeamOrNoneKnown) {
    // The secret and the workspaces set below carry the same key, "k", so the teams belong to the
    // key in use.
    sourcesState(model).setSecrets({{QString(Keychain::linearApiKey), q("k")}});
    const Loop promise = card(Loop::Kind::promise);
    const LinearTeam eng{q("t1"), q("Engineering"), q("ENG")};
    const LinearTeam ops{q("t2"), q("Operations"), q("OPS")};
    // With no workspace set the teams are unknown, and the key still moves the promise. One known
    // team gives the same answer; only a second one makes the choice ambiguous.
    EXPECT_EQ(list::cardAction(model, ListKey::of(K::linear), promise), CardAction::of(A::moveToLinear))
        << "teams never read";
    agentsState(model).setLinearWorkspace(KeyedLinearWorkspace{q("k"), LinearWorkspace{q("me"), {eng}}});
    EXPECT_EQ(list::cardAction(model, ListKey::of(K::linear), promise), CardAction::of(A::moveToLinear));
    // Replaces the one-team workspace. With two teams a single key press cannot say which is
    // meant, so no action comes back.
    agentsState(model).setLinearWorkspace(KeyedLinearWorkspace{q("k"), LinearWorkspace{q("me"), {eng, ops}}});
    EXPECT_FALSE(list::cardAction(model, ListKey::of(K::linear), promise)) << "two teams: the menu chooses";
    EXPECT_FALSE(list::cardAction(model, ListKey::of(K::linear), card(Loop::Kind::reply)));
}

// Claude's links are not handled here, while those of Codex and Cursor are. Two agents could
// therefore take the card, and the preference for "cursor" is what puts Cursor ahead of Codex.
TEST_F(CardKeys, StartTakesTheFirstAgentOffered) {
    agentsState(model).claudeLinkHandler = false;
    agentsState(model).codexLinkHandler = true;
    agentsState(model).cursorLinkHandler = true;
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = q("cursor"); });
    EXPECT_EQ(list::cardAction(model, ListKey::of(K::start),
                               card(Loop::Kind::promise, [](Loop& l) { l.title = q("Fix the login bug"); })),
              CardAction::start(CodingAgent::cursor));
}

// listKey decides whether a press is taken at all, on top of what cardAction allows for the card.
// The draft matters: without it the edit key would be refused whatever the editing state is.
TEST_F(CardKeys, APressTakesOnlyTheCardKeysAndNoneWhileADraftIsEdited) {
    const Loop reply = card(Loop::Kind::reply, [](Loop& l) { l.draft = q("Sure."); });
    for (const K kind : {K::replyAll, K::linear, K::start, K::nextAgent, K::find})
        EXPECT_FALSE(list::listKey(model, ListKey::of(kind), reply)) << enumText(kind).toStdString();
    // The same card takes Done, so the refusals above come from the keys and not from the card.
    EXPECT_EQ(list::listKey(model, ListKey::of(K::done), reply), CardAction::of(A::done));
    // The draft being edited belongs to another card than "c", so an open editor anywhere stops
    // the keys, not just one on the card in question.
    coreState(model).setEditingLoopID(q("other"));
    for (const K kind : {K::edit, K::later, K::done, K::putAway})
        EXPECT_FALSE(list::listKey(model, ListKey::of(kind), reply)) << enumText(kind).toStdString();
    // Cleared first, so that typing in the list is the only thing left that can refuse the key.
    coreState(model).setEditingLoopID(std::nullopt);
    listState(model).setTypingInList(true);
    EXPECT_FALSE(list::listKey(model, ListKey::of(K::done), reply));
}

TEST_F(CardKeys, TheRestingRowOffersLaterDoneAndTheCardsOwnDismiss) {
    // Joins the titles with a bar so that one comparison checks the wording, the number and the
    // order of the buttons. An empty string stands for a row without buttons.
    const auto titles = [&](const Loop& l) {
        QStringList out;
        for (const RestingRowAction& a : list::restingRowActions(model, l))
            out << a.title;
        return out.join(u'|');
    };
    EXPECT_EQ(titles(card(Loop::Kind::reply, {}, Loop::Status::done)), u"");
    // A follow-up has no Done; its own dismissal, "Stop waiting", takes that place. A reply has
    // both Done and "Not for me".
    EXPECT_EQ(titles(card(Loop::Kind::followUp)), u"Later, back in an hour|Stop waiting");
    EXPECT_EQ(titles(card(Loop::Kind::reply)), u"Later, back in an hour|Done|Not for me");
    EXPECT_EQ(titles(card(Loop::Kind::approval)), u"");
}

TEST_F(CardKeys, CarryingOutEditLaterAndDone) {
    // Actions are carried out by loop id, so the card has to be in the model before any of them
    // can find it.
    addLoop(model, card(Loop::Kind::reply, [](Loop& l) { l.draft = q("Sure."); }));
    list::performCardAction(model, CardAction::of(A::edit), q("c"));
    EXPECT_EQ(coreState(model).editingLoopID(), q("c"));
    // Ends the edit the first action opened, so the next two run with no draft open.
    coreState(model).setEditingLoopID(std::nullopt);
    list::performCardAction(model, CardAction::of(A::later), q("c"));
    // Later means one hour, 3600 seconds from the model's own time and not from the system clock,
    // which is why an exact comparison holds.
    EXPECT_EQ(findLoop(model, q("c"))->snoozedUntil, coreState(model).exactNow + 3600);
    // The card is snoozed by now, and Done still applies to it.
    list::performCardAction(model, CardAction::of(A::done), q("c"));
    EXPECT_EQ(findLoop(model, q("c"))->status, Loop::Status::done);
    // A card that is gone takes nothing.
    list::performCardAction(model, CardAction::of(A::replyAll), q("gone"));
}

TEST(WasDueWords, YesterdayTheWeekdayOrTheDate) {
    test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    // UTC has no clock changes, so steps of 86400 seconds below land on 15:00 of the intended day.
    const Calendar utc{QTimeZone::utc()};
    const Timestamp now = Timestamp::fromUnixSeconds(double(
        QDateTime(QDate(2026, 12, 18), QTime(15, 0), QTimeZone::utc()).toSecsSinceEpoch())); // a Friday
    // A negative count gives a time ahead of now: daysBefore(-2) is two days later.
    const auto daysBefore = [&](int days) { return now + (-86400.0 * days); };
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(list::wasDueWords(daysBefore(1), now, utc, locale), u"Was due yesterday");
    // A due time of today or even later still reads "yesterday", so the words never name a day
    // that has not passed.
    EXPECT_EQ(list::wasDueWords(now, now, utc, locale), u"Was due yesterday");
    EXPECT_EQ(list::wasDueWords(daysBefore(-2), now, utc, locale), u"Was due yesterday");
    // Three days before Friday the 18th is Tuesday the 15th, near enough for the weekday alone.
    // Ten days before is the 8th, where a weekday would be ambiguous and the date is given
    // instead.
    EXPECT_EQ(list::wasDueWords(daysBefore(3), now, utc, locale), u"Was due Tuesday");
    EXPECT_EQ(list::wasDueWords(daysBefore(10), now, utc, locale), u"Was due Dec 8");
}

} // namespace
} // namespace brx
