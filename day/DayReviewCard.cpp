/*
 * Turns one day's review into the sentences, stat columns and show flags that the card draws, and
 * keeps them current as the app model changes. The free functions are plain conversions, and the
 * ones that make a sentence return nullopt when there is nothing to say.
 * DayReviewCardModel::refresh runs them all into one Shown value and signals only when it differs
 * from the last. Model signals and tracked reads both go through refreshSoon_, while construction
 * and setReview refresh at once.
 */
#include "day/DayReviewCard.h"

#include "ai/DraftingBlocks.h"
#include "day/DoneForTodayView.h"
#include "foundation/Codec.h"
#include "foundation/Observation.h"
#include "foundation/SystemZone.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/records/ClosedItem.h"
#include "model/records/FirstThing.h"
#include "model/records/Meeting.h"
#include "sending/FirstThing.h"
#include "triage/DayWindow.h"
#include "model/SortOrders.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Closings the card lists before its "and N more" line.
constexpr qsizetype kReviewClosedShown = 5;

QString reviewCount(qint64 n) { return QString::number(n); }

} // namespace

// The order is fixed and a zero count leaves no gap: 1, 0 and 2 give "1 reply" then "2 replied to
// you". All zero gives an empty list.
std::vector<day::ReviewStatText> day::reviewStats(qint64 replies, qint64 promisesKept, qint64 heardBack) {
    std::vector<ReviewStatText> stats;
    if (replies > 0)
        stats.push_back({reviewCount(replies), replies == 1 ? QStringLiteral("reply") : QStringLiteral("replies")});
    if (promisesKept > 0)
        stats.push_back({reviewCount(promisesKept),
                         promisesKept == 1 ? QStringLiteral("promise kept") : QStringLiteral("promises kept")});
    if (heardBack > 0)
        stats.push_back({reviewCount(heardBack), QStringLiteral("replied to you")});
    return stats;
}

QVariantList day::reviewStatList(const std::vector<ReviewStatText>& stats) {
    QVariantList list;
    for (const ReviewStatText& stat : stats)
        list.push_back(QVariantMap{{QStringLiteral("number"), stat.number}, {QStringLiteral("label"), stat.label}});
    return list;
}

// The card reads this through a CONSTANT property, so a value that varied at run time would not
// reach bindings already made.
QVariantMap day::reviewCardLayout() {
    return QVariantMap{
        {QStringLiteral("padding"), 12},
        {QStringLiteral("radius"), 14},
        {QStringLiteral("fillOpacity"), 0.04},
        // Between the day card's parts; the week card's rows.
        {QStringLiteral("daySpacing"), 12},
        {QStringLiteral("weekSpacing"), 8},
        {QStringLiteral("statSpacing"), 8},
        {QStringLiteral("statGap"), 1},
        {QStringLiteral("statNumberSize"), 20},
        // A stat's label shrinks to this share of its size before it is cut.
        {QStringLiteral("statLabelShrink"), 0.8},
        {QStringLiteral("captionSize"), 11.5},
        {QStringLiteral("bodySize"), 13},
        {QStringLiteral("labelStrongSize"), 12.5},
        {QStringLiteral("sectionSpacing"), 6},
        {QStringLiteral("closedRowSpacing"), 7},
        {QStringLiteral("checkSize"), 9.5},
        {QStringLiteral("dividerWidth"), 0.5},
    };
}

std::optional<QString> day::dayTrafficLine(const DayReview& review) {
    // The same test sets parts.traffic in dayReviewCardParts. Keep the two alike, or the card
    // would show an empty line or hide a real one. Items still waiting do not bring the line up by
    // themselves.
    if (review.cameIn + review.wentOut < 1)
        return std::nullopt;
    QString rest;
    if (review.stillOut == 0)
        rest = QStringLiteral("nothing left");
    else if (review.stillOut == 1)
        rest = QStringLiteral("1 still needs you");
    else
        rest = reviewCount(review.stillOut) + QStringLiteral(" still need you");
    return reviewCount(review.cameIn) + QStringLiteral(" came in · ") + reviewCount(review.wentOut) +
           QStringLiteral(" went out · ") + rest;
}

std::optional<QString> day::closedOnItsOwnLine(const std::vector<ClosedItem>& items) {
    const auto own = std::count_if(items.begin(), items.end(), [](const ClosedItem& item) { return item.onItsOwn; });
    if (own == 0)
        return std::nullopt;
    // Covers one of one and all of several; a mix falls through, so two out of three reads "2 of
    // these closed on their own."
    if (own == qsizetype(items.size()))
        return items.size() == 1 ? QStringLiteral("It closed on its own.")
                                 : QStringLiteral("All of them closed on their own.");
    return reviewCount(own) + QStringLiteral(" of these closed on their own.");
}

std::optional<QString> day::tomorrowMeetingLine(const std::vector<Meeting>& meetings) {
    if (meetings.empty())
        return std::nullopt;
    // The list may come in any order, and the empty case has already returned, so the result can
    // be dereferenced. Of two meetings that compare equal, the one listed first is named.
    const Meeting& first = *std::min_element(meetings.begin(), meetings.end(), startOrder);
    const QString time = timeOfDayText(first.start, QLocale(), systemZone());
    if (meetings.size() == 1)
        return QStringLiteral("One meeting, at ") + time + QStringLiteral(": ") + first.title;
    return reviewCount(qint64(meetings.size())) + QStringLiteral(" meetings, the first at ") + time +
           QStringLiteral(": ") + first.title;
}

std::optional<QString> day::dueTomorrowLine(const TextList& lines) {
    if (lines.empty())
        return std::nullopt;
    return QStringLiteral("Due: ") + drafting::andList(lines, QLocale());
}

day::DayReviewCardParts day::dayReviewCardParts(const DayReview& review, bool allClear, bool firstThingToSettle) {
    DayReviewCardParts parts;
    parts.traffic = review.cameIn + review.wentOut >= 1;
    parts.leftOut = !allClear;
    parts.today = review.replies + review.promisesKept + review.heardBack >= 1;
    parts.closed = !review.closedItems.empty();
    // Each divider is worked out from the flags set above it, so the order of these lines matters.
    // With only closings and a due line, closed has no divider because today is off, while
    // tomorrow gets one because closed is on.
    parts.closedDivider = parts.closed && parts.today;
    parts.tomorrow = !review.tomorrow.empty() || !review.dueTomorrow.empty() || firstThingToSettle;
    parts.tomorrowDivider = parts.tomorrow && (parts.today || parts.closed);
    return parts;
}

void day::followReviewModel(QObject* card, AppModel& model, bool dayToo, SoonOnce& soon) {
    // `soon` is captured by reference, so it has to live as long as these connections. Using
    // `card` as the context object ends them when the card is destroyed.
    const auto again = [&soon] { soon.ask(); };
    CoreState& core = coreState(model);
    QObject::connect(&core, &CoreState::loopsChanged, card, again);
    QObject::connect(&core, &CoreState::prefsChanged, card, again);
    QObject::connect(&core, &CoreState::nowMinuteChanged, card, again);
    if (!dayToo)
        return;
    QObject::connect(&core, &CoreState::meetingsChanged, card, again);
    QObject::connect(&dayState(model), &DayState::firstThingChanged, card, again);
}

day::DayReviewCardModel::DayReviewCardModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), leftOut_(new triage::LeftOutLineModel(model, this)) {
    followReviewModel(this, model_, /*dayToo=*/true, refreshSoon_);
    // Fills shown_ before the first property read and arms the tracking, which the connections
    // above do not do.
    refresh();
}

void day::DayReviewCardModel::setReview(const DayReview& review) {
    // Must be set before refresh, which would otherwise replace the given review with the app
    // model's. Nothing in this class clears it again.
    pinned_ = true;
    review_ = review;
    refresh();
}

void day::DayReviewCardModel::refresh() {
    bool allClear = false;
    bool toSettle = false;
    // Reads made inside the first function are the ones followed, so a model value used below has
    // to be fetched here. Each refresh replaces the handler, so the card follows what its latest
    // reading touched. A pinned card skips dayReview and does not follow it.
    tracking_ = withTracking(
        [&] {
            if (!pinned_)
                review_ = dayReview(model_);
            toSettle = storedFirstThingLoop(model_).has_value() || !tomorrowLoopPointers(model_).empty();
            allClear = triage::isAllClear(model_);
        },
        [this] { refreshSoon_.ask(); });
    // Without a review, an empty one stands in so the lines below need no checks. Some parts can
    // still come out true, for example tomorrow through toSettle, which is why hasReview is kept
    // separately.
    const DayReview review = review_.value_or(DayReview{});
    Shown shown;
    shown.hasReview = review_.has_value();
    shown.parts = dayReviewCardParts(review, allClear, toSettle);
    shown.traffic = dayTrafficLine(review).value_or(QString());
    shown.stats = reviewStatList(reviewStats(review.replies, review.promisesKept, review.heardBack));
    const qsizetype closed = qsizetype(review.closedItems.size());
    shown.closedCount = reviewCount(closed);
    // Stops at whichever is smaller: seven closings give five rows, while closedCount says "7" and
    // the more line is also made from seven.
    for (qsizetype i = 0; i < closed && i < kReviewClosedShown; ++i) {
        const ClosedItem& item = review.closedItems[size_t(i)];
        shown.closedRows.push_back(QVariantMap{{QStringLiteral("id"), item.id},
                                               {QStringLiteral("line"), item.line},
                                               {QStringLiteral("detail"), item.detail}});
    }
    shown.moreLine = dayCloseMoreLine(closed);
    shown.onItsOwn = closedOnItsOwnLine(review.closedItems).value_or(QString());
    shown.meetingLine = tomorrowMeetingLine(review.tomorrow).value_or(QString());
    shown.dueLine = dueTomorrowLine(review.dueTomorrow).value_or(QString());
    if (shown == shown_)
        return;
    // Stored before the signal, because the getters that listeners call in response read shown_.
    shown_ = std::move(shown);
    emit changed();
}

} // namespace brx
