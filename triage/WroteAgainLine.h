#pragma once

// The wrote-again line of an item card: when the person wrote while the card
// was put off, "<name> wrote again · you'd set this aside until <when>", a
// dot, and "Keep aside", which puts the card off again until then. The line
// fades in and out; it draws nothing when the card has no such line.

#include <QObject>
#include <QString>
#include "model/ModelParts.h"
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx::triage {

class WroteAgainLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item card")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(QString separator READ separator CONSTANT)
    Q_PROPERTY(QString keepAsideTitle READ keepAsideTitle CONSTANT)
    Q_PROPERTY(QString keepAsideHelp READ keepAsideHelp CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double underlineOpacity READ underlineOpacity CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds NOTIFY changed)
    Q_PROPERTY(int fadeEasing READ fadeEasing NOTIFY changed)

  public:
    // Where the line comes from: the card's line (none for no line), and
    // putting the card aside again.
    struct Source {
        std::function<std::optional<QString>()> line;
        std::function<void()> keepAside;
    };
    // `size`: the font size the card chose, in the kit's pixels.
    WroteAgainLineModel(Source source, double size, QObject* parent = nullptr);
    // The line of the card `id`, read again whenever the list or the clock
    // moves: the remembered moment passes, or the day of its words turns.
    static WroteAgainLineModel* forCard(AppModel& model, const QString& id, std::function<void()> keepAside,
                                        double size, QObject* parent);

    bool shown() const { return text_.has_value(); }
    // The line shown, or the last one while it fades out.
    QString text() const { return text_.value_or(lastText_); }
    double size() const { return size_; }
    void setSize(double size);
    static QString separator() { return QStringLiteral("\u00B7"); }
    static QString keepAsideTitle() { return QStringLiteral("Keep aside"); }
    static QString keepAsideHelp() { return QStringLiteral("Set it aside again until then"); }
    static double spacing() { return 6; }
    static double underlineOpacity() { return 0.5; }
    // The row's fade: the 0.3 s change, or the 0.15 s ease in and out when
    // the user asked for less motion.
    int fadeMilliseconds() const;
    int fadeEasing() const;
    // Whether the user asked for less motion (the view binds the desktop's
    // setting).
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);

    // Puts the card aside again, then reads its line anew (gone, once the
    // card is put off).
    Q_INVOKABLE void keepAside();
    // Reads the card's line again.
    void refresh();

  signals:
    void changed();

  private:
    Source source_;
    double size_;
    std::optional<QString> text_;
    QString lastText_;
    bool reduceMotion_ = false;
};

} // namespace brx::triage
