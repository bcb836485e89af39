/*
 * Turns a finished meeting's cards into rows and menu entries, and the user's choices on them into
 * model actions. Both views work alike: show builds the display values afresh, compares them with
 * those held, and emits changed only on a difference. The actions act on what was last shown and
 * pass the card's id on to the list and sending code. They do not touch the held rows or card
 * themselves, so the owner calls show again to bring the view up to date.
 */
#include "windows/pages/NotebookToDo.h"

#include "foundation/Timestamp.h"
#include "list/ReplyRow.h"
#include "meetings/RecapRecipients.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/FirstName.h"
#include "sending/LaterChoices.h"
#include "sending/PutOff.h"
#include "triage/Answers.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// The usage report's code of a dismissal the user chose (not for me).
constexpr qint64 kChosenDismissal = 0;

// Both the promise and its due text can be missing; either case gives an empty string.
QString dueText(const Loop& loop) {
    if (loop.promise && loop.promise->due)
        return *loop.promise->due;
    return {};
}

} // namespace

std::vector<ToDoRowText> toDoRows(const std::vector<Loop>& mine, const std::vector<Loop>& theirs) {
    std::vector<ToDoRowText> rows;
    rows.reserve(mine.size() + theirs.size());
    for (const Loop& loop : mine)
        rows.push_back({loop.id, QStringLiteral("You"), loop.title, dueText(loop)});
    for (const Loop& loop : theirs) {
        // The address is handed over as well, empty when the card has none. If no first name comes
        // back, the counterpart's text is used whole.
        QString who = firstName(loop.counterpart, loop.counterpartEmail.value_or(QString()));
        if (who.isEmpty())
            who = loop.counterpart;
        rows.push_back({loop.id, who, loop.title, dueText(loop)});
    }
    return rows;
}

QString recapFollowUpLabel(const Loop& recap) {
    // Any emailSent value other than true counts as still to send. A card with no recap or no
    // recipients falls through to its title.
    if (recap.recap && !recap.recap->to.empty() && recap.recap->emailSent != true)
        return QStringLiteral("Follow-up to ") + meetings::recapRecipientNames(recap.recap->to);
    return recap.title;
}

std::vector<RecapMoreItem> recapMoreItems(const AppModel& model, const Loop& recap) {
    // One entry of each case. RecapActionsView relies on there being a single later entry, because
    // putOff takes an index into the flat list that later() builds.
    return {RecapMoreItem{RecapMoreItem::Case::later, sending::snoozeOptions(model, recap), {}},
            RecapMoreItem{RecapMoreItem::Case::putAway, {}, list::dismissTitle(recap)}};
}

QString laterReturnWords(Timestamp until, Timestamp now, const Calendar& calendar) {
    QString words = whenWords(until, now, calendar);
    // Indexing the first letter of an empty string is out of range, so empty words are returned as
    // they are.
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

// ---- The "To do" section

NotebookToDoView::NotebookToDoView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

void NotebookToDoView::show(const std::vector<Loop>& mine, const std::vector<Loop>& theirs) {
    std::vector<ToDoRowText> rows = toDoRows(mine, theirs);
    // Rows are compared by their texts, so a card change that does not show in a row causes no
    // redraw.
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    emit changed();
}

QVariantList NotebookToDoView::rows() const {
    QVariantList list;
    for (const ToDoRowText& row : rows_)
        list.append(QVariantMap{{QStringLiteral("id"), row.id},
                                {QStringLiteral("who"), row.who},
                                {QStringLiteral("what"), row.what},
                                {QStringLiteral("due"), row.due}});
    return list;
}

void NotebookToDoView::done(const QString& id) {
    for (const ToDoRowText& row : rows_)
        if (row.id == id) {
            // Reached only for an id among the rows shown, so a late click on a row already gone
            // does nothing. Returning at once also means rows_ is not walked further after the
            // model has acted.
            list::markDone(model_, id);
            return;
        }
}

// ---- The recap card's actions

RecapActionsView::RecapActionsView(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

void RecapActionsView::show(const std::optional<Loop>& recap) {
    std::vector<RecapMoreItem> items = recap ? recapMoreItems(model_, *recap) : std::vector<RecapMoreItem>{};
    // The items are compared too, since the put-off choices come from the model and can differ
    // while the card stays the same.
    if (recap == recap_ && items == items_)
        return;
    recap_ = recap;
    items_ = std::move(items);
    // A card put away keeps its words on the pill while the pill fades.
    if (recap_)
        followUpWord_ = recapFollowUpLabel(*recap_);
    emit changed();
}

QVariantList RecapActionsView::later() const {
    QVariantList list;
    // The time and calendar are read once, so all the choices are worded against the same moment.
    const Timestamp now = coreState(model_).exactNow;
    const Calendar calendar = Calendar::current();
    for (const RecapMoreItem& item : items_)
        if (item.which == RecapMoreItem::Case::later)
            for (const SnoozeOption& option : item.later)
                list.append(QVariantMap{{QStringLiteral("title"), option.title},
                                        {QStringLiteral("when"), laterReturnWords(option.until, now, calendar)}});
    return list;
}

QString RecapActionsView::putAwayWord() const {
    for (const RecapMoreItem& item : items_)
        if (item.which == RecapMoreItem::Case::putAway)
            return item.putAway;
    return {};
}

void RecapActionsView::openRecap() {
    if (recap_) showItemFromSimpleLook(model_, recap_->id);
}

void RecapActionsView::putOff(int index) {
    if (!recap_ || index < 0)
        return;
    // The index is the place in later()'s list: index 1 puts the card off until the second
    // choice's time. An index past the end matches no entry and is ignored, as are a negative one
    // and a call with no card.
    for (const RecapMoreItem& item : items_)
        if (item.which == RecapMoreItem::Case::later && std::size_t(index) < item.later.size()) {
            sending::snoozeLoop(model_, recap_->id, item.later[std::size_t(index)].until);
            return;
        }
}

void RecapActionsView::putAway() {
    if (recap_)
        list::dismissLoop(model_, recap_->id, kChosenDismissal);
}

} // namespace brx::windows
