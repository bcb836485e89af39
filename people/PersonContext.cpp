/*
 * Turns a loop's person into finished lines of text and keeps the last set for QML to read.
 * personContextLines takes a fresh ledger at each call, words the chosen items and returns plain
 * strings, so the result holds no pointer into the model. PersonContextModel keeps only the loop's
 * id and looks the loop up again whenever it needs it, since the loop may be gone by then. Its
 * getters read the stored lines, and `changed` goes out only when a refresh finds them different.
 */
#include "people/PersonContext.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "people/ItemContext.h"
#include "people/DayTimeWords.h"
#include "people/OpenPerson.h"
#include "people/PersonLedger.h"
#include "people/PersonTimeline.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx::people {

QString contextSymbol(Loop::Kind kind) {
    switch (kind) {
    case Loop::Kind::followUp:
        return QStringLiteral("hourglass");
    case Loop::Kind::reminder:
        return QStringLiteral("bubble.left");
    case Loop::Kind::promise:
        return QStringLiteral("checkmark.circle");
    default:
        return QStringLiteral("arrowshape.turn.up.left");
    }
}

// Returns pointers into the ledger's own vectors, so the ledger must outlive them unchanged. With
// a limit of 4, three owed items of which one is excluded and three promises give two owed and two
// promised. Set-aside loops are not looked at.
std::vector<const Loop*> otherOpenItems(const PersonLedger& ledger, const QString& excluding, qsizetype limit) {
    std::vector<const Loop*> others;
    for (const std::vector<Loop>* list : {&ledger.owe, &ledger.promised, &ledger.waitingOn, &ledger.toRaise})
        for (const Loop& item : *list) {
            if (qsizetype(others.size()) == limit) return others;
            if (item.id != excluding) others.push_back(&item);
        }
    return others;
}

PersonContextLines personContextLines(const AppModel& model, const Loop& loop, const Calendar& calendar) {
    const std::optional<Person> person = loop.person();
    if (!person) return {};
    // Held in a local because the pointers from otherOpenItems lead into it; their words are
    // copied out before it goes.
    const PersonLedger with = ledger(model, *person);
    PersonContextLines out;
    out.firstName = person->firstName();
    if (with.nextMeeting)
        out.meeting =
            ContextLine{QStringLiteral("calendar"),
                        with.nextMeeting->title + QStringLiteral(", ") +
                            dayTimeWords(with.nextMeeting->start, coreState(model).exactNow, calendar),
                        {}};
    for (const Loop* other : otherOpenItems(with, loop.id, kContextItems))
        out.items.push_back({contextSymbol(other->kind), personContextLine(*other, out.firstName), other->id});
    if (const std::optional<Relationship> relationship = list::relationshipWith(model, *person)) {
        if (const std::optional<QString> yours = relationship->yourReplyPhrase()) out.phrases.append(*yours);
        if (const std::optional<QString> theirs = relationship->theirReplyPhrase()) out.phrases.append(*theirs);
    }
    return out;
}

PersonContextModel::PersonContextModel(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    auto again = [this] { refresh(); };
    list::onContextChange(model_, this, again);
    // With `this` as the context, Qt drops the connection when the object is destroyed, so the
    // lambda cannot run on a dead one.
    connect(&listState(model_), &ListState::relationshipsChanged, this, again);
    refresh();
}

void PersonContextModel::refresh() {
    const Loop* loop = findLoop(model_, loopId_);
    PersonContextLines lines = loop ? personContextLines(model_, *loop, Calendar::current()) : PersonContextLines{};
    // A name alone shows nothing; clearing it too keeps a new name from sending `changed` while
    // the block stays hidden.
    if (!lines.shown()) lines = {};
    // PersonContextLines has no comparison of its own, so a field added there must be compared
    // here too, or a change in it alone would not reach the view.
    if (lines.firstName == lines_.firstName && lines.meeting == lines_.meeting && lines.items == lines_.items &&
        lines.phrases == lines_.phrases)
        return;
    lines_ = std::move(lines);
    emit changed();
}

QString PersonContextModel::title() const { return QStringLiteral("With ") + lines_.firstName; }

QVariantList PersonContextModel::lines() const {
    QVariantList out;
    auto add = [&](const ContextLine& line) {
        out << QVariantMap{{QStringLiteral("symbol"), line.symbol},
                           {QStringLiteral("text"), line.text},
                           {QStringLiteral("opens"), line.opens}};
    };
    if (lines_.meeting) add(*lines_.meeting);
    for (const ContextLine& line : lines_.items)
        add(line);
    for (const QString& phrase : lines_.phrases)
        add({QStringLiteral("clock"), phrase, {}});
    return out;
}

QString PersonContextModel::everythingText() const { return QStringLiteral("Everything with ") + lines_.firstName; }

QString PersonContextModel::everythingHelp() const {
    return QStringLiteral("See everything between you and ") + lines_.firstName;
}

void PersonContextModel::open(const QString& id) {
    // Only ids now listed as items are opened. The loop ends with the call, as a refresh could
    // replace lines_.items.
    for (const ContextLine& line : lines_.items)
        if (line.opens == id) {
            openTimelineItem(model_, id);
            return;
        }
}

void PersonContextModel::openEverything() {
    const Loop* loop = findLoop(model_, loopId_);
    if (!loop) return;
    if (const std::optional<Person> person = loop->person()) openPerson(model_, *person);
}

} // namespace brx::people
