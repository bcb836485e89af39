#pragma once

// The first run's inbox page: how much mail the user gets, kept as how
// choosy the mail triage is.

#include "windows/OnboardingPage.h"
#include "windows/OnboardingPageView.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace brx::windows {

struct VolumeTile {
    InboxVolume volume;
    QString symbol;
    QString title;
    QString detail;
    // The triage threshold the choice writes.
    double threshold;
    // The sentence under the tiles.
    QString sentence;
};
// A handful, dozens, hundreds.
const std::vector<VolumeTile>& volumeTiles();
const VolumeTile& volumeTile(InboxVolume volume);

// A stored triage threshold read back: at most 0.55 a handful, under 0.65
// dozens, else hundreds.
InboxVolume volumeForThreshold(double threshold);

// Stores the volume's threshold, exactly 0.5, 0.6 or 0.7.
void chooseVolume(AppModel& model, InboxVolume volume);

class OnboardingInbox : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    // [{volume, symbol, title, detail, number, selected}] in order.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The volume the stored threshold reads as, by case name.
    Q_PROPERTY(QString volume READ volume NOTIFY changed)
    Q_PROPERTY(QString sentence READ sentence NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    using OnboardingPageView::OnboardingPageView;

    QString title() const { return QStringLiteral("How full is your inbox on a normal day?"); }
    QString detail() const { return QStringLiteral("So Brenvix knows how choosy to be about what reaches your list."); }
    QVariantList tiles() const;
    QString volume() const;
    QString sentence() const;
    QString note() const { return QStringLiteral("Change it any time in Settings → Messages shown."); }
    QVariantMap layout() const;

    Q_INVOKABLE void choose(const QString& volume);

  private:
    InboxVolume current() const;
};

} // namespace brx::windows
