/*
 * Supplies the words and the action of the offer that opens the day book, and the measures its
 * small pieces share. The model keeps the help text and works it out again when the week review it
 * depends on changes; opening closes the palette and the person page before the book shows.
 */
#include "day/BookOffer.h"

#include "day/DayBookPages.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "ui/MenuKey.h"
#include "ui/Theme.h"

#include <QKeySequence>
#include <optional>

namespace brx {

QString day::bookOfferHelp(bool weekReview) {
    // The shortcut is taken from the menu's own binding, so the help follows it if the key is
    // changed there.
    const QString key =
        QKeySequence(menuKeyShortcut(MenuKey::book).sequence()).toString(QKeySequence::NativeText);
    const QString what = weekReview ? QStringLiteral("what came in and went out today, tomorrow, and your week")
                                    : QStringLiteral("what came in and went out today, and what tomorrow starts with");
    return QStringLiteral("Open Zozazo: ") + what + QStringLiteral(" (") + key + u')';
}

void day::openBook(AppModel& model) {
    ListState& list = listState(model);
    list.setPaletteOpen(false);
    list.setPersonOpen(std::nullopt);
    list.setHistoryOpen(true);
}

QVariantMap day::bookPiecesLayout() {
    return {
        {QStringLiteral("headingSpacing"), 6},
        // The glass text step of 12 pt base size, for both.
        {QStringLiteral("textType"), int(GlassType::footnote)},
        {QStringLiteral("pillPadX"), 10},
        {QStringLiteral("pillPadY"), 4},
        {QStringLiteral("pillSpacing"), 4},
        {QStringLiteral("pillFill"), 0.14},
    };
}

day::BookOfferModel::BookOfferModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), refreshSoon_(this, [this] { refresh(); }) {
    refresh();
}

QString day::BookOfferModel::title() const { return QStringLiteral("Today's page"); }

QString day::BookOfferModel::symbol() const { return QStringLiteral("book"); }

void day::BookOfferModel::refresh() {
    // The week's review comes and goes with what it counts (replies,
    // promises, the clock's day), so the help follows every field it reads.
    bool week = false;
    // Each run replaces the tracking with one for the fields just read. The minute is read only to
    // be followed, since the review depends on the clock.
    tracking_ = withTracking(
        [&] {
            (void)coreState(model_).nowMinute();
            week = bookWeekReview(model_).has_value();
        },
        [this] { refreshSoon_.ask(); });
    const QString help = bookOfferHelp(week);
    // Most changes to those fields leave the words the same, so the signal is held back unless the
    // text differs.
    if (help == help_)
        return;
    help_ = help;
    emit changed();
}

void day::BookOfferModel::open() { openBook(model_); }

} // namespace brx
