#pragma once

// The clear list's celebration and the offer to share a picture of the clear
// day. The celebration's words come from what was put off for later, the
// clear days of the last five work days and the clear-time line; its look
// (on a glass card or standing on the page) is the host's. The panel's end
// of day, the day book's page of today and its side pane show it; the page
// of today follows it with the share button. ClearCelebration and
// ShareClearButton in day/qml draw them.

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

struct ShareCardContent;

// "You're clear"; under it "Everything open has a plan." when something is
// set aside for later, else "Nothing is open. Enjoy the quiet." outside the
// glass look (the glass look leaves the line out); the faint moment when
// given; the streak's pill from two clear days of the last five.
struct ClearCelebrationText {
    QString title;
    QString subtitle;
    QString moment;
    QString pill;
    friend bool operator==(const ClearCelebrationText&, const ClearCelebrationText&) = default;
};
ClearCelebrationText clearCelebration(bool somethingLater, int lately, const std::optional<QString>& moment,
                                      bool glassSea);
// The same read from the model: snoozed items or follow-ups that need the
// user are the something later, the streak is the clear days of the last
// five work days, the moment is the clear-time line.
ClearCelebrationText clearCelebration(AppModel& model, bool glassSea);
// {title, subtitle, moment, pill} for QML.
QVariantMap clearCelebrationMap(const ClearCelebrationText& text);

// The celebration's measures, in points: the column's spacing, the plain
// frame's room above and below, the glass card's padding, radius and room
// above, the room above the moment and the pill; and the fonts.
QVariantMap clearCelebrationLayout();

// The clear day's "Share" button, shown while the list went clear earlier
// today: its menu saves the picture where the user picks, or copies it.
class ShareClearModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that offers the share")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    // Each {key, title}.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

  public:
    explicit ShareClearModel(AppModel& model, QObject* parent = nullptr);
    ~ShareClearModel() override;

    bool shown() const { return content_ != nullptr; }
    static QString text() { return QStringLiteral("Share"); }
    static QString symbol() { return QStringLiteral("square.and.arrow.up"); }
    static QString help();
    static QVariantList choices();

    // Runs the menu's choice `key` ("savePicture" or "copyPicture") for the
    // picture of the clear day as it stands; nothing while none is shown.
    Q_INVOKABLE void share(const QString& key);
    void refresh();

  signals:
    void changed();

  private:
    AppModel& model_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
    std::unique_ptr<ShareCardContent> content_;
};

} // namespace brx::day
