#pragma once

// The actions a list key or a small card button takes on one card, which
// keys apply to which card, carrying an action out, the buttons of a card's
// resting row, and the date words of a Linear wait's reason.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CodingAgent.h"
#include "model/records/ListKey.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx {

struct CardAction {
    enum class Kind { start, answer, edit, later, done, replyAll, putAway, moveToLinear };
    Kind kind = Kind::edit;
    // For `start`: the agent the card goes to.
    CodingAgent agent = CodingAgent::claudeCode;
    // For `answer`: the agent's one question and the label of the option.
    QString question;
    QString option;

    static CardAction of(Kind kind) { return {kind, CodingAgent::claudeCode, {}, {}}; }
    static CardAction start(CodingAgent agent) { return {Kind::start, agent, {}, {}}; }
    static CardAction answer(QString question, QString option) {
        return {Kind::answer, CodingAgent::claudeCode, std::move(question), std::move(option)};
    }
    friend bool operator==(const CardAction& a, const CardAction& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::start)
            return a.agent == b.agent;
        if (a.kind == Kind::answer)
            return a.question == b.question && a.option == b.option;
        return true;
    }
};

// A button of a card's resting row.
struct RestingRowAction {
    QString title;
    CardAction action;
    friend bool operator==(const RestingRowAction&, const RestingRowAction&) = default;
};

namespace list {

// The action `key` would take on `loop`, whatever the moment; none when it
// does not apply to the card (and always for next, previous, nextAgent,
// find and shortcuts). Later and done are refused only for a card being
// sent; edit, reply-all and put away need an open card.
std::optional<CardAction> cardAction(const AppModel& model, const ListKey& key, const Loop& loop);

// Whether the Later, Done and put-away keys act on the card, whatever the
// moment: Later a reply, follow-up or promise, Done also a review, neither
// while it is being sent; put away an open card that is no approval or
// question.
bool laterTakes(const Loop& loop);
bool doneTakes(const Loop& loop);
bool putAwayTakes(const Loop& loop);

// The card action a key press takes: none while a draft is being edited, a
// page covers the list or the user types in the list, and none for the
// reply-all, Linear, start, next-agent and find keys (the panel asks
// `cardAction` for those itself); else `cardAction`.
std::optional<CardAction> listKey(AppModel& model, const ListKey& key, const Loop& loop);

// Carries `action` out on the card `id`.
void performCardAction(AppModel& model, const CardAction& action, const QString& id);

// The buttons of the card's resting row, in order: "Later, back in an hour",
// "Stop waiting" or "Done", and the card's own dismiss title (not beside a
// follow-up's "Stop waiting"). None for a card that is not open.
std::vector<RestingRowAction> restingRowActions(const AppModel& model, const Loop& loop);

// A click on a row of the simple look's list: nothing while a draft is
// edited, a page covers the list or the user types in it; refocuses a row
// already shown; starts the day when its plan is due; then, titled by the
// row's primary simple action ("A click" without one), asks to look first at
// an open row with something to check (not in the classic look), or does
// what the main key does.
void actOnClick(AppModel& model, const Loop& loop);

// "Was due yesterday" (also for a due date today or later, or one that
// cannot be placed), "Was due " and the weekday within the last week, else
// "Was due " and the abbreviated month and day, in `locale`.
QString wasDueWords(Timestamp due, Timestamp now, const Calendar& calendar, const QLocale& locale = QLocale());

} // namespace list
} // namespace brx
