#pragma once

// The workstreams page: the user's open work grouped by what it is for.
// Areas hold workstream cards that unfold into their items; one workstream
// can be opened on its own, grouped by whose move each item is; items the
// map left unplaced stand in a group of their own. Above them the header
// (back, the "Only my moves" filter, "Group again from scratch"), a one-time
// intro and the "Needs you now" chips. The page keeps only what it shows
// (opened, unfolded, filter, the dialogs and their typed texts); areas,
// workstreams, items and balls are read from the app model at each change,
// and every change of the map goes through the app model.
//
// The body is one list of rows (an area's heading, a workstream card's
// header, an item, a group's heading), each saying where it sits in its
// card, so that the view keeps its delegates when a workstream folds or an
// item moves.

#include "foundation/SoonOnce.h"
#include "model/Loop.h"
#include "model/records/WorkstreamMap.h"
#include "ui/FollowingRows.h"
#include "windows/WorkstreamsModel.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brx {
class AppModel;
class UserDefaults;
} // namespace brx

namespace brx::workstreams {

// The user-defaults key of the dismissed intro.
inline const char* const kIntroSeenKey = "BrenvixWorkstreamsIntroSeen";
// The "Needs you now" row shows at most this many chips.
inline constexpr size_t chipsShown = 4;

// What the page remembers while it lives.
struct PageState {
    std::optional<QString> zoomed;        // the opened workstream
    std::set<QString> expanded;           // unfolded workstream cards
    bool mineOnly = false;                // only workstreams with a move of the user's
    bool introSeen = false;               // kept in the user defaults
    std::optional<WorkstreamMap::Stream> renaming;
    QString renameText;
    std::optional<Loop> newFor;
    QString newName;
    QString newArea;
};

// How a ball is shown: its colour's name ("dusk", "seaglass", "sea",
// "quiet"), the dot's help text and the heading of its group.
QString ballName(Ball ball);
QString ballDotHelp(Ball ball);
QString ballHeading(Ball ball);

// The second line of a workstream card, from its items and its ball.
QString statusLine(const AppModel& model, const WorkstreamMap& map, const LoopList& items, Ball ball);
// The one-line ask of a chip: who is asked and for what.
QString askLine(const AppModel& model, const Loop& loop);
// The area "New workstream…" proposes for the item: its counterpart's
// company, else "Personal" for a reminder or a promise made to the user,
// else nothing.
QString areaGuess(const Loop& loop);
// A name as a menu title: "&" doubled, so that it shows as itself.
QString menuTitle(const QString& name);

// One row of the page's body.
struct PageRow {
    QString id;
    QString kind; // "area", "stream", "zoomHead", "group", "unsureHead", "item"
    QString title;
    QString detail;       // the status line, the "yours" count, the hint
    bool coral = false;   // the detail (or the heading) in coral
    QString ball;         // the ball's colour name
    QString ballHelp;
    QString streamID;     // the row's workstream ("" in the unsure group)
    QString loopID;
    bool unfolded = false;
    QString foldSymbol;
    QString foldHelp;
    QString foldSpoken;
    QString openHelp;
    QString badge;        // the count of the user's moves, "" for none
    QString badgeHelp;
    bool separator = false; // a hairline over the row
    bool inArea = false;    // the row lies in an area card
    bool cardTop = false;   // the first row of its card
    bool cardBottom = false; // the last row of its card
    bool areaEnd = false;   // the last row of its area card
    bool gapAbove = false;  // an area's heading under the area before it
    QVariantMap planRow;    // an item's plan row
    friend bool operator==(const PageRow&, const PageRow&) = default;
    QVariantMap toMap() const;
};

struct Chip {
    QString id;
    QString text;
    QString help;
    bool focused = false;
    friend bool operator==(const Chip&, const Chip&) = default;
    QVariantMap toMap() const;
};

// The body's rows: the opened workstream's groups, or the areas with their
// cards, then the unsure group.
std::vector<PageRow> pageRows(AppModel& model, const PageState& state);
// The first four items that are a coding agent's turn or due now.
std::vector<Chip> needsYouChips(AppModel& model);

// A menu built when it opens: actions, dividers, headings and submenus; a
// choice comes back by its number.
struct MenuEntry {
    QString kind; // "action", "divider", "heading", "submenu"
    QString title;
    bool enabled = true;
    int choice = -1;
    std::vector<MenuEntry> entries;
    QVariantMap toMap() const;
};

class PageRows : public FollowingRows<PageRow> {
    Q_OBJECT
  public:
    using FollowingRows<PageRow>::FollowingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

class ChipRows : public FollowingRows<Chip> {
    Q_OBJECT
  public:
    using FollowingRows<Chip>::FollowingRows;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The page for QML: made by its host with the app model; brings the map up
// to date when it is made and whenever the ids of the items to group change.
class WorkstreamsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its host with the app model")

    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString busyText READ busyText NOTIFY changed)
    Q_PROPERTY(bool busySpinning READ busySpinning NOTIFY changed)
    Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
    Q_PROPERTY(bool introShown READ introShown NOTIFY changed)
    Q_PROPERTY(QString introText READ introText NOTIFY changed)
    Q_PROPERTY(QString chipsLabel READ chipsLabel CONSTANT)
    Q_PROPERTY(QAbstractListModel* chips READ chips CONSTANT)
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QVariantMap dialogs READ dialogs CONSTANT)
    Q_PROPERTY(bool renameOpen READ renameOpen NOTIFY changed)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY changed)
    Q_PROPERTY(bool newOpen READ newOpen NOTIFY changed)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY changed)
    Q_PROPERTY(QString newArea READ newArea WRITE setNewArea NOTIFY changed)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    WorkstreamsPageState(AppModel& model, QObject* parent = nullptr);

    bool busy() const;
    QString busyText() const;
    bool busySpinning() const;
    QVariantMap header() const;
    bool introShown() const;
    QString introText() const;
    static QString chipsLabel();
    QAbstractListModel* chips() { return &chips_; }
    QAbstractListModel* rows() { return &rows_; }
    static QVariantMap dialogs();
    bool renameOpen() const { return state_.renaming.has_value(); }
    QString renameText() const { return state_.renameText; }
    void setRenameText(const QString& text);
    bool newOpen() const { return state_.newFor.has_value(); }
    QString newName() const { return state_.newName; }
    void setNewName(const QString& text);
    QString newArea() const { return state_.newArea; }
    void setNewArea(const QString& text);
    QVariantList menu() const;
    static QVariantMap layout();
    const PageState& state() const { return state_; }
    const std::vector<MenuEntry>& menuEntries() const { return menu_; }
    // The rows as records (for tests: the view reads the row models).
    const std::vector<PageRow>& bodyRows() const { return rows_.rows(); }
    const std::vector<Chip>& chipRows() const { return chips_.rows(); }

    // The header's actions.
    Q_INVOKABLE void allWork();
    Q_INVOKABLE void toggleMineOnly();
    Q_INVOKABLE void groupAgain();
    Q_INVOKABLE void dismissIntro();
    // A card's actions.
    Q_INVOKABLE void toggleFold(const QString& streamID);
    Q_INVOKABLE void openStream(const QString& streamID);
    Q_INVOKABLE void openChip(const QString& loopID);
    Q_INVOKABLE void openRow(const QString& loopID);
    // The menus: a workstream's (rename, merge into) and an item's (move
    // to, new workstream); `menu` holds the entries until the next opening.
    Q_INVOKABLE void openStreamMenu(const QString& streamID);
    Q_INVOKABLE void openItemMenu(const QString& loopID);
    Q_INVOKABLE void choose(int choice);
    // The dialogs' buttons; the platform's dismissal is a cancel.
    Q_INVOKABLE void rename();
    Q_INVOKABLE void cancelRename();
    Q_INVOKABLE void moveToNew();
    Q_INVOKABLE void cancelNew();

  signals:
    void changed();
    void menuChanged();

  private:
    void refresh();
    void startRename(const QString& streamID);
    void startNewWorkstream(const QString& loopID);

    AppModel& model_;
    PageState state_;
    PageRows rows_;
    ChipRows chips_;
    std::vector<MenuEntry> menu_;
    // What each choice of the open menu does.
    std::vector<std::function<void()>> choices_;
    std::vector<QString> itemIDs_;
    bool built_ = false;
    bool nothingOpen_ = false;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::workstreams
