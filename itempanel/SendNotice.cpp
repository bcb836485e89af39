/*
 * Works out the one notice to show from a reason and a clash set from outside, the item's loop and
 * the look-first deadline. Every change runs refresh, which builds a complete Shown value and
 * signals only when it differs from the last. While the second-press window is open, refresh also
 * asks the clock for a later call to itself, so the text keeps up with the time left and falls
 * back once the window has passed.
 */
#include "itempanel/SendNotice.h"

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "list/ReplyRow.h"
#include "model/CoreState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "ui/CapsuleLook.h"
#include "ui/Paper.h"

#include <QPointer>
#include <cmath>
#include <optional>
#include <utility>

namespace brx {

namespace list {

QString clashTooltip(const InviteClash& clash) {
    QString tip = QStringLiteral("Already on your calendar at that time");
    if (!clash.title)
        tip += QStringLiteral(", on a calendar Brenvix can't name");
    return tip + QStringLiteral(".\nAccepting doesn't move anything.");
}

QString lookFirstAccessibleLabel(const QString& reason) {
    return QStringLiteral("Look first: ") + reason;
}

} // namespace list

namespace {
// How long after the window's end the plain reason is read back.
constexpr double kPastEnd = 0.001;
} // namespace

SendNoticeView::SendNoticeView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    AppModel& model = body_.model();
    connect(&body_, &windows::ItemBody::changed, this, &SendNoticeView::refresh);
    // The pulse is passed straight on and leaves the shown notice as it is.
    connect(&body_, &windows::ItemBody::lookPulsed, this, &SendNoticeView::pulsed);
    connect(&coreState(model), &CoreState::loopsChanged, this, &SendNoticeView::refresh);
    connect(&coreState(model), &CoreState::lookFirstPressedChanged, this, &SendNoticeView::refresh);
    refresh();
}

void SendNoticeView::setReason(std::optional<QString> reason) {
    if (reason_ == reason)
        return;
    reason_ = std::move(reason);
    refresh();
}

void SendNoticeView::setClash(std::optional<InviteClash> clash) {
    if (clash_ == clash)
        return;
    clash_ = std::move(clash);
    refresh();
}

QString SendNoticeView::washRole() {
    return QString::fromLatin1(Paper::roleName(Paper::Role::coral));
}

void SendNoticeView::refresh() {
    const AppModel& model = body_.model();
    const Loop* loop = body_.loop();
    Shown next;
    next.ink = QString::fromLatin1(Paper::roleName(Paper::Role::coral));
    // Negative means no countdown. Zero is a real value, as the window still counts as open at its
    // very end.
    double remaining = -1;
    // The reason wins when there is a clash as well, and it shows whatever the loop's status. The
    // clash needs an open loop.
    if (loop && reason_) {
        const std::optional<SimpleAction> primary = list::shownPanelButtons(model, *loop).primary;
        next.form = Form::lookFirst;
        next.text = *reason_;
        if (primary) {
            const Timestamp now = envOf(model).clock->now();
            if (const std::optional<Timestamp> end = LookFirst::pressDeadline(loop->id, model); end && *end >= now) {
                next.text = LookFirst::buttonLabel(*reason_, loop->id, *primary, now, model).value_or(*reason_);
                remaining = end->seconds - now.seconds;
            }
        }
        next.tooltip = LookFirst::helpText(primary ? list::sendTitle(*primary, *loop, model)
                                                   : QStringLiteral("the button"));
        // Built from the bare reason, so the spoken label stays the same while the visible text
        // follows the countdown.
        next.accessible = list::lookFirstAccessibleLabel(*reason_);
        next.ink = QString::fromLatin1(Paper::roleName(body_.glassActions() == GlassActions::onPage
                                                            ? Paper::Role::inkSoft
                                                            : Paper::Role::coral));
    } else if (loop && clash_ && loop->status == Loop::Status::open) {
        next.form = Form::clash;
        next.text = clash_->line();
        next.tooltip = list::clashTooltip(*clash_);
        next.accessible = next.text;
        next.symbol = QStringLiteral("calendar.badge.exclamationmark");
        next.ink = QString::fromLatin1(Paper::roleName(Paper::Role::coral));
    }
    // Raised on every refresh, with or without a countdown, so a call still waiting from before
    // finds another number and does nothing. Otherwise each refresh would start one more chain of
    // ticks. It has to come before scheduleTick, which captures the number.
    ++tickGeneration_;
    // Done before the comparison below, since a tick that leaves the notice unchanged must still
    // arrange the next one.
    if (remaining >= 0)
        scheduleTick(remaining);
    if (next == shown_)
        return;
    shown_ = std::move(next);
    emit changed();
}

// With 3.4 seconds left it waits 0.4, to land on 3; with exactly 3 left the remainder is 0 and it
// waits 1. With 0.25 left it waits 0.251, so the deadline has passed by then and refresh shows the
// plain reason.
void SendNoticeView::scheduleTick(double remaining) {
    // The next whole second before the end, or just past the end.
    double wait = remaining < 1 ? remaining + kPastEnd : std::fmod(remaining, 1.0);
    if (wait <= 0)
        wait = 1;
    const quint64 generation = tickGeneration_;
    QPointer<SendNoticeView> self(this);
    envOf(body_.model()).clock->callAfter(wait, this, [self, generation] {
        if (self && self->tickGeneration_ == generation)
            self->refresh();
    });
}

} // namespace brx
