#pragma once

// The person timeline of a card for the view PersonTimeline: its rows (a
// stamp, a line, whether the row opens an item, whether it is the next
// meeting), whether the rule behind the dots is drawn, its spoken label and
// its layout numbers. Rebuilt whenever the cards, the meetings or the shown
// time change; opening a row comes back here.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;

class PersonTimelineView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one card")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsRule READ showsRule NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString openHelp READ openHelp CONSTANT)

    // Layout, in points.
    Q_PROPERTY(double stampWidth READ stampWidth CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double rowPadding READ rowPadding CONSTANT)
    Q_PROPERTY(double dotSize READ dotSize CONSTANT)
    Q_PROPERTY(double dotDrop READ dotDrop CONSTANT)
    Q_PROPERTY(double stampDrop READ stampDrop CONSTANT)
    Q_PROPERTY(double ruleInset READ ruleInset CONSTANT)
    Q_PROPERTY(double ruleWidth READ ruleWidth CONSTANT)
    Q_PROPERTY(double ruleEnds READ ruleEnds CONSTANT)
    Q_PROPERTY(double textSize READ textSize CONSTANT)

  public:
    PersonTimelineView(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool shown() const { return !rows_.isEmpty(); }
    QVariantList rows() const { return rows_; }
    bool showsRule() const { return rows_.size() >= 2; }
    QString accessibleName() const { return accessibleName_; }
    static QString openHelp() { return QStringLiteral("Open it"); }

    static double stampWidth() { return 72; }
    static double spacing() { return 12; }
    static double rowPadding() { return 6; }
    static double dotSize() { return 8; }
    static double dotDrop() { return 5; }
    static double stampDrop() { return 1; }
    static double ruleInset() { return 87.25; }
    static double ruleWidth() { return 1.5; }
    static double ruleEnds() { return 14; }
    static double textSize() { return 13; }

    // Opens the item of the row `id`; a row that opens nothing does nothing.
    Q_INVOKABLE void open(const QString& id);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    QVariantList rows_;
    QString accessibleName_;
};

} // namespace brx
