// The gallery's pictures of the day book: the offer that opens it, before
// the week's review exists; section headings and the pill; open rows (a
// plan line, an overdue one, none, with the source's logo); and the people
// to see today and tomorrow.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"

#include "day/BookOffer.h"
#include "day/BookOpenRow.h"
#include "day/BookPlan.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"

#include <memory>
#include <optional>
#include <vector>

namespace daybookgallery {

// Stages the day book's pieces on a model whose clock stands at a chosen time of the gallery's
// day, and keeps the view models alive while QML draws them. A fixture fills the model, makes the
// view models, stores them in this holder and hands out bare pointers in a map. The key in that
// map is the name of the property that the matching QML text declares on its root, so the two
// change together. The holder is a child of the picture's owner and goes with it. The headings and
// pills need sizes alone, so they have neither model nor holder.
class BookHolder final : public QObject {
  public:
    using QObject::QObject;
    // This body runs before the members' own destructors, which would go in reverse order of
    // declaration: the people first, then the rows, then the offer. Clearing by hand makes the
    // rows go first and the offer last.
    ~BookHolder() override {
        rows.clear();
        seeing.reset();
        offer.reset();
    }
    // Owned by the picture's window, made before the holder and so gone
    // after the holder's views.
    brx::AppModel* model = nullptr;
    std::unique_ptr<brx::day::BookOfferModel> offer;
    // Held by pointer so that a growing vector moves the pointers and not the row models, whose
    // addresses are handed to QML.
    std::vector<std::unique_ptr<brx::day::BookOpenRowModel>> rows;
    std::unique_ptr<brx::day::BookSeeingListModel> seeing;
};

// The clock is set to 11:20 here, and the fixtures that call this write the same 11:20 again as
// their `now`. Change all of them together, or the ages of cards and the times of meetings no
// longer fit the model's clock.
BookHolder& bookHolder(QObject& owner) {
    brx::AppModel* model = galleryDayModel(owner, galleryDayAt(11, 20));
    auto* holder = new BookHolder(&owner);
    holder->model = model;
    return *holder;
}

QVariantMap openRowsFixture(QObject& owner) {
    BookHolder& holder = bookHolder(owner);
    using brx::LoopKind;
    using brx::LoopSource;
    // Receipt times count back from this moment: 7200 seconds makes the first card arrive at 9:20,
    // 86400 puts the promise at 11:20 the day before, and 5400 gives 9:50 for the review.
    const brx::Timestamp now = galleryDayAt(11, 20);
    brx::Loop ask = galleryDayCard(QStringLiteral("gallery:book:0"), LoopKind::reply, LoopSource::gmail,
                                   "Can you send the revised board deck by Thursday?", "Priya Raman", now - 7200);
    brx::Loop promise = galleryDayCard(QStringLiteral("gallery:book:1"), LoopKind::promise, LoopSource::slack,
                                       "Logo files for the launch page", "Lea Vogel", now - 86400);
    brx::Loop later = galleryDayCard(QStringLiteral("gallery:book:2"), LoopKind::reply, LoopSource::gmail,
                                     "Lunch & planning next week", "Ann Smith", now - 3600);
    // Three hours ahead is 14:20, so the card is still snoozed at the model's 11:20. This has to
    // be set before the card is passed on, since the model's list and the row below are both given
    // the card as it stands then.
    later.snoozedUntil = now + 3 * 3600;
    brx::Loop review = galleryDayCard(QStringLiteral("gallery:book:3"), LoopKind::review, LoopSource::github,
                                      "Review: streaming CSV export", "octo-dev", now - 5400);
    coreState(*holder.model).setLoops({ask, promise, later, review});
    // The plan line is passed in as finished text. "Overdue" in the second row is therefore part
    // of that text and not worked out from the card's age, and nullopt means no plan line. The
    // last argument is true for the review card alone, the row with the source's logo.
    holder.rows.push_back(std::make_unique<brx::day::BookOpenRowModel>(*holder.model, ask,
                                                                         QStringLiteral("First thing tomorrow"), false));
    holder.rows.push_back(std::make_unique<brx::day::BookOpenRowModel>(
        *holder.model, promise, QStringLiteral("Today, before wind-down · Overdue"), false));
    holder.rows.push_back(std::make_unique<brx::day::BookOpenRowModel>(*holder.model, later, std::nullopt, false));
    holder.rows.push_back(std::make_unique<brx::day::BookOpenRowModel>(*holder.model, review, std::nullopt, true));
    QVariantList rows;
    // The list carries bare pointers while the holder keeps ownership, so the holder's rows must
    // stay in place as long as the picture is shown.
    for (const auto& row : holder.rows)
        rows.push_back(QVariant::fromValue(row.get()));
    return QVariantMap{{QStringLiteral("rows"), rows}};
}

// The width is the column's 364 with 28 on either side, and the height adds 20 above and below
// whatever the rows need.
const char* kOpenRowsQml = R"(Item {
    id: root
    property var rows
    width: 420
    height: column.implicitHeight + 40
    Column {
        id: column
        x: 28; y: 20
        width: 364
        spacing: 2
        Repeater {
            model: root.rows
            delegate: BookOpenRow { required property var modelData; width: column.width; row: modelData }
        }
    }
})";

QVariantMap seeingFixture(QObject& owner) {
    BookHolder& holder = bookHolder(owner);
    const brx::Timestamp now = galleryDayAt(11, 20);
    // The third meeting falls on the next day: 11:20 tomorrow less two hours and 1200 seconds is
    // 9:00. One guest of the first meeting is in it too, so the list is worked out from somebody
    // met on both days.
    const std::vector<brx::Meeting> meetings{
        galleryDayMeeting("g1", "Design review", galleryDayAt(14, 0), 45,
                          {"priya@firm.example", "tomas@firm.example", "lea@studio.example"}),
        galleryDayMeeting("g2", "1:1 with Ann", galleryDayAt(16, 30), 30, {"ann@firm.example"}),
        galleryDayMeeting("g3", "Standup", now + 86400 - 2 * 3600 - 1200, 15,
                          {"priya@firm.example", "dev-team@firm.example"}),
    };
    holder.seeing = std::make_unique<brx::day::BookSeeingListModel>();
    // One calendar serves both calls, so that the days are told apart in the same way when the
    // people are gathered and when they are set on the list.
    const brx::Calendar calendar = brx::Calendar::current();
    holder.seeing->setPeople(*holder.model, brx::day::dayBook::seeing(meetings, now, calendar), calendar);
    return QVariantMap{{QStringLiteral("seeing"), QVariant::fromValue(holder.seeing.get())}};
}

const char* kSeeingQml = R"(Item {
    id: root
    property var seeing
    width: 400
    height: list.implicitHeight + 40
    BookSeeingList { id: list; x: 20; y: 20; width: 360; seeing: root.seeing }
})";

// Builds its holder by hand because bookHolder fixes the clock at 11:20 and the offer is shown at
// 18:10.
QVariantMap offerFixture(QObject& owner) {
    brx::AppModel* model = galleryDayModel(owner, galleryDayAt(18, 10));
    auto* holder = new BookHolder(&owner);
    holder->model = model;
    holder->offer = std::make_unique<brx::day::BookOfferModel>(*model);
    return QVariantMap{{QStringLiteral("offer"), QVariant::fromValue(holder->offer.get())}};
}

const char* kOfferQml = R"(Item {
    id: root
    property var offer
    width: 360
    height: button.implicitHeight + 40
    BookOffer { id: button; anchors.centerIn: parent; offer: root.offer }
})";

// Nothing is made here that needs an owner, so the parameter goes unnamed; the sizes travel in the
// map as a value.
QVariantMap layoutFixture(QObject&) { return QVariantMap{{QStringLiteral("size"), brx::day::bookPiecesLayout()}}; }

const char* kPillsQml = R"(Item {
    id: root
    property var size
    width: 320
    height: column.implicitHeight + 40
    Column {
        id: column
        x: 20; y: 20
        spacing: 14
        BookHeading { size: root.size; title: "Wednesday, June 10"; trailing: "3 entries" }
        BookHeading { size: root.size; title: "Still open" }
        BrenvixPill { size: root.size; text: "Brenvix 5 of 5 days" }
        BrenvixPill { size: root.size; text: "Brenvix" }
    }
})";

const GalleryCases dayBookCases{[] {
    // Cases are gathered in a list that can still be changed, because the loop at the end sets a
    // flag on them. A case pushed after that loop would miss it.
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("BookOffer"), QStringLiteral("today"), {}, offerFixture, {}, galleryQml(kOfferQml)});
    cases.push_back({QStringLiteral("BookHeading"), QStringLiteral("headings-and-pills"), {}, layoutFixture, {},
                     galleryQml(kPillsQml)});
    cases.push_back({QStringLiteral("BookOpenRow"), QStringLiteral("plans"), {}, openRowsFixture, {},
                     galleryQml(kOpenRowsQml)});
    cases.push_back({QStringLiteral("BookSeeingList"), QStringLiteral("today-and-tomorrow"), {}, seeingFixture, {},
                     galleryQml(kSeeingQml)});
    // The day book moves in springs, and under reduce motion in a short ease.
    for (ComponentCase& c : cases)
        c.reduceMotionToo = true;
    return cases;
}};

} // namespace daybookgallery
