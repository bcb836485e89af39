#pragma once

// The first run's places page: where people ask things of the user, picked
// among six places that the sample morning and the connect page follow.

#include "windows/OnboardingPageView.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace brx::windows {

struct Place {
    QString key;
    QString symbol;
    QString title;
    QString detail;
};
// "email", "slack", "meetings", "github", "linear", "agents": the order of
// the tiles and of every list of picked keys.
const std::vector<Place>& places();

// The user touched the places: the key leaves the picked places when it is
// there, else joins them (in the places' order).
void togglePlace(OnboardingFlow& flow, const QString& key);

// The text under the page's title, which says whether a role ticked them.
QString placesPageDetail(bool roleChosen);
// The tile's help: "Leave <title> out of …" when picked, else "Add <title> to …".
QString placeHelp(const QString& title, bool picked);

class OnboardingPlaces : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // [{key, symbol, title, detail, selected, help}] in the places' order.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout NOTIFY changed)

  public:
    using OnboardingPageView::OnboardingPageView;

    QString title() const { return QStringLiteral("Where do people ask things of you?"); }
    QString detail() const;
    QVariantList tiles() const;
    QVariantMap layout() const;

    Q_INVOKABLE void toggle(const QString& key);
};

} // namespace brx::windows
