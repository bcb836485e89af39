#pragma once

// The app model's side of the glass look: the glance's two lines of the
// day, the actions it offers on the whole list and what each does, the
// sea's height behind the glass and whether the sea may give way to its
// beach, and the lines of a wait and of a meeting that the Today glass
// view and the notebook show. All of it reads the model on the main thread;
// only performing an action changes it.

#include "day/GamePlan.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/PromiseLens.h"
#include "ui/Theme.h"

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::list {

// An action on the whole list, in the glance's offering order; the two
// counted ones carry the number shown, taken when the list was built.
struct GlanceListAction {
    enum class Kind { dismissAll, stopWaitingOnAll, goThrough, leaveForTomorrow };
    Kind kind = Kind::goThrough;
    qint64 count = 0; // dismissAll and stopWaitingOnAll only
    friend bool operator==(const GlanceListAction&, const GlanceListAction&) = default;
};

// The actions to offer now: go through the cards (two or more need the
// user, the plan is not due, not the classic look), leave for tomorrow
// (after the working day, with a card that may go), put away everything
// (two or more dismissable cards) and, unless the day is done and clear,
// stop waiting on everything (two or more follow-ups).
std::vector<GlanceListAction> glanceListActions(AppModel& model);

// The button title and help text of an action.
QString glanceActionTitle(const GlanceListAction& action);
QString glanceActionHelp(const GlanceListAction& action);

// Runs the action's model operation on the cards as they are now.
void performGlanceListAction(AppModel& model, const GlanceListAction& action);

// The plan's glance with its agents part told as the agents waiting beyond
// those already counted as asking the user ("1 more agent waiting",
// "3 more agents waiting", or dropped); the glance as it is when the list
// is clear for the day or no agent asks.
QString glanceDetailWithAgents(const std::vector<GamePlan::Section>& sections, const QString& glance,
                               const std::vector<GamePlan::GlancePart>& parts, const PromiseLens::Day& day);

// The glance's headline (the day's headline over the needs-you cards) and
// its detail: how to begin when nothing is connected, when nothing needs
// the user during the day what comes next ("Next: Design review · today
// 3:30 PM · waiting on Ann and Bo", "No meetings ahead"), else the plan's
// glance.
std::pair<QString, QString> glanceLines(AppModel& model);

// The sea's height: 0 when the list is clear for the day or nothing needs
// the user, else 0.2 + 0.7 × open ÷ (open + closed today).
double glassVesk(AppModel& model);
double glassVesk(bool brenvix, qsizetype open, qsizetype closedToday);

// The sea may show its beach: no card of the list is focused, and nothing
// stands beside the glass view (History, a person) or in the day's pane (a
// meeting of the game plan).
bool seaShowsBeach(AppModel& model);

} // namespace brx::list

namespace brx {

// The glance's three controls: the search button, the History button and
// the menu of the whole list's actions (shown only while one is offered).
// Each button first closes every page over the list, opens its own and
// brings the main window forward.
//   GlassGlanceTools { tools: panel.glanceTools }
class GlassGlanceToolsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")
    Q_PROPERTY(QString searchHelp READ searchHelp CONSTANT)
    Q_PROPERTY(QString historyHelp READ historyHelp CONSTANT)
    Q_PROPERTY(QString menuHelp READ menuHelp CONSTANT)
    Q_PROPERTY(bool menuShown READ menuShown NOTIFY changed)
    // Maps with "title" and "help", in offering order.
    Q_PROPERTY(QVariantList actions READ actionMaps NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    // The list menu's "…": the glass text step of 11 points, semibold.
    Q_PROPERTY(int menuType READ menuType CONSTANT)

  public:
    // `openInWindow` brings the main window forward.
    GlassGlanceToolsModel(AppModel& model, std::function<void()> openInWindow, QObject* parent = nullptr);
    ~GlassGlanceToolsModel() override;

    static QString searchHelp() { return QStringLiteral("Ask Brenvix, in the window (Ctrl+K)"); }
    static QString historyHelp() { return QStringLiteral("Zozazo, in the window (Ctrl+Y)"); }
    static QString menuHelp() { return QStringLiteral("More for everything in the list"); }
    bool menuShown() const { return !actions_.empty(); }
    const std::vector<list::GlanceListAction>& actions() const { return actions_; }
    QVariantList actionMaps() const;
    static double spacing() { return 2; }
    static int menuType() { return int(GlassType::label); }

    Q_INVOKABLE void search();
    Q_INVOKABLE void history();
    // Performs the action at `index` of the list as it is now drawn.
    Q_INVOKABLE void choose(int index);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::function<void()> openInWindow_;
    std::vector<list::GlanceListAction> actions_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx
