#pragma once

// The footer bar at the foot of the list panel: one status element (the
// toast in the bar, the coding agents at work, the first days' key hints or
// the status line with its dot), a gap, then the panel's tools (Open
// Brenvix, or Ask and History), the wind-down toggle, the settings menu and
// the settings key. Everything it shows is decided here; the view only
// reports whether the long key hint fits on one line.
//   PanelFooter { footer: <PanelFooterModel> }   // panel/qml/PanelFooter.qml

#include "model/records/AgentWork.h"

#include "foundation/SoonOnce.h"
#include "ui/ToldValues.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class ChangeHandler;
class PanelViewState;
class SettingsMenuModel;
namespace list {
class SyncProblemLineModel;
}
Q_MOC_INCLUDE("panel/SourceHealthLine.h")
Q_MOC_INCLUDE("panel/SettingsMenu.h")

namespace list {

// ---- What the bar shows

// The status element, the first that holds: the toast in the bar (glass
// two panes and a toast still up), the agents at work (not while mail is
// being read), the key hints of the first days (not in the compact list),
// else the status line.
enum class FooterStatus { toast, agents, hints, statusLine };
struct FooterStatusFacts {
    bool glassTwoPane = false;
    bool toastUp = false;
    bool reading = false;
    bool agentsWorking = false;
    bool firstDays = false;
    bool compact = false;
};
FooterStatus footerStatus(const FooterStatusFacts& facts);

// The status line's dot: "Dusk" with a problem, a sync problem or a clock
// ahead; "Seaglass" with a source connected outside demo mode; else the
// secondary ink.
enum class FooterDot { dusk, seaglass, secondary };
FooterDot footerDot(bool problem, bool syncProblem, bool clockAhead, bool demoMode, bool sourceConnected);

// The first days' key hints: the long line, the short one for a narrow bar,
// and the help. `actKey` is the key that acts on a card that needs a look
// first (none: Return acts).
struct FooterHints {
    QString longText;
    QString shortText;
    QString help;
    friend bool operator==(const FooterHints&, const FooterHints&) = default;
};
FooterHints footerHints(const std::optional<QString>& actKey, bool itemPanel, const QString& statusLine);

// The agents' line and its help.
struct AgentLines {
    QString line;
    QString detail;
    friend bool operator==(const AgentLines&, const AgentLines&) = default;
};
QString agentsHelp(const QString& detail, const QString& statusLine);

// The tools at the bar's right end, and the help and symbol of each.
struct FooterToolFacts {
    bool compact = false;
    bool glassSea = false;
    bool glassTwoPane = false;
    bool glassOneList = false;
    bool inWindow = false;
    bool paletteOpen = false;
    bool historyOpen = false;
    bool windingDown = false;
};
struct FooterTools {
    bool glanceTools = false; // the glass glance tools (compact glass list)
    bool openWindow = false;  // the "Open Brenvix" button (compact list)
    bool ask = false;
    bool askKey = false; // Ask takes Ctrl+K
    QString askHelp;
    bool history = false;
    QString historyHelp;
    bool windDown = false;
    QString windDownSymbol;
    QString windDownHelp;
    bool settingsMenu = false;
    bool settingsKey = false; // the hidden button that takes Ctrl+,
    friend bool operator==(const FooterTools&, const FooterTools&) = default;
};
FooterTools footerTools(const FooterToolFacts& facts);

// The bar's keys, as Qt key sequences, and what each does. Ctrl+K goes only
// where no menu bar has it (the main window's Go menu takes it there).
enum class FooterKey { openWindow, ask, history, settings };
struct FooterShortcut {
    QString sequence;
    FooterKey key;
    friend bool operator==(const FooterShortcut&, const FooterShortcut&) = default;
};
std::vector<FooterShortcut> footerShortcuts(const FooterTools& tools, bool inWindow);

// ---- Services the bar reads and runs

// The first days: a first day is set, no problem shows, no mail is being
// read, not in demo mode, a source is connected and today is less than
// three days after the first.
bool inFirstDays(const AppModel& model);
// The key that acts on the focused card when it is open and needs a look
// first: "Ctrl+↩ Ctrl+↩" with the item panel, "Ctrl+↩" without; else none.
std::optional<QString> lookFirstKeys(AppModel& model, bool itemPanel);
// The agents at work as the bar words them; none when none work.
std::optional<AgentLines> agentsAtWorkLines(const std::vector<AgentWork>& agents, Timestamp now);
// Ask: History, People and the person's page close, then the palette flips.
void toggleAsk(AppModel& model);
// History: the palette, People and the person's page close, then History
// flips (closing it clears the day book's page).
void toggleHistory(AppModel& model);

} // namespace list

class PanelFooterModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the list panel")

    // "toast", "agents", "hints" or "statusLine".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

    // The toast in the bar; its id changes with each new toast.
    Q_PROPERTY(QString toastId READ toastId NOTIFY changed)
    Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
    Q_PROPERTY(bool toastUndoable READ toastUndoable NOTIFY changed)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT)
    Q_PROPERTY(bool toastNeedsAttention READ toastNeedsAttention NOTIFY changed)
    Q_PROPERTY(QString offerTitle READ offerTitle NOTIFY changed)
    Q_PROPERTY(QString offerHelp READ offerHelp NOTIFY changed)

    Q_PROPERTY(QString agentsSymbol READ agentsSymbol CONSTANT)
    Q_PROPERTY(QString agentsLine READ agentsLine NOTIFY changed)
    Q_PROPERTY(QString agentsHelp READ agentsHelpText NOTIFY changed)

    // The hints: both lines (the view measures the long one), the one shown
    // and the help. The view sets `hintFits`.
    Q_PROPERTY(QString hintLong READ hintLong NOTIFY changed)
    Q_PROPERTY(QString hintShort READ hintShort NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintChanged)
    Q_PROPERTY(QString hintHelp READ hintHelp NOTIFY changed)
    Q_PROPERTY(bool hintFits READ hintFits WRITE setHintFits NOTIFY hintChanged)

    // The status line: the dot ("dusk", "seaglass", "secondary"), its size,
    // the text, and its ink ("inkSoft" or "secondary").
    Q_PROPERTY(QString dot READ dot NOTIFY changed)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusInk READ statusInk NOTIFY changed)
    // Beside the dot, in place of the status text while the sync with the
    // phone fails or the clock is ahead: the sync problem's own line, with
    // its Retry.
    Q_PROPERTY(brx::list::SyncProblemLineModel* syncProblem READ syncProblem CONSTANT)

    // The tools.
    Q_PROPERTY(bool openWindowShown READ openWindowShown NOTIFY changed)
    Q_PROPERTY(QString openWindowTitle READ openWindowTitle CONSTANT)
    Q_PROPERTY(QString openWindowHelp READ openWindowHelp CONSTANT)
    Q_PROPERTY(bool askShown READ askShown NOTIFY changed)
    Q_PROPERTY(bool askActive READ askActive NOTIFY changed)
    Q_PROPERTY(QString askSymbol READ askSymbol CONSTANT)
    Q_PROPERTY(QString askHelp READ askHelp NOTIFY changed)
    Q_PROPERTY(bool historyShown READ historyShown NOTIFY changed)
    Q_PROPERTY(bool historyActive READ historyActive NOTIFY changed)
    Q_PROPERTY(QString historySymbol READ historySymbol CONSTANT)
    Q_PROPERTY(QString historyHelp READ historyHelp NOTIFY changed)
    Q_PROPERTY(bool windDownShown READ windDownShown NOTIFY changed)
    Q_PROPERTY(bool windDownActive READ windDownActive NOTIFY changed)
    Q_PROPERTY(QString windDownSymbol READ windDownSymbol NOTIFY changed)
    Q_PROPERTY(QString windDownHelp READ windDownHelp NOTIFY changed)
    Q_PROPERTY(bool settingsMenuShown READ settingsMenuShown NOTIFY changed)
    Q_PROPERTY(brx::SettingsMenuModel* settingsMenu READ settingsMenu CONSTANT)
    // The bar's keys: maps with "sequence" and "key" (a number for `shortcut`).
    Q_PROPERTY(QVariantList shortcuts READ shortcutMaps NOTIFY shortcutsChanged)

  public:
    using AgentLinesOf = std::function<std::optional<list::AgentLines>(const AppModel&)>;

    PanelFooterModel(AppModel& model, PanelViewState& state, QObject* parent = nullptr);
    ~PanelFooterModel() override;

    // The agents' words; the app's come from the agents at work (others for
    // tests).
    void setAgentLines(AgentLinesOf of);
    // What opening the main and the settings windows does (the app's
    // windows unless told otherwise, for tests).
    void setOpenWindows(std::function<void()> main, std::function<void()> settings);

    // Works the bar out again now.
    void refresh();

    QString status() const;
    double spacing() const { return 8; }
    QString toastId() const { return toastId_; }
    QString toastText() const { return toastText_; }
    bool toastUndoable() const { return toastUndoable_; }
    QString undoTitle() const { return QStringLiteral("Undo"); }
    bool toastNeedsAttention() const { return toastNeedsAttention_; }
    QString offerTitle() const { return offerTitle_; }
    QString offerHelp() const { return offerHelp_; }
    QString agentsSymbol() const { return QStringLiteral("terminal"); }
    QString agentsLine() const { return agents_ ? agents_->line : QString(); }
    QString agentsHelpText() const { return agentsHelp_; }
    QString hintLong() const { return hints_.longText; }
    QString hintShort() const { return hints_.shortText; }
    QString hintText() const { return hintFits_ ? hints_.longText : hints_.shortText; }
    QString hintHelp() const { return hints_.help; }
    bool hintFits() const { return hintFits_; }
    void setHintFits(bool fits);
    QString dot() const;
    double dotSize() const { return 6; }
    QString statusText() const { return statusText_; }
    QString statusInk() const { return glassSea_ ? QStringLiteral("inkSoft") : QStringLiteral("secondary"); }
    bool openWindowShown() const { return tools_.openWindow; }
    QString openWindowTitle() const { return QStringLiteral("Open Brenvix"); }
    QString openWindowHelp() const;
    bool askShown() const { return tools_.ask; }
    bool askActive() const { return paletteOpen_; }
    QString askSymbol() const { return QStringLiteral("magnifyingglass"); }
    QString askHelp() const { return tools_.askHelp; }
    bool historyShown() const { return tools_.history; }
    bool historyActive() const { return historyOpen_; }
    QString historySymbol() const { return QStringLiteral("clock"); }
    QString historyHelp() const { return tools_.historyHelp; }
    bool windDownShown() const { return tools_.windDown; }
    bool windDownActive() const { return windingDown_; }
    QString windDownSymbol() const { return tools_.windDownSymbol; }
    QString windDownHelp() const { return tools_.windDownHelp; }
    bool settingsMenuShown() const { return tools_.settingsMenu; }
    SettingsMenuModel* settingsMenu() const { return settingsMenu_; }
    list::SyncProblemLineModel* syncProblem() const { return syncProblem_; }
    const std::vector<list::FooterShortcut>& shortcuts() const { return shortcuts_; }
    QVariantList shortcutMaps() const;
    const list::FooterTools& tools() const { return tools_; }

    // The controls.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void acceptOffer();
    Q_INVOKABLE void openMainWindow();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void toggleAsk();
    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void toggleWindDown();
    // One of the bar's keys (a FooterKey's number).
    Q_INVOKABLE void shortcut(int key);

  signals:
    void changed();
    // The hint shown changed (the view's measure, or new hints).
    void hintChanged();
    // The bar's keys, each a shortcut of its own: told only when they moved.
    void shortcutsChanged();

  private:
    void refreshSoon();

    AppModel& model_;
    PanelViewState& state_;
    SettingsMenuModel* settingsMenu_;
    list::SyncProblemLineModel* syncProblem_;
    AgentLinesOf agentLines_;
    std::function<void()> openMain_;
    std::function<void()> openSettings_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};

    list::FooterStatus status_ = list::FooterStatus::statusLine;
    QString toastId_;
    QString toastText_;
    bool toastUndoable_ = false;
    bool toastNeedsAttention_ = false;
    QString offerTitle_;
    QString offerHelp_;
    std::optional<list::AgentLines> agents_;
    QString agentsHelp_;
    list::FooterHints hints_;
    bool hintFits_ = true;
    list::FooterDot dot_ = list::FooterDot::secondary;
    QString statusText_;
    list::FooterTools tools_;
    std::vector<list::FooterShortcut> shortcuts_;
    bool glassSea_ = false;
    bool paletteOpen_ = false;
    bool historyOpen_ = false;
    bool windingDown_ = false;
    // What the bar last told its view: the clock's tick and the panel's
    // state (the list's heights as it lays itself out) refresh the bar far
    // more often than what it shows moves.
    ToldValues told_;
    ToldValues toldHint_;
};

} // namespace brx
