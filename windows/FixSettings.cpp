/*
 * Lets the user pick where fixes are filed and turns that choice into rows and texts for a
 * settings view. setModel connects the app's state to recompute, which hands the saved tracker to
 * the auto-start child and emits changed, so that the view reads the getters again. rowTrackers
 * builds the one list that rows, current and choose all index, so a row number means the same
 * thing in all three. loadChoices starts the reads that fill the lists, and their results come
 * back through the watched signals.
 */
#include "windows/FixSettings.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "platform/LinkOpener.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/GitHubRepositories.h"
#include "trackers/GitHubConnect.h"
#include "trackers/LinearCards.h"

#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

namespace {

// The repositories, then the teams, each read one after the other.
QCoro::Task<> loadFixChoices(ModelPointer model) {
    // The model is tested again after the first read: the coroutine is suspended there, and the
    // model can be gone when it resumes.
    if (!model)
        co_return;
    // A missing or empty token skips only the repositories; the Linear teams are still read.
    if (const std::optional<QString> token = secret(*model, QString(Keychain::githubToken));
        token && !token->isEmpty())
        co_await trackers::loadFixRepositories(*model, *token);
    if (model)
        co_await trackers::loadLinearTeams(model);
}

} // namespace

QString trackerLabel(const FixTracker& tracker) {
    return tracker.tracker == FiledIssue::Tracker::linear ? tracker.name + QStringLiteral(" (Linear)") : tracker.name;
}

FixSettingsModel::FixSettingsModel(QObject* parent) : QObject(parent), autoStart_(new AutoStartSettingsModel(this)) {}

void FixSettingsModel::setModel(AppModel* model) {
    // Without this, a model set earlier would go on calling recompute, and setting the same model
    // twice would run it twice for one change.
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    model_ = model;
    // The child needs the model before recompute, at the end of this method, gives it the tracker.
    autoStart_->setModel(model);
    if (model_) {
        const auto again = [this] { recompute(); };
        watching_ = {
            connect(&coreState(*model_), &CoreState::prefsChanged, this, again),
            connect(&agentsState(*model_), &AgentsState::fixRepositoriesChanged, this, again),
            connect(&agentsState(*model_), &AgentsState::fixRepositoriesProblemChanged, this, again),
            connect(&agentsState(*model_), &AgentsState::linearWorkspaceChanged, this, again),
            connect(&sourcesState(*model_), &SourcesState::secretsChanged, this, again),
        };
    }
    // Runs without a model too, so the child's tracker is cleared and the view drops the old
    // model's rows.
    recompute();
}

void FixSettingsModel::setSimpleLook(bool simple) {
    // Passed on before the test for an equal value, so the child is told even when nothing changes
    // here.
    autoStart_->setSimpleLook(simple);
    if (simple == simpleLook_)
        return;
    simpleLook_ = simple;
    emit changed();
}

void FixSettingsModel::recompute() {
    autoStart_->setTracker(model_ ? coreState(*model_).prefs().fixTracker : std::nullopt);
    emit changed();
}

// The secret is read at each call and nothing is cached. An empty token counts as not connected,
// the same test loadFixChoices makes before it reads the repositories.
bool FixSettingsModel::githubConnected() const {
    if (!model_)
        return false;
    const std::optional<QString> token = secret(*model_, QString(Keychain::githubToken));
    return token && !token->isEmpty();
}

bool FixSettingsModel::linearConnected() const {
    if (!model_)
        return false;
    const std::optional<QString> key = secret(*model_, QString(Keychain::linearApiKey));
    return key && !key->isEmpty();
}

bool FixSettingsModel::nothingConnected() const { return !githubConnected() && !linearConnected(); }

QVariantMap FixSettingsModel::texts() const {
    const std::optional<FixTracker> saved = model_ ? coreState(*model_).prefs().fixTracker : std::nullopt;
    // True only with a saved tracker whose own auto-start is on; it decides which of the two
    // promises the help makes.
    const bool autoOn = model_ && saved && trackers::fixAutoStart(*model_, saved->tracker, saved->id).isOn;
    QString help = QStringLiteral("Where File issue on a fix card files it. ");
    help += autoOn ? QStringLiteral("Fixes from people you know are filed on their own, below; others wait for you to click it.")
                   : QStringLiteral("Nothing is filed until you click it.");
    // Depends on a Linear key being there, not on the saved tracker being a Linear team.
    if (linearConnected() && !simpleLook_)
        help += QStringLiteral(" In Linear, it's filed with your key, unassigned.");
    return {
        {QStringLiteral("heading"), QStringLiteral("Bug reports")},
        {QStringLiteral("pickerLabel"), QStringLiteral("File fixes in")},
        {QStringLiteral("help"), help},
        {QStringLiteral("caption"),
         QStringLiteral("Filed with what it's about as the title, and what customers reported, quoted as they wrote "
                        "it, without their names, addresses or companies.")},
        {QStringLiteral("githubRow"), QStringLiteral("Let BrenvixAI file issues on GitHub")},
        {QStringLiteral("approve"), QStringLiteral("Approve")},
        {QStringLiteral("approveHelp"),
         simpleLook_ ? QStringLiteral("Open your GitHub installations to approve BrenvixAI's Issues: write permission, "
                                      "once")
                     : QStringLiteral("Open your GitHub installations to approve BrenvixAI's Issues: write permission "
                                      "in the repositories you chose, once")},
        {QStringLiteral("chooseRepos"), QStringLiteral("Choose repositories")},
        {QStringLiteral("chooseReposHelp"), QStringLiteral("Choose which repositories BrenvixAI can see")},
        {QStringLiteral("connectFirst"), QStringLiteral("Connect GitHub or Linear in Accounts first.")},
    };
}

// Row 0 is the empty choice, then comes a saved tracker that neither list holds, then each
// non-empty group behind an empty entry as its header. With a saved team missing from the lists,
// two repositories and one team, that gives none, saved, none, repository, repository, none, team:
// headers at 2 and 5.
std::vector<std::optional<FixTracker>> FixSettingsModel::rowTrackers() const {
    std::vector<std::optional<FixTracker>> rows{std::nullopt};
    if (!model_)
        return rows;
    std::vector<FixTracker> github;
    // The list is optional: until there is one, the GitHub group and its header are left out.
    if (const std::optional<TextList>& repos = agentsState(*model_).fixRepositories())
        for (const QString& repo : *repos)
            github.push_back(FixTracker{FiledIssue::Tracker::github, repo, repo});
    std::vector<FixTracker> linear;
    if (const std::optional<std::vector<LinearTeam>> teams = trackers::linearTeams(*model_))
        for (const LinearTeam& team : *teams)
            linear.push_back(FixTracker{FiledIssue::Tracker::linear, team.id, team.name});
    const std::optional<FixTracker>& saved = coreState(*model_).prefs().fixTracker;
    // Keeps the saved choice visible while the lists are still loading, or when it is no longer in
    // them. Otherwise current would fall back to row 0 as if nothing were chosen.
    if (saved && std::ranges::find(github, *saved) == github.end() && std::ranges::find(linear, *saved) == linear.end())
        rows.push_back(*saved);
    if (!github.empty()) {
        rows.push_back(std::nullopt);
        rows.insert(rows.end(), github.begin(), github.end());
    }
    if (!linear.empty()) {
        rows.push_back(std::nullopt);
        rows.insert(rows.end(), linear.begin(), linear.end());
    }
    return rows;
}

QVariantList FixSettingsModel::rows() const {
    const std::vector<std::optional<FixTracker>> trackers = rowTrackers();
    QVariantList rows;
    for (size_t i = 0; i < trackers.size(); ++i) {
        // Row 0 has no tracker, like a header, so it must be handled before the test for headers
        // below.
        if (i == 0) {
            rows << QVariantMap{{QStringLiteral("label"), QStringLiteral("Choose a repository or team")},
                                {QStringLiteral("header"), false}};
            continue;
        }
        if (!trackers[i]) {
            // A header heads the group of the row after it.
            const bool linearGroup = i + 1 < trackers.size() && trackers[i + 1]->tracker == FiledIssue::Tracker::linear;
            rows << QVariantMap{{QStringLiteral("label"), linearGroup ? QStringLiteral("Linear") : QStringLiteral("GitHub")},
                                {QStringLiteral("header"), true}};
            continue;
        }
        // Only the saved tracker missing from the choices stands before the
        // groups; it shows by its label.
        rows << QVariantMap{{QStringLiteral("label"), i == 1 ? trackerLabel(*trackers[i]) : trackers[i]->name},
                            {QStringLiteral("header"), false}};
    }
    return rows;
}

int FixSettingsModel::current() const {
    const std::optional<FixTracker> saved = model_ ? coreState(*model_).prefs().fixTracker : std::nullopt;
    if (!saved)
        return 0;
    const std::vector<std::optional<FixTracker>> trackers = rowTrackers();
    // Starts after the empty choice. A header can't match, because an empty optional never equals
    // the saved one.
    for (size_t i = 1; i < trackers.size(); ++i)
        if (trackers[i] == saved)
            return int(i);
    return 0;
}

QString FixSettingsModel::problem() const {
    return model_ ? agentsState(*model_).fixRepositoriesProblem().value_or(QString()) : QString();
}

void FixSettingsModel::choose(int row) {
    const std::vector<std::optional<FixTracker>> trackers = rowTrackers();
    // Refuses a row outside the list and a header, which is an empty entry anywhere but at row 0.
    // Row 0 passes and stores no tracker, which clears the choice.
    if (!model_ || row < 0 || size_t(row) >= trackers.size() || (row > 0 && !trackers[size_t(row)]))
        return;
    const std::optional<FixTracker> chosen = trackers[size_t(row)];
    coreState(*model_).mutatePrefs([&](Preferences& prefs) { prefs.fixTracker = chosen; });
    // Saving follows the change, so the new choice is what gets written. Nothing here emits
    // changed; the view hears of it through prefsChanged.
    savePrefs(*model_);
}

void FixSettingsModel::loadChoices() {
    // Doesn't wait for the reads. The coroutine gets the model pointer and not this object, so it
    // doesn't depend on the settings section staying open.
    if (model_)
        handOff(loadFixChoices(model_), "fix choices");
}

void FixSettingsModel::openApprove() {
    if (model_)
        (void)openLink(Url(trackers::gitHubInstallationsPage(*model_).toString()));
}

void FixSettingsModel::openChooseRepositories() {
    // FullyEncoded keeps percent-encoded characters encoded; the default form of toString decodes
    // some of them for display.
    if (model_)
        (void)openLink(Url(trackers::gitHubInstallPage(*model_).toString(QUrl::FullyEncoded)));
}

} // namespace brx::windows
