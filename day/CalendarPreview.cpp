/*
 * Holds what a view shows of one card's hold or move preview, and turns presses of its buttons
 * into calls on the model. A change signal from the day or core state runs refresh, which reads
 * the model again, rebuilds the rows if the preview or offer names this card, and emits changed
 * when the result differs. A press never edits the rows: it starts a hold task, clears the hold
 * preview or calls the panel touch handler, and what comes of it returns through the same signals.
 */
#include "day/CalendarPreview.h"

#include "day/HoldTime.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/CardWork.h"

#include <QPointer>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <tuple>

namespace brx {

CalendarPreviewView::CalendarPreviewView(AppModel& model, Kind kind, QString loopId, QObject* parent)
    : QObject(parent), model_(model), kind_(kind), loopId_(std::move(loopId)) {
    auto again = [this] { refresh(); };
    // Only the signal of its own kind is connected, which suffices because the kind is fixed at
    // construction.
    if (kind_ == Hold)
        connect(&dayState(model_), &DayState::holdPreviewChanged, this, again);
    else
        connect(&dayState(model_), &DayState::moveOfferChanged, this, again);
    // The card's title and estimate, and the day words of the times.
    connect(&coreState(model_), &CoreState::loopsChanged, this, again);
    connect(&coreState(model_), &CoreState::shownNowChanged, this, again);
    refresh();
}

void CalendarPreviewView::setLoopId(const QString& id) {
    // The same id must not reach refresh: that would drop the last rows a view may still be fading
    // out.
    if (id == loopId_)
        return;
    loopId_ = id;
    refresh(/*forgetLast=*/true);
}

void CalendarPreviewView::refresh(bool forgetLast) {
    // Copied before the rows are cleared, so forgetting them counts as a change even when nothing
    // was shown before or after.
    const auto seen = std::make_tuple(shown_, rows_);
    if (forgetLast)
        rows_ = {};
    const Timestamp now = coreState(model_).exactNow;
    const Calendar calendar = Calendar::current();
    // Once the preview is not the card's, its last rows stay (unshown).
    shown_ = false;
    if (kind_ == Hold) {
        const std::optional<HoldPreview>& preview = dayState(model_).holdPreview();
        // Naming the card is not enough: it must also still be found in the model, since
        // previewRows needs the loop itself. Otherwise the preview counts as not shown.
        const Loop* card = preview && preview->loopID == loopId_ ? findLoop(model_, loopId_) : nullptr;
        if (card) {
            shown_ = true;
            rows_ = day::previewRows(*card, preview->state, now, calendar);
        }
    } else if (const std::optional<MoveOffer>& offer = dayState(model_).moveOffer();
               offer && offer->loopID == loopId_) {
        shown_ = true;
        rows_ = day::moveRows(*offer, now, calendar);
    }
    // Many signals leave the texts as they were, so an equal result stays silent.
    if (seen != std::make_tuple(shown_, rows_))
        emit changed();
}

// The action goes out as the number that QML later hands back to press(int).
QVariantList CalendarPreviewView::buttons() const {
    QVariantList out;
    for (const day::PreviewButton& button : rows_.buttons)
        out.append(QVariantMap{{QStringLiteral("title"), button.title},
                               {QStringLiteral("tooltip"), button.tooltip},
                               {QStringLiteral("soft"), button.soft},
                               {QStringLiteral("sea"), button.sea},
                               {QStringLiteral("action"), int(button.action)}});
    return out;
}

QString CalendarPreviewView::spoken() const {
    QStringList parts;
    // Empty parts are skipped, so "Tomorrow" with no detail and the message "Busy" reads
    // "Tomorrow. Busy".
    for (const QString& part : {rows_.when, rows_.detail, rows_.message})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(". "));
}

void CalendarPreviewView::press(int action) {
    // Any int can come from QML, so it is checked before the cast. This relies on hold being the
    // first action and cancelMove the last.
    if (action < int(day::PreviewAction::hold) || action > int(day::PreviewAction::cancelMove))
        return;
    press(day::PreviewAction(action));
}

void CalendarPreviewView::press(day::PreviewAction action) {
    using A = day::PreviewAction;
    const ModelPointer model(&model_);
    const std::optional<HoldPreview>& preview = dayState(model_).holdPreview();
    // The hold actions do nothing once the model's preview names another card or is gone. The move
    // actions skip this test, as they concern the move offer.
    const bool ours = preview && preview->loopID == loopId_;
    const auto touch = [this](PanelTouch::Case which) {
        if (const auto& handle = appWiring().handlePanelTouch)
            handle(model_, PanelTouch(which), loopId_);
    };
    switch (action) {
    case A::hold: {
        if (!ours)
            return;
        QCoro::Task<> task = day::confirmHold(model);
        Q_UNUSED(task); // runs on; the preview shows how it goes
        return;
    }
    case A::anotherTime: {
        // Only after the end of the time shown, so presses walk forward.
        if (!ours || preview->state.kind != HoldPreview::State::Kind::slot || !preview->state.interval)
            return;
        // With 10:00 to 11:00 shown, 11:00 is passed on. The checks above make sure that preview
        // and interval hold values here.
        QCoro::Task<> task = day::previewHold(model, loopId_, preview->state.interval->end());
        Q_UNUSED(task);
        return;
    }
    case A::tryAgain: {
        if (!ours)
            return;
        // No time is passed, so unlike another time this search does not start from the slot
        // shown.
        QCoro::Task<> task = day::previewHold(model, loopId_, std::nullopt);
        Q_UNUSED(task);
        return;
    }
    case A::cancelHold:
        if (ours) dayState(model_).setHoldPreview(std::nullopt);
        return;
    case A::move: touch(PanelTouch::Case::confirmMove); return;
    case A::cancelMove: touch(PanelTouch::Case::cancelMove); return;
    }
}

} // namespace brx
