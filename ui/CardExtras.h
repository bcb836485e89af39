#pragma once

// The extra actions of a card, beyond its main buttons, in whatever width the
// card has: one extra inline when it fits, or the settling extra (a
// checkmark or "Stop waiting") kept in view with the rest behind a "More"
// menu, or everything behind that menu.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

// What the choice of layout needs of one extra.
struct CardExtraInfo {
    QString title;
    QString symbol;
    bool hasChoices = false;
};

// The extra kept in view when the others go into the menu: the last one
// without choices whose symbol begins with "checkmark" or whose title is
// exactly "Stop waiting".
std::optional<int> primaryExtra(const std::vector<CardExtraInfo>& extras);

// The "More" menu's tooltip: "More: " and the titles joined with ", ".
QString moreMenuHelp(const std::vector<CardExtraInfo>& extras, const std::vector<int>& indices);

// The extra whose control the first fitting candidate would show: the only
// one when there is one, else the primary; none when no candidate shows a
// control of its own.
std::optional<int> extrasCandidateControl(const std::vector<CardExtraInfo>& extras);

// What is shown: the extra drawn as its own control (if any), and the extras
// in the "More" menu (none: no menu).
struct CardExtrasChoice {
    std::optional<int> control;
    std::vector<int> menu;
    friend bool operator==(const CardExtrasChoice&, const CardExtrasChoice&) = default;
};

// The first candidate that fits `offered`: (1) with exactly one extra, its
// control alone; (2) the primary's control and a menu of the others (the
// menu of all when there is no primary); (3) the menu of all. The last when
// none fits. `controlWidth` is the ideal width of the control of
// extrasCandidateControl; `moreWidth` that of the "More" menu's button.
CardExtrasChoice chooseCardExtras(const std::vector<CardExtraInfo>& extras, double offered, double controlWidth,
                                  double moreWidth);

// The layout for the views. `extras` is a list of maps with "title",
// "symbol", "help" and "choices" (a list of titles); the chosen extra or
// choice comes back through `triggered`.
class CardExtrasLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList extras READ extras WRITE setExtras NOTIFY changed)
    Q_PROPERTY(double offeredWidth READ offeredWidth WRITE setOfferedWidth NOTIFY changed)
    Q_PROPERTY(double controlWidth READ controlWidth WRITE setControlWidth NOTIFY changed)
    Q_PROPERTY(double moreWidth READ moreWidth CONSTANT)
    // Follows the extras alone: the width its control measures feeds back
    // into the choice, not into which control is measured.
    Q_PROPERTY(int candidateControl READ candidateControl NOTIFY extrasChanged)
    Q_PROPERTY(int control READ control NOTIFY changed)
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    Q_PROPERTY(QString moreHelp READ moreHelp NOTIFY changed)
    Q_PROPERTY(QString moreLabel READ moreLabel CONSTANT)

  public:
    using QObject::QObject;

    QVariantList extras() const { return extras_; }
    void setExtras(const QVariantList& extras);
    double offeredWidth() const { return offered_; }
    void setOfferedWidth(double width);
    double controlWidth() const { return controlWidth_; }
    void setControlWidth(double width);
    // The "More" button: 26 points square.
    double moreWidth() const { return 26; }

    int candidateControl() const;
    int control() const;
    QVariantList menu() const;
    QString moreHelp() const;
    QString moreLabel() const { return QStringLiteral("More"); }

    // Runs an extra (choice empty) or one of its choices.
    Q_INVOKABLE void run(const QString& title, const QString& choice = {}) { emit triggered(title, choice); }

  signals:
    void changed();
    void extrasChanged();
    void triggered(const QString& title, const QString& choice);

  private:
    std::vector<CardExtraInfo> infos() const;
    CardExtrasChoice choice() const;

    QVariantList extras_;
    double offered_ = 0;
    double controlWidth_ = 0;
};

} // namespace brx
