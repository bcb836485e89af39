/*
 * Builds an item's row as plain values for the view. simpleRowContent reads the model and the
 * loop, lets simpleLineText join the name and the ask, and derives the spoken label, the help text
 * and the face along the way; simpleRowMap then turns the finished row into the map QML reads.
 * Nothing is kept here between calls, so a change in the model shows only once a row is built
 * again.
 */
#include "panel/SimpleRow.h"

#include "list/PromiseWork.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/FirstName.h"
#include "model/records/Person.h"
#include "triage/DueChip.h"
#include "triage/WatchedWaits.h"
#include <optional>

namespace brx::list {

namespace {

const QString kDot = QStringLiteral(" · ");

} // namespace

// The joint appears only between two filled parts: "Ana" and "the budget" give the rest " · the
// budget" and the plain line "Ana · the budget". Without a name both are the bare ask; without an
// ask the rest stays empty.
SimpleLineText simpleLineText(const QString& name, const QString& ask) {
    SimpleLineText t{name, ask, {}, {}};
    if (name.isEmpty()) {
        t.plain = ask;
        t.rest = ask;
        return t;
    }
    if (ask.isEmpty()) {
        t.plain = name;
        return t;
    }
    t.rest = kDot + ask;
    t.plain = name + t.rest;
    return t;
}

SimpleRowContent simpleRowContent(const AppModel& model, const Loop& loop, const QString& name, bool selected,
                                  bool chosen, bool muted) {
    SimpleRowContent row;
    row.id = loop.id;
    row.selected = selected;
    row.chosen = chosen;
    row.muted = muted;
    // An unset choice counts as off. With the previous view on, work and watching stay empty, so
    // the label ends with the due words and no help is made.
    const bool previousView = coreState(model).prefs().previousItemViewChoice.value_or(false);
    if (!previousView) {
        if (const std::optional<PromiseWorkLine> work = promiseWork(model, loop))
            row.work = rowWorkLook(work->text, work->work);
        row.watching = triage::watchingLine(model, loop).value_or(QString());
    }
    const QString first = firstName(loop.counterpart);
    const QString ask = shortenAsk(askText(loop), loop.counterpart);
    row.line = simpleLineText(name, ask);
    row.when = triage::dueChip(model, loop);
    row.label = loop.counterpartLabel() + QStringLiteral(", ") + ask + QStringLiteral(", ") + row.when;
    // Read out at most one of the two, the work first. A watched row with work still keeps its
    // watching line and help.
    if (row.work)
        row.label += QStringLiteral(", ") + row.work->text;
    else if (!row.watching.isEmpty())
        row.label += QStringLiteral(", ") + row.watching;
    if (!row.watching.isEmpty())
        row.watchingHelp = QStringLiteral("Brenvix watches for ") +
                           (first.isEmpty() ? QStringLiteral("an answer") : first) +
                           QStringLiteral(". If it hasn't come by then,\nit's back on your list, ready to nudge.");
    // Leaving here keeps the photo empty for a connector, even when the loop carries one.
    if (loop.connector) {
        row.faceName = loop.connector->name;
        row.faceSymbol = loop.connector->symbol;
        return row;
    }
    if (loop.photo && loop.photo->text.startsWith(QLatin1String("https://")))
        row.facePhoto = loop.photo->text;
    // A promise made for the user shows the user's own first name; otherwise the stored name
    // counts, then the raw counterpart.
    if (loop.promiseForMe())
        row.faceName = coreState(model).prefs().firstName;
    else
        row.faceName = Person::displayName(loop, *namesByAddressTable(model)).value_or(loop.counterpart);
    if (!muted)
        row.badge = loop.isFromCodingAgent() ? QStringLiteral("terminal") : loop.sourceSymbol();
    return row;
}

// A row without work carries the empty look, so every row has the same keys.
QVariantMap simpleRowMap(const SimpleRowContent& row) {
    // The work key is filled either way, so hasWork is what tells a real look from the empty one.
    return {{QStringLiteral("id"), row.id},
            {QStringLiteral("name"), row.line.name},
            {QStringLiteral("rest"), row.line.rest},
            {QStringLiteral("when"), row.when},
            {QStringLiteral("label"), row.label},
            {QStringLiteral("hasWork"), bool(row.work)},
            {QStringLiteral("work"), rowWorkMap(row.work ? *row.work : RowWorkLook{})},
            {QStringLiteral("watching"), row.watching},
            {QStringLiteral("watchingHelp"), row.watchingHelp},
            {QStringLiteral("faceName"), row.faceName},
            {QStringLiteral("faceSymbol"), row.faceSymbol},
            {QStringLiteral("facePhoto"), row.facePhoto},
            {QStringLiteral("badge"), row.badge},
            {QStringLiteral("muted"), row.muted}};
}

} // namespace brx::list
