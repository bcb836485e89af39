// The offer that opens the day book: its help follows the week review, and
// pressing it closes the command palette and the person page as it opens
// the book. A Friday, New York time, US English.

#include "day/BookOffer.h"

#include "foundation/Timestamp.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "tests/support/DayWorld.h"
#include "tests/support/Interactions.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace book_offer_test {
namespace {

// 2025-06-13 is a Friday, the last work day of its week.
Timestamp on(int offset, int h) { return test::local(QDate(2025, 6, 13).addDays(offset), h, 0); }

using test::answeredReply;

TEST(BookOffer, HelpTellsOfTheWeekOnceItsReviewExists) {
    const test::ScopedLocale locale;
    test::DayWorld w("America/New_York");
    w.start(on(0, 9));
    AppModel& m = *w.model;
    day::BookOfferModel offer(m);
    EXPECT_EQ(offer.title(), "Today's page");
    EXPECT_EQ(offer.help(),
              "Open Zozazo: what came in and went out today, and what tomorrow starts with (Ctrl+3)");

    // The answered reply makes the week's review: the help follows it by
    // itself, once, whoever shows the offer.
    QSignalSpy changed(&offer, &day::BookOfferModel::changed);
    listState(m).setInteractions({answeredReply(on(-1, 10))});
    QCoreApplication::processEvents();
    EXPECT_EQ(offer.help(), "Open Zozazo: what came in and went out today, tomorrow, and your week (Ctrl+3)");
    EXPECT_EQ(changed.count(), 1);
    offer.refresh();
    EXPECT_EQ(changed.count(), 1);
}

TEST(BookOffer, OpeningClosesThePaletteAndThePersonPage) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 9));
    AppModel& m = *w.model;
    listState(m).setPaletteOpen(true);
    listState(m).setPersonOpen(Person{QStringLiteral("Ann"), std::nullopt, std::nullopt});
    day::BookOfferModel(m).open();
    EXPECT_FALSE(listState(m).paletteOpen());
    EXPECT_FALSE(listState(m).personOpen().has_value());
    EXPECT_TRUE(listState(m).historyOpen());
}

} // namespace
} // namespace book_offer_test
} // namespace brx
