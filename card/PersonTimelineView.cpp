// The person timeline's view values.

#include "card/PersonTimelineView.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "people/PersonTimeline.h"
#include "ui/ShortDateStamp.h"

#include <QVariantMap>
#include <optional>

namespace brx {

// The signals are connected before the first refresh(), so the rows are filled when the
// constructor returns. The meetings and the shown time are watched as well as the loops, because
// the stamps and the next mark can change while the loop stays the same.
PersonTimelineView::PersonTimelineView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    auto again = [this] { refresh(); };
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::meetingsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    refresh();
}

void PersonTimelineView::refresh() {
    QVariantList rows;
    QString accessibleName;
    if (const Loop* loop = findLoop(model_, loopId_)) {
        const Calendar calendar = Calendar::current();
        // One calendar and one reading of the time serve the whole loop, so all stamps are
        // measured from the same moment. If the loop is not found, rows and label stay empty and
        // shown() turns false.
        const Timestamp now = coreState(model_).exactNow;
        for (const people::TimelineEntry& entry : people::timelineEntries(model_, *loop))
            rows << QVariantMap{{QStringLiteral("id"), entry.id},
                                {QStringLiteral("stamp"), list::shortStamp(entry.at, now, calendar)},
                                {QStringLiteral("text"), entry.text},
                                {QStringLiteral("opens"), entry.opens.has_value()},
                                {QStringLiteral("isNext"), entry.isNext}};
        if (const std::optional<QString> name = people::timelineName(*loop))
            accessibleName = QStringLiteral("With ") + *name;
    }
    // The view rebuilds its rows on every change: only a real one is told.
    if (rows == rows_ && accessibleName == accessibleName_)
        return;
    // Both fields are replaced before the signal, so a handler that reads either property gets the
    // new pair.
    rows_ = std::move(rows);
    accessibleName_ = std::move(accessibleName);
    emit changed();
}

void PersonTimelineView::open(const QString& id) {
    // The id is looked up in the rows last built, and an unknown id falls through. std::as_const
    // keeps the loop from detaching the shared list.
    for (const QVariant& row : std::as_const(rows_)) {
        const QVariantMap values = row.toMap();
        if (values.value(QStringLiteral("id")).toString() == id && values.value(QStringLiteral("opens")).toBool()) {
            // Returns straight after the call: if opening leads to a refresh(), rows_ is replaced
            // and the loop must not step on.
            people::openTimelineItem(model_, id);
            return;
        }
    }
}

} // namespace brx
