#pragma once

// The first run's role page: what fills most of the user's day, with the
// sentence under the tiles and the places usual for each role.

#include "windows/OnboardingPageView.h"
#include "windows/WorkRole.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace brx::windows {

// One role's tile and what choosing it brings.
struct RoleTile {
    WorkRole role;
    QString symbol;
    QString title;
    // The sentence under the tiles once the role is chosen.
    QString sentence;
    // The place keys ticked for the role, in the places' order.
    QStringList usualPlaces;
};
// The six roles in their order (the order of the tiles).
const std::vector<RoleTile>& roleTiles();
const RoleTile& roleTile(WorkRole role);

// The stored role, when it is one of the six.
std::optional<WorkRole> storedRole(const AppModel& model);

// Stores the role; until the user has touched a place, the picked places
// become the role's usual ones (again at every later choice).
void chooseRole(OnboardingFlow& flow, WorkRole role);

// The page's title: "What fills most of your day, <name>?" with the trimmed
// first name, or without a name.
QString rolePageTitle(const QString& firstName);

class OnboardingRoles : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    // [{role, symbol, title, number, selected}] in the roles' order.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The chosen role's case name, empty without one.
    Q_PROPERTY(QString role READ role NOTIFY changed)
    // The sentence under the tiles; empty without a role.
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    using OnboardingPageView::OnboardingPageView;

    QString title() const;
    QString detail() const {
        return QStringLiteral(
            "Your drafts will sound like someone in your seat, and your sample morning will look like yours.");
    }
    QVariantList tiles() const;
    QString role() const;
    QString sentence() const;
    QVariantMap layout() const;

    // Chooses the role of that case name.
    Q_INVOKABLE void choose(const QString& role);
};

} // namespace brx::windows
