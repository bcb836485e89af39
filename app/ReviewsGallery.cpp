// The gallery's pictures of the review cards: the day review card with its
// closings and what waits tomorrow, and on its own with closings that closed
// on their own and nothing tomorrow; the week review card with its strip and
// its walk, and in the classic look; the week strip of five days.

#include "app/KitGallery.h"

#include "day/DayReview.h"
#include "day/DayReviewCard.h"
#include "day/WeekReview.h"
#include "day/WeekReviewCard.h"
#include "day/WeekStrip.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/ClosedItem.h"
#include "model/records/Meeting.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace reviewsgallery {

// A Thursday at 17:40, after the wind-down time, wherever the gallery runs.
brx::Timestamp reviewsNow() {
    const QDateTime evening(QDate(2026, 6, 11), QTime(17, 40));
    return brx::Timestamp::fromUnixSeconds(double(evening.toSecsSinceEpoch()));
}

class ReviewsHolder final : public QObject {
  public:
    using QObject::QObject;
    ~ReviewsHolder() override {
        objects.clear();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::vector<std::unique_ptr<QObject>> objects;
};

ReviewsHolder& reviewsHolder(QObject& owner) {
    auto* holder = new ReviewsHolder(&owner);
    holder->model = std::make_unique<brx::AppModel>();
    coreState(*holder->model).exactNow = reviewsNow();
    coreState(*holder->model).setShownNow(reviewsNow());
    coreState(*holder->model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    return *holder;
}

struct Closing {
    const char* line;
    const char* detail;
    bool onItsOwn;
};

const Closing kClosings[] = {
    {"Replied to Priya", "Signed lease for the Elm Street office", false},
    {"Kept your promise to Tomás", "Quote for the spring offsite", false},
    {"Mei replied", "Review of the onboarding deck", true},
    {"Replied to Jonas", "Invoice 2291 for May", false},
    {"Ana answered elsewhere", "Photos from the launch", true},
    {"Replied to Sam", "Feedback on the pricing page", false},
    {"Accepted the invitation", "Design review", false},
};

std::vector<brx::ClosedItem> closings(int count, bool allOnTheirOwn) {
    std::vector<brx::ClosedItem> items;
    for (int i = 0; i < count; ++i) {
        brx::ClosedItem item;
        item.id = QStringLiteral("gallery:closed:%1").arg(i);
        item.line = QString::fromUtf8(kClosings[i].line);
        item.detail = QString::fromUtf8(kClosings[i].detail);
        item.onItsOwn = allOnTheirOwn || kClosings[i].onItsOwn;
        item.closedAt = reviewsNow() - 600.0 * (i + 1);
        items.push_back(item);
    }
    return items;
}

brx::Meeting tomorrowMeeting(const char* id, const char* title, double hoursAhead) {
    brx::Meeting m;
    m.id = QString::fromUtf8(id);
    m.title = QString::fromUtf8(title);
    m.start = reviewsNow() + hoursAhead * 3600;
    m.end = m.start + 1800;
    return m;
}

QVariantMap dayReviewFixture(QObject& owner, bool tomorrow) {
    ReviewsHolder& holder = reviewsHolder(owner);
    brx::day::DayReview review;
    if (tomorrow) {
        review.replies = 4;
        review.promisesKept = 1;
        review.heardBack = 2;
        review.closedItems = closings(7, false);
        review.tomorrow = {tomorrowMeeting("gallery:standup", "Design standup", 15.83),
                           tomorrowMeeting("gallery:pricing", "Pricing review with Northwind", 19.33)};
        review.dueTomorrow = {QStringLiteral("Send Ana the launch photos"), QStringLiteral("Invoice 2291 for May")};
        review.cameIn = 9;
        review.stillOut = 3;
    } else {
        review.closedItems = closings(2, true);
        review.cameIn = 2;
        review.stillOut = 0;
    }
    review.closed = qint64(review.closedItems.size());
    review.wentOut = review.closed;
    auto card = std::make_unique<brx::day::DayReviewCardModel>(*holder.model);
    card->setReview(review);
    QObject* shown = card.get();
    holder.objects.push_back(std::move(card));
    return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(shown)}};
}

const char* kDayReviewQml = R"(Item {
    id: root
    property var card
    width: 420
    height: shown.implicitHeight + 40
    DayReviewCard { id: shown; x: 20; y: 20; width: 380; card: root.card }
})";

// Monday to Friday of the gallery's week, what went out each day and whether
// it ended all clear.
std::vector<brx::day::WeekReview::VeskDay> galleryWeek() {
    const qint64 wentOut[] = {2, 5, 1, 4, 3};
    const bool allClear[] = {false, true, false, false, true};
    std::vector<brx::day::WeekReview::VeskDay> days;
    for (int i = 0; i < 5; ++i) {
        const QDateTime day(QDate(2026, 6, 8).addDays(i), QTime(0, 0));
        days.push_back({brx::Timestamp::fromUnixSeconds(double(day.toSecsSinceEpoch())), wentOut[i], allClear[i]});
    }
    return days;
}

QVariantMap weekReviewFixture(QObject& owner, bool classic) {
    ReviewsHolder& holder = reviewsHolder(owner);
    brx::AppModel& model = *holder.model;
    if (classic) coreState(model).mutatePrefs([](brx::Preferences& p) { p.classicLook = true; });
    std::vector<brx::Loop> loops;
    const char* titles[] = {"Signed lease for the Elm Street office", "Quote for the spring offsite",
                            "Review of the onboarding deck"};
    for (int i = 0; i < 3; ++i) {
        brx::Loop l;
        l.id = QStringLiteral("gallery:old:%1").arg(i);
        l.kind = brx::LoopKind::reply;
        l.source = brx::LoopSource::gmail;
        l.status = brx::Loop::Status::open;
        l.title = QString::fromUtf8(titles[i]);
        l.counterpart = QStringLiteral("Priya Raman");
        l.receivedAt = reviewsNow() - (9 + i) * 86400.0;
        l.rank = 0.5;
        loops.push_back(l);
    }
    coreState(model).setLoops(loops);
    brx::day::WeekReview review;
    review.replies = 14;
    review.promisesKept = 3;
    review.heardBack = 6;
    review.caught = 5;
    review.broughtBack = 1;
    review.typicalReply = 2.5 * 3600;
    review.longestWaiting = brx::day::WeekReview::Waiting{QStringLiteral("Priya"), reviewsNow() - 11 * 86400.0};
    review.vesk = galleryWeek();
    auto card = std::make_unique<brx::day::WeekReviewCardModel>(model);
    card->setReview(review);
    QObject* shown = card.get();
    holder.objects.push_back(std::move(card));
    return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(shown)}};
}

const char* kWeekReviewQml = R"(Item {
    id: root
    property var card
    width: 440
    height: shown.implicitHeight + 40
    WeekReviewCard { id: shown; x: 20; y: 20; width: 400; card: root.card }
})";

const char* kWeekStripQml = R"(Item {
    id: root
    property var days
    width: 300
    height: strip.implicitHeight + 32
    WeekStrip { id: strip; x: 16; y: 16; width: 268; days: root.days }
})";

struct ReviewsCase {
    const char* view;
    const char* state;
    QVariantMap (*fixture)(QObject& owner);
    const char* qml;
};

const ReviewsCase kReviewsCases[] = {
    {"DayReviewCard", "closed-and-tomorrow", [](QObject& o) { return dayReviewFixture(o, true); }, kDayReviewQml},
    {"DayReviewCard", "on-its-own", [](QObject& o) { return dayReviewFixture(o, false); }, kDayReviewQml},
    {"WeekReviewCard", "with-strip", [](QObject& o) { return weekReviewFixture(o, false); }, kWeekReviewQml},
    {"WeekReviewCard", "classic", [](QObject& o) { return weekReviewFixture(o, true); }, kWeekReviewQml},
    {"WeekStrip", "five-days",
     [](QObject&) { return QVariantMap{{QStringLiteral("days"), brx::day::weekVeskDayList(galleryWeek())}}; },
     kWeekStripQml},
};

const GalleryCases reviewsCases{[] {
    std::vector<ComponentCase> cases;
    for (const ReviewsCase& c : kReviewsCases)
        cases.push_back({QString::fromUtf8(c.view), QString::fromUtf8(c.state), {}, c.fixture, {}, galleryQml(c.qml)});
    return cases;
}};

} // namespace reviewsgallery
