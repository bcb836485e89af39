/*
 * Keeps a snapshot of what the week review card draws. refresh takes the pinned review or asks for
 * the model's own, turns it into texts and lists, and replaces the snapshot only on a difference.
 * Changes to what it read lead back to it through refreshSoon_, while walk and copy act on the
 * state it left.
 */
#include "day/WeekReviewCard.h"

#include "day/DayReviewCard.h"
#include "day/Deck.h"
#include "day/WeekStrip.h"
#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "platform/Clipboard.h"
#include "state/Preferences.h"
#include "ui/Theme.h"

#include <algorithm>

namespace brx {

void day::copyWeekReview(AppModel& model, const WeekReview& review) {
    copyTextToClipboard(review.copyText());
    coreState(model).setToast(
        Toast::plain(QStringLiteral("Copied. Paste it into Slack or an email."), coreState(model).exactNow));
}

QString day::waitedOverAWeekText(qsizetype count) {
    return QString::number(count) + QStringLiteral(" waited over a week");
}

bool day::weekStripShows(const WeekReview& review) {
    return std::any_of(review.vesk.begin(), review.vesk.end(),
                       [](const WeekReview::VeskDay& d) { return d.wentOut > 0; });
}

day::WeekReviewCardModel::WeekReviewCardModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {
    followReviewModel(this, model_, /*dayToo=*/false, refreshSoon_);
    refresh();
}

// The pin stays for the life of the object: later refreshes keep this review and update only what
// surrounds it, such as the waiting count.
void day::WeekReviewCardModel::setReview(const WeekReview& review) {
    pinned_ = true;
    review_ = review;
    refresh();
}

int day::WeekReviewCardModel::caughtType() { return int(GlassType::body); }

QVariantMap day::WeekReviewCardModel::layout() { return reviewCardLayout(); }

void day::WeekReviewCardModel::refresh() {
    qsizetype waited = 0;
    tracking_ = withTracking(
        [&] {
            if (!pinned_)
                review_ = weekReview(model_);
            // In the classic look the count is 0, which also hides the walk, since showsWalk needs
            // a count above zero.
            waited = coreState(model_).prefs().classicLook ? 0 : oldDeckCount(model_);
        },
        [this] { refreshSoon_.ask(); });
    const WeekReview review = review_.value_or(WeekReview{});
    Shown shown;
    shown.hasReview = review_.has_value();
    shown.caughtLine = review.caughtLine().value_or(QString());
    shown.stats = reviewStatList(reviewStats(review.replies, review.promisesKept, review.heardBack));
    shown.showsStrip = weekStripShows(review);
    shown.stripDays = weekVeskDayList(review.vesk);
    shown.habitsLine = review.habitsLine(coreState(model_).exactNow).value_or(QString());
    shown.waited = waited;
    if (shown == shown_)
        return;
    shown_ = std::move(shown);
    emit changed();
}

void day::WeekReviewCardModel::walk() {
    // Goes by the count last shown, so a call while the button is hidden does nothing.
    if (showsWalk())
        startDeck(model_, /*oldOnly=*/true);
}

void day::WeekReviewCardModel::copy() {
    // Copies the review from the last refresh rather than computing a new one.
    if (review_)
        copyWeekReview(model_, *review_);
}

} // namespace brx
