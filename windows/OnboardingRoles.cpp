/*
 * Backs the first run's role page with one fixed table of six roles, from which the tiles, the
 * sentence and the usual places are read. The chosen role lives in the preferences under its case
 * name, not in the page, so the getters look it up again at each call and treat an unknown name as
 * no choice. A click goes through choose to chooseRole, which stores the name and may replace the
 * flow's picked places.
 */
#include "windows/OnboardingRoles.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "windows/OnboardingFlow.h"
#include <optional>
#include <vector>

namespace brx::windows {

// Built once at the first call and kept until the program ends, so references into it, such as
// those roleTile returns, stay valid.
const std::vector<RoleTile>& roleTiles() {
    static const std::vector<RoleTile> tiles{
        {WorkRole::founder, QStringLiteral("sparkles"), QStringLiteral("Founder or exec"),
         QStringLiteral("Investors, customers and your team in one list, with replies written and promises from "
                        "every meeting kept."),
         {QStringLiteral("email"), QStringLiteral("slack"), QStringLiteral("meetings")}},
        {WorkRole::engineer, QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("Engineer"),
         QStringLiteral("Reviews waiting on you and your coding agents' questions, without living in your inbox."),
         {QStringLiteral("email"), QStringLiteral("slack"), QStringLiteral("github"), QStringLiteral("agents")}},
        {WorkRole::product, QStringLiteral("square.on.circle"), QStringLiteral("Product or design"),
         QStringLiteral("Feedback and questions from every side, answered, and what you promised in reviews kept."),
         {QStringLiteral("email"), QStringLiteral("slack"), QStringLiteral("meetings"), QStringLiteral("linear")}},
        {WorkRole::manager, QStringLiteral("person.2"), QStringLiteral("Manager or lead"),
         QStringLiteral("Your team's asks and what you promised in 1:1s, so nobody waits on you for long."),
         {QStringLiteral("email"), QStringLiteral("slack"), QStringLiteral("meetings")}},
        {WorkRole::sales, QStringLiteral("hand.wave"), QStringLiteral("Sales or partnerships"),
         QStringLiteral("Every prospect who's waiting, a nudge for every one who's gone quiet, and follow-ups after "
                        "each call."),
         {QStringLiteral("email"), QStringLiteral("meetings")}},
        {WorkRole::other, QStringLiteral("ellipsis.circle"), QStringLiteral("Something else"),
         QStringLiteral("Whatever's waiting on you, wherever it was asked, in one calm list."),
         {QStringLiteral("email")}},
    };
    return tiles;
}

// The role's numeric value is the index, so the table must keep the order of the WorkRole values;
// a row moved there would give a role another's sentence and places. A value past the table's end
// makes at() throw.
const RoleTile& roleTile(WorkRole role) { return roleTiles().at(std::size_t(role)); }

std::optional<WorkRole> storedRole(const AppModel& model) {
    const std::optional<QString>& role = coreState(model).prefs().role;
    return role ? workRoleNamed(*role) : std::nullopt;
}

void chooseRole(OnboardingFlow& flow, WorkRole role) {
    answerInPrefs(flow.model(), [&](Preferences& p) { p.role = workRoleName(role); });
    // setPicked gets the role's whole list, not additions: engineer gives email, slack, github and
    // agents, and a later sales gives just email and meetings.
    if (!flow.placesTouched())
        flow.setPicked(roleTile(role).usualPlaces);
}

QString rolePageTitle(const QString& firstName) {
    const QString name = firstName.trimmed();
    // A name of spaces alone trims to nothing and takes this path, so the title can't end in a
    // comma and a bare question mark.
    if (name.isEmpty())
        return QStringLiteral("What fills most of your day?");
    return QStringLiteral("What fills most of your day, ") + name + QLatin1Char('?');
}

QString OnboardingRoles::title() const {
    const AppModel* m = model();
    return rolePageTitle(m ? coreState(*m).prefs().firstName : QString());
}

QVariantList OnboardingRoles::tiles() const {
    const AppModel* m = model();
    // Without a model or a known stored role this stays empty, and an empty optional equals no
    // role, so no tile is marked as selected.
    const std::optional<WorkRole> chosen = m ? storedRole(*m) : std::nullopt;
    QVariantList rows;
    // Raised before each use, so the tiles count from 1 to 6.
    int number = 0;
    for (const RoleTile& t : roleTiles())
        rows << QVariantMap{{QStringLiteral("role"), workRoleName(t.role)},
                            {QStringLiteral("symbol"), t.symbol},
                            {QStringLiteral("title"), t.title},
                            {QStringLiteral("number"), ++number},
                            {QStringLiteral("selected"), chosen == t.role}};
    return rows;
}

QString OnboardingRoles::role() const {
    const AppModel* m = model();
    const std::optional<WorkRole> chosen = m ? storedRole(*m) : std::nullopt;
    return chosen ? workRoleName(*chosen) : QString();
}

QString OnboardingRoles::sentence() const {
    const AppModel* m = model();
    const std::optional<WorkRole> chosen = m ? storedRole(*m) : std::nullopt;
    return chosen ? roleTile(*chosen).sentence : QString();
}

QVariantMap OnboardingRoles::layout() const {
    return {{QStringLiteral("spacing"), 16}, {QStringLiteral("columns"), 2}, {QStringLiteral("gap"), 10}};
}

void OnboardingRoles::choose(const QString& role) {
    // The name is the "role" value of a row from tiles(). An unknown name, or a page without a
    // flow, changes nothing.
    const std::optional<WorkRole> r = workRoleNamed(role);
    if (flow() && r)
        chooseRole(*flow(), *r);
}

} // namespace brx::windows
