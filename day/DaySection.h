#pragma once

// The rest of today under the list: while the working day runs, the
// working-day bar, a scrolling grid of what is left (meetings with what is
// owed to their people, time held for cards, busy blocks, free stretches with
// what the plan clears there) and, near the end of the day, the work that
// won't fit; once the day is over, the day's tally, what tomorrow starts with
// and the end-of-day actions. The host says which meeting it shows on its
// own (`pinned`), how tall its column is and whether the section sits in a
// card. The model is a plain value read afresh from the app model;
// DaySectionView hands it to QML (DaySection in day/qml). In the glass look
// the end-of-day actions end with the offer to open the day book.

#include "day/BookOffer.h"
#include "day/DayBar.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
class WontFitRowView;
} // namespace brx

namespace brx::day {

struct DayReview;

// The section's fixed measures, in points (text sizes are the glass font's
// base sizes).
struct DaySectionLayout {
    static constexpr double rule = 1;
    static constexpr double side = 12;
    static constexpr double barTop = 12;
    static constexpr double barBottom = 2;
    static constexpr double wontFitBottom = 10;
    static constexpr double gridGap = 10;
    static constexpr double gridTopBottom = 8;
    static constexpr double timeWidth = 44;
    static constexpr double textSize = 13.5;
    static constexpr double smallSize = 12.5;
    static constexpr double numberSize = 17;
    static constexpr double lineGap = 2;
    static constexpr double heldGap = 4;
    static constexpr double heldTop = 1;
    static constexpr double fade = 24;
    static constexpr double closedSide = 14;
    static constexpr double closedTopBottom = 12;
    static constexpr double closedGap = 10;
    static constexpr double tallyGap = 18;
    static constexpr double countGap = 4;
    static constexpr double tomorrowGap = 6;
    static constexpr double actionsGap = 8;
};

// The timeline's height limit: 150 for a column of no height, else 30 % of
// the column less the bar (and, near the end of the day, the won't-fit
// row), kept between 52 and 150.
double timelineLimit(double columnHeight, double barHeight, double wontFitHeight, bool nearlyOver);
// The scroll area holds more below what shows (by more than a point).
bool moreBelow(double offsetY, double visibleHeight, double contentHeight);

// One row of the grid.
struct SectionRow {
    enum class Kind { meeting, held, block, free };
    Kind kind = Kind::meeting;
    QString time{};     // "9:30"
    QString timeHelp{}; // "9:30 AM"
    QString title{};
    QString titleHelp{}; // a free stretch: "1 h 30 min free"
    // A meeting's "You owe …" line; a held row's "held · 30 min"; a free
    // stretch's "Clear … here" or "Nothing to fit in. It's yours.".
    QString detail{};
    // The card a tap opens; none for an inert row.
    std::optional<QString> opens{};
    QString help{};
    friend bool operator==(const SectionRow&, const SectionRow&) = default;
};

struct TallyCount {
    QString number{};
    QString word{};
    QString help{};
    friend bool operator==(const TallyCount&, const TallyCount&) = default;
};

// The closed day's counts of `review`: sent and closed, then by agents and
// promises kept when there are any; none when all four are zero.
std::vector<TallyCount> tallyCounts(const DayReview& review);

struct SectionAction {
    enum class Kind { doneForToday, leaveForTomorrow };
    Kind kind = Kind::leaveForTomorrow;
    QString title{};
    QString help{};
    friend bool operator==(const SectionAction&, const SectionAction&) = default;
};

struct DaySectionModel {
    bool rule = false; // outside a card
    bool closed = false;
    // The running day.
    bool bar = false;
    DayBar progress{};
    std::vector<SectionRow> rows{};
    QString emptyText{}; // with no rows
    bool wontFit = false;
    bool nearlyOver = false;
    // The closed day.
    std::vector<TallyCount> tally{};
    QString tomorrowLead{};
    std::optional<QString> tomorrow{};
    std::vector<SectionAction> actions{};
    // The actions row ends with "Today's page" (the glass look).
    bool bookOffer = false;
    friend bool operator==(const DaySectionModel&, const DaySectionModel&) = default;
};

// The section for a host that shows `pinned` on its own, in a card or not;
// `glassSea` is the glass look.
DaySectionModel daySectionModel(AppModel& model, const std::optional<Meeting>& pinned, bool inCard, bool glassSea);

// "Tomorrow starts with": the title of tomorrow's first thing, else the
// earliest of tomorrow's meetings with " at " and its start; none without
// either.
std::optional<QString> tomorrowStartsWith(AppModel& model);

} // namespace brx::day

namespace brx {

// The day section for QML. The host sets what it pins (a meeting id), its
// column's height, whether it is a card and the glass look; the QML reports
// the measured heights and the scroll position.
class DaySectionView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the host that shows the section")

    Q_PROPERTY(double columnHeight READ columnHeight WRITE setColumnHeight NOTIFY limitChanged)
    Q_PROPERTY(bool inCard READ inCard WRITE setInCard NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)

    Q_PROPERTY(QVariantMap section READ section NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariantList tally READ tally NOTIFY changed)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
    Q_PROPERTY(double limit READ limit NOTIFY limitChanged)
    Q_PROPERTY(bool moreBelow READ isMoreBelow NOTIFY scrollChanged)
    Q_PROPERTY(QString scrollHelp READ scrollHelp NOTIFY scrollChanged)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(brx::DayBarModel* bar READ bar CONSTANT)
    Q_PROPERTY(brx::WontFitRowView* wontFit READ wontFit CONSTANT)
    // The day book's offer at the end of the actions row, while the section
    // says `bookOffer`.
    Q_PROPERTY(brx::day::BookOfferModel* bookOffer READ bookOffer CONSTANT)

  public:
    explicit DaySectionView(AppModel& model, QObject* parent = nullptr);
    // In a card and on the glass sea (setInCard, setGlassSea) from the
    // start: the section is worked out once, for that look.
    DaySectionView(AppModel& model, bool inCard, bool glassSea, QObject* parent);
    ~DaySectionView() override;

    // The meeting pinned above (for tests).
    QString pinnedId() const { return pinnedId_; }
    void setPinnedId(const QString& id);
    double columnHeight() const { return columnHeight_; }
    void setColumnHeight(double height);
    bool inCard() const { return inCard_; }
    void setInCard(bool inCard);
    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool glassSea);

    QVariantMap section() const;
    QVariantList rows() const;
    QVariantList tally() const;
    QVariantList actions() const;
    double limit() const;
    bool isMoreBelow() const { return moreBelow_; }
    QString scrollHelp() const;
    static QVariantMap layout();
    DayBarModel* bar() const { return bar_; }
    WontFitRowView* wontFit() const { return wontFit_; }
    day::BookOfferModel* bookOffer() const { return bookOffer_; }
    const day::DaySectionModel& model() const { return section_; }

    // Measured heights (padding included) and the scroll geometry.
    Q_INVOKABLE void setBarHeight(double height);
    Q_INVOKABLE void setWontFitHeight(double height);
    Q_INVOKABLE void scrolled(double offsetY, double visibleHeight, double contentHeight);
    // The row at `index` opens its card (held and free rows).
    Q_INVOKABLE void openRow(int index);
    // The end-of-day action at `index`.
    Q_INVOKABLE void act(int index);
    // Reads the model again now.
    void refresh();

  signals:
    void changed();
    // The height limit, and the scroll position's "more below", change on
    // their own: the measures the view reports back tell only these.
    void limitChanged();
    void scrollChanged();

  private:
    AppModel& model_;
    DayBarModel* bar_;
    WontFitRowView* wontFit_;
    day::BookOfferModel* bookOffer_;
    QString pinnedId_;
    double columnHeight_ = 0;
    bool inCard_ = false;
    bool glassSea_ = false;
    double barHeight_ = 0;
    double wontFitHeight_ = 0;
    bool moreBelow_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    day::DaySectionModel section_;
};

} // namespace brx
