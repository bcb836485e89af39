#pragma once

// The day's plan drawn as a column of sections: what coding agents wait on,
// the meeting coming up (with Join and Open meeting), what fits a free
// stretch, what else is due, what is for after work, who the user waits on
// (behind a toggle) and what can wait (five shown of seven or more, and,
// once the day is over, a way to leave them for the next work day). Above
// them, once the day is over, the day review card.

#include "day/GamePlan.h"
#include "day/PlanRow.h"
#include "foundation/Codec.h"
#include "foundation/SoonOnce.h"
#include "foundation/Url.h"
#include "ui/FollowingRows.h"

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
} // namespace brx

namespace brx::day {

class DayReviewCardModel;

// The colour of a section's title.
enum class FeedTitleRole { sea, coral, purple, secondary };

// What the feed remembers while it lives; a new feed starts with both off.
struct FeedState {
    bool showAllLater = false; // the sections that can wait show everything
    bool showsWaiting = false; // the people the user waits on are shown
};

struct FeedMeeting {
    QString id{};
    bool join = false; // a web link, and the start at most 15 minutes away
    QString openHelp{};
    friend bool operator==(const FeedMeeting&, const FeedMeeting&) = default;
};

struct FeedSection {
    QString id{};
    bool waiting = false; // drawn as the toggle over the people waited on
    QString title{};
    std::optional<QString> note{};
    FeedTitleRole titleRole = FeedTitleRole::secondary;
    // The rows shown; for the waiting section only while it is open.
    std::vector<PlanRowModel> rows{};
    std::optional<QString> showMore{}; // "Show 2 more that can wait"
    std::optional<QString> leave{};    // "Leave these for tomorrow"
    std::optional<QString> leaveHelp{};
    std::optional<FeedMeeting> meeting{};
    QString waitingText{}; // "Waiting on " and the names
    QString waitingHelp{};
    friend bool operator==(const FeedSection&, const FeedSection&) = default;
};

// What the feed says beside its sections: the plan's headline (as the AI
// worded it, when it did), the plan's notes, and the fixes started on their
// own with the way to bring up the open ones.
struct FeedHeadParts {
    QString headline{};
    QVariantList notes{}; // each {text, symbol}
    QString startedFixes{}; // empty without started fixes
    QString startedFixesButton{}; // empty without an open card to bring up
    QString startedFixesHelp{};
    friend bool operator==(const FeedHeadParts&, const FeedHeadParts&) = default;
};

FeedHeadParts feedHeadParts(AppModel& model, const GamePlan& plan);

struct GamePlanFeedParts {
    bool review = false; // the day is over and there is a review to show
    std::vector<FeedSection> sections{};
    friend bool operator==(const GamePlanFeedParts&, const GamePlanFeedParts&) = default;
};

// The feed for `plan` as the model stands now.
GamePlanFeedParts gamePlanFeedParts(AppModel& model, const GamePlan& plan, FeedState state);

// The people a waiting section names: each item's counterpart's first name,
// once each; up to three as the locale's "and" list, from four on the first
// two, " and ", the number of the others and " more".
QString waitingNames(const std::vector<Loop>& loops);

// The call link "Join" opens: a web link (http or https with a host) of a
// meeting that starts at most 900 seconds after `now` or has started; none
// otherwise, so no other kind of link is ever handed to the desktop.
std::optional<Url> meetingJoinLink(const Meeting& meeting, Timestamp now);

// The feed's sizes and spacings.
QVariantMap gamePlanFeedLayout();

// One section as the feed draws it, keyed by the section's id.
struct FeedSectionRow {
    QString id;
    QVariantMap section;
    friend bool operator==(const FeedSectionRow&, const FeedSectionRow&) = default;
};

// The feed's sections as a list model that follows each new plan by section
// id, so a section's view stays while its rows change: the people waited on
// fade in and out as the toggle opens and closes them.
class FeedSectionList : public FollowingRows<FeedSectionRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the game plan feed")

  public:
    enum Role { SectionRole = Qt::UserRole + 1 };
    using FollowingRows::FollowingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The feed for QML. The panel makes one per feed it shows and hands it each
// new plan; the feed's state lives here and starts afresh with a new model.
class GamePlanFeedModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the app model and the plan")

    Q_PROPERTY(brx::day::FeedSectionList* sections READ sections CONSTANT)
    Q_PROPERTY(bool reviewVisible READ reviewVisible NOTIFY changed)
    Q_PROPERTY(brx::day::DayReviewCardModel* review READ review CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QVariantList notes READ notes NOTIFY changed)
    Q_PROPERTY(QString startedFixes READ startedFixes NOTIFY changed)
    Q_PROPERTY(QString startedFixesButton READ startedFixesButton NOTIFY changed)
    Q_PROPERTY(QString startedFixesHelp READ startedFixesHelp NOTIFY changed)

  public:
    GamePlanFeedModel(AppModel& model, GamePlan plan, QObject* parent = nullptr);

    // Shows `plan` from now on; a new headline is asked to be worded
    // (day/PlanHeadline.h).
    void setPlan(GamePlan plan);

    FeedSectionList* sections() const { return sections_; }
    bool reviewVisible() const { return parts_.review; }
    DayReviewCardModel* review() const { return review_; }
    static QVariantMap layout() { return gamePlanFeedLayout(); }
    const GamePlanFeedParts& parts() const { return parts_; }
    FeedState state() const { return state_; }

    QString headline() const { return head_.headline; }
    QVariantList notes() const { return head_.notes; }
    QString startedFixes() const { return head_.startedFixes; }
    QString startedFixesButton() const { return head_.startedFixesButton; }
    QString startedFixesHelp() const { return head_.startedFixesHelp; }

    Q_INVOKABLE void showAllLater();
    // Brings up the open started fixes: the one card, or a deck of them.
    Q_INVOKABLE void showStartedFixes();
    Q_INVOKABLE void toggleWaiting();
    Q_INVOKABLE void leaveForTomorrow();
    Q_INVOKABLE void join(const QString& meetingID);
    Q_INVOKABLE void openMeeting(const QString& meetingID);
    Q_INVOKABLE void openRow(const QString& loopID);

  signals:
    void changed();

  private:
    void refresh();
    const Meeting* meeting(const QString& id) const;

    AppModel& model_;
    GamePlan plan_;
    FeedState state_;
    DayReviewCardModel* review_;
    FeedSectionList* sections_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    // Armed on every field the last reading read (the end of the day behind
    // the review and the leave button, what the plan's notes read, ...).
    std::shared_ptr<ChangeHandler> tracking_;
    GamePlanFeedParts parts_;
    FeedHeadParts head_;
};

} // namespace brx::day
