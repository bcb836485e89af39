#pragma once

// The Email and Agents homes: what needs the user from one source as rows the
// keyboard walks (CardsPage.qml, PageRow.qml). Each item row opens its item
// on Today; a row of an agent at work only informs. A home whose source is
// not set up shows a pointer to Settings with two sample rows instead.
//
// The lists and the sections are worked out here; the view only draws them.

#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/LoopEnums.h"
#include "model/records/ProductHome.h"
#include "ui/SourceLogos.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
struct AgentWork;
struct Loop;
} // namespace brx

namespace brx::day {
class BookEntriesModel;
} // namespace brx::day
Q_MOC_INCLUDE("day/BookEntries.h")

namespace brx::windows {

class PageLookView;
Q_MOC_INCLUDE("windows/pages/PageBlocks.h")

// One row of a cards page as drawn.
struct PageRowData {
    // The item the row opens; empty for an agent at work, which opens nothing.
    QString id{};
    std::optional<LogoAsset> logo{};
    QString symbol{};
    QString name{};
    QString place{};
    QString line{};
    QString reason{};
    QString stance{};
    // The stance commits the user (a yes, a date, a price): drawn strong.
    bool stanceCommits = false;
    QString age{};
    bool selected = false;
    QString toolTip{};
    friend bool operator==(const PageRowData&, const PageRowData&) = default;
};

// One coding agent at work as its row reads.
struct AtWorkRow {
    LoopSource source = LoopSource::added;
    QString name{};
    QString place{};
    QString line{};
    QString length{};
};
// One row per agent, in order: the source's name, "in <project>", "Working"
// and how long it has worked by `now`.
std::vector<AtWorkRow> atWorkRows(const std::vector<AgentWork>& agents, Timestamp now);

// Where the tail that can wait begins: none for a list of at most `limit`
// items; else just after the last item that leads the morning, when at least
// two items follow it; none otherwise.
std::optional<std::size_t> canWaitStart(const std::vector<Loop>& items, const std::function<bool(const Loop&)>& leads,
                                        std::size_t limit = 10);
// "1 matters today" / "<n> matter today", and "<m> can wait".
std::pair<QString, QString> matterCountTexts(std::size_t count, std::size_t canWaitCount);

// What one page is made of.
struct CardsPageInputs {
    QString title{};
    std::vector<Loop> loops{};
    std::vector<Loop> canWait{};
    // An item row's second line.
    std::function<QString(const Loop&)> line{};
    std::optional<QString> empty{};
    QString settingsTab{};
    std::vector<AtWorkRow> working{};
    std::vector<Loop> waiting{};
    // The title of the page's main pill button, when it has one.
    QString primaryTitle{};
    std::vector<Activity> recent{};
};

// One section: its heading (none: no heading), the space above the heading,
// and its rows. The recent section carries its entries instead of rows.
struct CardsSection {
    std::optional<QString> heading{};
    double topSpace = 0;
    std::vector<PageRowData> rows{};
    std::vector<Activity> recent{};
};

struct CardsLayout {
    std::vector<CardsSection> sections{};
    // Shown when there are neither items nor agents at work.
    std::optional<QString> emptyText{};
    // Its place among the sections: after the section at this index - 1.
    std::size_t emptyAfter = 0;
    // The item ids in key order: the items, those that can wait, the waits.
    QStringList order{};
};

// How an item becomes a row; the page's own line is applied by the layout.
using ItemRow = std::function<PageRowData(const Loop&)>;
// An item's row as the model gives it at `now`: its logo or kind symbol, the
// shown name, the agent's folder, the reason and the stance (neither while
// it is on its way) and its age.
PageRowData pageItemRow(const AppModel& model, const Loop& loop, Timestamp now);
CardsLayout cardsLayout(const CardsPageInputs& in, bool oneList, const QString& picked, const ItemRow& itemRow);

// The Email home's page, or none when Gmail is not set up and nothing from
// it needs the user.
std::optional<CardsPageInputs> inboxPageInputs(AppModel& model);
// The Agents home's page, or none when agents are not set up and no agent
// card is open.
std::optional<CardsPageInputs> agentsPageInputs(AppModel& model);

// The sample rows of a home's pointer to Settings (the Email or Agents home).
std::vector<PageRowData> pointerSampleRows(ProductHome home);

// The page of the Email or the Agents home, following the model.
class CardsPageView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page frame with the model")
    Q_PROPERTY(brx::windows::PageLookView* look READ look CONSTANT)
    // The pointer to Settings stands instead of the list.
    Q_PROPERTY(bool isPointer READ isPointer NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString pointerButton READ pointerButton NOTIFY changed)
    Q_PROPERTY(QString pointerTab READ pointerTab NOTIFY changed)
    Q_PROPERTY(QString pointerExplainer READ pointerExplainer NOTIFY changed)
    Q_PROPERTY(QVariantList sampleRows READ sampleRows NOTIFY changed)
    // Each {heading, hasHeading, topSpace, rows, recent (true for the
    // section of recentEntries), emptyBefore}; a row
    // {id, opens, logo, logoInk, glyph, name, place, line, reason, stance,
    // stanceCommits, age, selected, toolTip}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(double emptyInset READ emptyInset NOTIFY changed)
    Q_PROPERTY(double emptyTop READ emptyTop NOTIFY changed)
    Q_PROPERTY(QStringList order READ order NOTIFY changed)
    Q_PROPERTY(QString picked READ picked WRITE setPicked NOTIFY pickedChanged)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    // The one-list look's more menu item, else the "Settings" pill.
    Q_PROPERTY(QString settingsTitle READ settingsTitle NOTIFY changed)
    Q_PROPERTY(bool settingsInMenu READ settingsInMenu NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString backWord READ backWord CONSTANT)
    // The recent section's entries, one open at a time.
    Q_PROPERTY(brx::day::BookEntriesModel* recentEntries READ recentEntries CONSTANT)

    // The numbers: the list's width and inset, the rows' spacing and insets,
    // the icon, and the text sizes of the row's lines.
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(double listInset READ listInset CONSTANT)
    Q_PROPERTY(double sectionSpacing READ sectionSpacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double rowInsetX READ rowInsetX CONSTANT)
    Q_PROPERTY(double rowInsetY READ rowInsetY CONSTANT)
    Q_PROPERTY(double iconSize READ iconSize CONSTANT)
    Q_PROPERTY(double symbolSize READ symbolSize CONSTANT)
    Q_PROPERTY(double nameSize READ nameSize CONSTANT)
    Q_PROPERTY(double placeSize READ placeSize CONSTANT)
    Q_PROPERTY(double lineSize READ lineSize CONSTANT)
    Q_PROPERTY(double ageSize READ ageSize CONSTANT)
    Q_PROPERTY(double emptySize READ emptySize CONSTANT)
    Q_PROPERTY(double headingBelow READ headingBelow CONSTANT)

  public:
    CardsPageView(AppModel& model, ProductHome home, QObject* parent = nullptr);
    ~CardsPageView() override;

    PageLookView* look() const { return look_; }
    bool isPointer() const { return !inputs_.has_value(); }
    QString title() const;
    QString pointerButton() const;
    QString pointerTab() const;
    QString pointerExplainer() const;
    QVariantList sampleRows() const;
    QVariantList sections() const;
    const CardsLayout& layout() const { return layout_; }
    day::BookEntriesModel* recentEntries() const { return recentEntries_; }
    QString emptyText() const { return layout_.emptyText.value_or(QString()); }
    double emptyInset() const;
    double emptyTop() const;
    QStringList order() const { return layout_.order; }
    QString picked() const { return picked_; }
    void setPicked(const QString& id);
    QString primaryTitle() const { return inputs_ ? inputs_->primaryTitle : QString(); }
    QString settingsTitle() const;
    bool settingsInMenu() const { return oneList_; }
    static QString hint() { return QStringLiteral("Click any row to open it in Today"); }
    static QString backWord() { return QStringLiteral("back"); }
    static QString openToolTip() { return QStringLiteral("Open it in Today"); }

    static double maxWidth() { return 720; }
    static double listInset() { return 18; }
    static double sectionSpacing() { return 2; }
    static double rowSpacing() { return 11; }
    static double rowInsetX() { return 12; }
    static double rowInsetY() { return 8; }
    static double iconSize() { return 28; }
    static double symbolSize() { return 13; }
    static double nameSize() { return 13.5; }
    static double placeSize() { return 12; }
    static double lineSize() { return 12.5; }
    static double ageSize() { return 12; }
    static double emptySize() { return 14.5; }
    static double headingBelow() { return 4; }

    // Picks the item and opens it on Today.
    Q_INVOKABLE void open(const QString& id);
    // An item row's right-click menu, whose Open is the row's; none for an
    // id that is no item row of the page.
    Q_INVOKABLE QObject* itemMenu(const QString& id);
    // The Settings window on the page's tab.
    Q_INVOKABLE void openSettingsTab();
    Q_INVOKABLE void runPrimary();
    // Escape: back to Today.
    Q_INVOKABLE void back();

    // Opens a link in the browser ("Open Gmail"); tests record.
    std::function<void(const QString&)> openLink;

  signals:
    void changed();
    void pickedChanged();

  private:
    void recompute();

    AppModel& model_;
    ProductHome home_;
    PageLookView* look_;
    day::BookEntriesModel* recentEntries_;
    std::optional<CardsPageInputs> inputs_;
    CardsLayout layout_;
    bool oneList_ = false;
    Timestamp now_{};
    QString picked_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

// The address "Open Gmail" opens.
QString gmailWebAddress();

} // namespace brx::windows
