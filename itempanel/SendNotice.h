#pragma once

// The send notice: the short line at the lead of the item panel's action
// row that warns before the primary action goes. Either why the reply needs
// a look first (with "Ctrl+↩ again to …" while a second press would do the
// action anyway), washed in coral once on each look-first pulse; or, for an
// open invitation, what its time clashes with on the user's calendar.

#include "model/records/InviteClash.h"
#include "model/records/SimpleAction.h"
#include "ui/Theme.h"

#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace windows {
class ItemBody;
}

namespace list {

// The notice's sizes, in points, and its pulse.
struct SendNoticeLayout {
    // The body text step: 13 points at the usual size.
    static constexpr GlassType textType = GlassType::body;
    static constexpr double radius = 5;
    // Each pulse washes the notice in coral at this opacity and fades it
    // back, each phase over this many seconds.
    static constexpr double pulseOpacity = 0.2;
    static constexpr double pulsePhase = 0.3;
};

// The clash tooltip: "Already on your calendar at that time", ", on a
// calendar Brenvix can't name" when the entry has no title, then
// ".\nAccepting doesn't move anything.".
QString clashTooltip(const InviteClash& clash);

// "Look first: " and the reason.
QString lookFirstAccessibleLabel(const QString& reason);

} // namespace list

class SendNoticeView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The clash form (with its calendar symbol) rather than the look-first one.
    Q_PROPERTY(bool clash READ clash NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
    // A symbol name; empty for none.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The Paper role of the text, by name (Paper[inkRole]).
    Q_PROPERTY(QString inkRole READ inkRole NOTIFY changed)
    Q_PROPERTY(QString washRole READ washRole CONSTANT)
    // The text's size step (Theme.textSize takes it).
    Q_PROPERTY(int textType READ textType CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double pulseOpacity READ pulseOpacity CONSTANT)
    // Milliseconds of each pulse phase.
    Q_PROPERTY(int pulsePhase READ pulsePhase CONSTANT)
    // A QEasingCurve type: ease in and out.
    Q_PROPERTY(int pulseEasing READ pulseEasing CONSTANT)

  public:
    SendNoticeView(windows::ItemBody& body, QObject* parent = nullptr);

    // The look-first note of the item; none when nothing needs a look.
    void setReason(std::optional<QString> reason);
    const std::optional<QString>& reason() const { return reason_; }
    // What the item's invitation clashes with on the calendar.
    void setClash(std::optional<InviteClash> clash);

    bool shown() const { return shown_.form != Form::none; }
    bool clash() const { return shown_.form == Form::clash; }
    QString text() const { return shown_.text; }
    QString tooltip() const { return shown_.tooltip; }
    QString accessibleLabel() const { return shown_.accessible; }
    QString symbol() const { return shown_.symbol; }
    QString inkRole() const { return shown_.ink; }
    static QString washRole();
    static int textType() { return int(list::SendNoticeLayout::textType); }
    static double radius() { return list::SendNoticeLayout::radius; }
    static double pulseOpacity() { return list::SendNoticeLayout::pulseOpacity; }
    static int pulsePhase() { return int(list::SendNoticeLayout::pulsePhase * 1000); }
    static int pulseEasing() { return int(QEasingCurve::InOutQuad); }

  signals:
    void changed();
    // Runs the coral wash once.
    void pulsed();

  private:
    enum class Form { none, lookFirst, clash };
    struct Shown {
        Form form = Form::none;
        QString text;
        QString tooltip;
        QString accessible;
        QString symbol;
        QString ink;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    void refresh();
    // While the second-press window is open: refreshes on the next whole
    // second before its end, and once just after it.
    void scheduleTick(double remaining);

    windows::ItemBody& body_;
    std::optional<QString> reason_;
    std::optional<InviteClash> clash_;
    Shown shown_;
    quint64 tickGeneration_ = 0;
};

} // namespace brx
