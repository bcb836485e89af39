// The small readings of a card that the panel's buttons share.
#include "list/CardActionHelpers.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>

namespace brx {
namespace {

using test::q;
using S = SimpleAction::Case;

// Builds a card with the id "c" and runs change last, so a change can override anything set before
// it, the id included. Without one the card stays as test::loop made it.
Loop card(Loop::Kind kind, const std::function<void(Loop&)>& change = {}) {
    Loop l = test::loop(q("c"), kind);
    if (change)
        change(l);
    return l;
}

// Reduces each action to its case and keeps the order, so the tables can list plain cases and a
// different order of buttons fails too.
std::vector<S> cases(const std::vector<SimpleAction>& actions) {
    std::vector<S> out;
    for (const SimpleAction& a : actions)
        out.push_back(a.which());
    return out;
}

TEST(CardActionHelpers, ClosingActionsByKind) {
    // The id is all that sets this promise apart from the plain one in the table, and it turns
    // notMine into dismiss.
    const auto quiet = [](Loop& l) { l.id = q("quiet:1"); };
    // An empty draft is enough: its presence alone changes a hand-off's action from remove to
    // done.
    const auto withDraft = [](Loop& l) { l.agentDraft = AgentDraft{}; };
    const auto reviewAsk = [](Loop& l) {
        // The agent part is filled in first, because the next line writes through it. Of the two
        // question cards, the one with this tool gets notNow and the other gets no closing action.
        l.agent = AgentRef{};
        l.agent->tool = q("request_review");
    };
    const struct {
        const char* what;
        Loop card;
        std::vector<S> actions;
    } rows[] = {
        {"reply", card(Loop::Kind::reply), {S::done, S::notForMe}},
        {"follow-up", card(Loop::Kind::followUp), {S::stopWaiting}},
        {"a quiet promise", card(Loop::Kind::promise, quiet), {S::done, S::dismiss}},
        {"a promise", card(Loop::Kind::promise), {S::done, S::notMine}},
        {"a hand-off with an agent draft", card(Loop::Kind::handoff, withDraft), {S::done}},
        {"a hand-off", card(Loop::Kind::handoff), {S::remove}},
        {"a review ask", card(Loop::Kind::question, reviewAsk), {S::notNow}},
        {"a question", card(Loop::Kind::question), {}},
        {"an approval", card(Loop::Kind::approval), {}},
        {"a recap", card(Loop::Kind::recap), {S::done, S::skip}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(cases(list::closingActions(r.card)), r.actions) << r.what;
}

TEST(CardActionHelpers, StepTouchesOnlyOnAnOpenCardAndTheOneQuestion) {
    HandoffStep step;
    step.title = q("Copy the key");
    step.copy = q("key");
    // The same step twice, so the two expected touches can differ only in their index, counted
    // from 0.
    const auto steps = [&](Loop& l) { l.steps = HandoffStepList{step, step}; };
    EXPECT_EQ(list::handOffStepTouches(card(Loop::Kind::handoff, steps)),
              (std::vector<PanelTouch>{PanelTouch::copyStep(0), PanelTouch::copyStep(1)}));
    for (const Loop::Status status : {Loop::Status::sending, Loop::Status::done})
        EXPECT_TRUE(list::handOffStepTouches(card(Loop::Kind::handoff, [&](Loop& l) {
                        // The steps are put on before the status, so the card does have something
                        // to copy and the empty result comes from its status.
                        steps(l);
                        l.status = status;
                    })).empty());

    AgentQuestion one;
    one.question = q("Which?");
    one.options = {{q("a"), std::nullopt}, {q("b"), std::nullopt}};
    // A copy that differs from the first question only in allowing several choices, so that flag
    // alone explains the different result.
    AgentQuestion multi = one;
    multi.multiSelect = true;
    const auto asks = [](std::vector<AgentQuestion> qs) {
        // Captures the list by value, because the parameter is gone by the time card() calls the
        // returned function.
        return [qs](Loop& l) {
            l.agent = AgentRef{};
            l.agent->questions = qs;
        };
    };
    // A question comes back only when the card is of kind question, holds exactly one, and that
    // one takes a single choice. Each of the three lines below breaks one of these conditions.
    EXPECT_EQ(list::singleAgentQuestion(card(Loop::Kind::question, asks({one}))), one);
    EXPECT_FALSE(list::singleAgentQuestion(card(Loop::Kind::question, asks({one, one}))));
    EXPECT_FALSE(list::singleAgentQuestion(card(Loop::Kind::question, asks({multi}))));
    EXPECT_FALSE(list::singleAgentQuestion(card(Loop::Kind::reply, asks({one}))));
}

// ICU writes a narrow no-break space before AM and PM.
TEST(CardActionHelpers, DayAndTimeWords) {
    // Zone and locale are passed in explicitly, so the result does not hang on the settings of the
    // machine.
    const Calendar utc{QTimeZone::utc()};
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto at = [](int y, int m, int d, int h, int min) {
        return Timestamp::fromUnixSeconds(
            double(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()).toSecsSinceEpoch()));
    };
    const Timestamp now = at(2026, 12, 18, 12, 0); // a Friday
    EXPECT_EQ(list::dayAndTimeWords(at(2026, 12, 18, 15, 5), now, utc, us), u"Today, 3:05\u202FPM");
    EXPECT_EQ(list::dayAndTimeWords(at(2026, 12, 17, 9, 30), now, utc, us), u"Yesterday, 9:30\u202FAM");
    // Three days back is still named by its weekday. Nine days back becomes a date, and a date in
    // another year also shows the year.
    EXPECT_EQ(list::dayAndTimeWords(at(2026, 12, 15, 9, 30), now, utc, us), u"Tuesday, 9:30\u202FAM");
    EXPECT_EQ(list::dayAndTimeWords(at(2026, 12, 9, 9, 30), now, utc, us), u"Dec 9, 9:30\u202FAM");
    EXPECT_EQ(list::dayAndTimeWords(at(2025, 12, 9, 9, 30), now, utc, us), u"Dec 9, 2025, 9:30\u202FAM");
}

TEST(CardActionHelpers, LookFirstLine) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // "Friday" and "friday" count as one, and the first spelling is kept. The note about 12 people
    // is left out because there are words to check.
    EXPECT_EQ(list::lookFirstLine({q("Friday"), q("friday"), q("400")}, {q("It goes to 12 people")}, std::nullopt, us),
              q("Double-check Friday and 400"));
    EXPECT_EQ(list::lookFirstLine({q("Friday")}, {}, q("Goes to Ann and Bo"), us),
              q("Double-check Friday · Goes to Ann and Bo"));
    // With nothing to double-check the note takes the line alone. The extra text follows words to
    // check, as above, but not a note, and it stands by itself only when both lists are empty.
    EXPECT_EQ(list::lookFirstLine({}, {q("It goes to 12 people")}, q("extra"), us), q("It goes to 12 people"));
    EXPECT_EQ(list::lookFirstLine({}, {}, q("extra"), us), q("extra"));
    // Nothing to say gives no value at all, which is not the same as an empty string.
    EXPECT_EQ(list::lookFirstLine({}, {}, std::nullopt, us), std::nullopt);
}

TEST(CardActionHelpers, KeyLettersFollowTheListKeys) {
    const auto status = [](Loop::Status s) { return [s](Loop& l) { l.status = s; }; };
    const struct {
        const char* what;
        PanelButton button;
        Loop card;
        // No value means the button shows no key. The same button can have a letter on one card
        // and none on another: done is D on a reply, but has none while that reply is being sent.
        std::optional<QString> letter;
    } rows[] = {
        {"later on a reply", PanelButton(PanelButton::Case::later), card(Loop::Kind::reply), q("S")},
        {"later on a wait", PanelButton(PanelButton::Case::later), card(Loop::Kind::waiting), std::nullopt},
        {"done on a reply", PanelButton::act(S::done), card(Loop::Kind::reply), q("D")},
        {"done while sending", PanelButton::act(S::done), card(Loop::Kind::reply, status(Loop::Status::sending)),
         std::nullopt},
        {"dismiss on an approval", PanelButton::act(S::dismiss), card(Loop::Kind::approval), std::nullopt},
        {"not for me on a reply", PanelButton::act(S::notForMe), card(Loop::Kind::reply), q("X")},
        {"remove on a done hand-off", PanelButton::act(S::remove), card(Loop::Kind::handoff, status(Loop::Status::done)),
         std::nullopt},
        {"hold", PanelButton(PanelButton::Case::hold), card(Loop::Kind::reply), std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(list::keyLetter(r.button, r.card), r.letter) << r.what;
}

} // namespace
} // namespace brx
