#pragma once

// The list panel's quiet line of the cards set aside for later: a moon, how
// many and when the next comes back, and a menu that brings any of them back
// at once, focused. The simple window shows it with the count alone.
//   SnoozedLine { line: <SnoozedLineModel> }   // panel/qml/SnoozedLine.qml

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

namespace list {

// The line's text for the cards set aside `loops` at `now`: "1 for later" or
// "N for later"; unless `countOnly`, then " · next back " and the earliest
// return of a card not set aside for its person ("at <time>" today, else
// the day and time in words).
QString snoozedSummary(const std::vector<Loop>& loops, Timestamp now, bool countOnly);

// The second line of a card's menu row: "Back " and when it comes back for
// a put-off card, the reminder's moment with a capital first letter for a
// reminder, else none.
std::optional<QString> snoozedBackLine(const Loop& loop, Timestamp now);

// One row of the line's menu.
struct SnoozedEntry {
    QString id;
    QString title; // "&" doubled: menus give it a meaning
    QString detail;
    QString help;
    friend bool operator==(const SnoozedEntry&, const SnoozedEntry&) = default;
};
std::vector<SnoozedEntry> snoozedEntries(const std::vector<Loop>& loops, Timestamp now);

} // namespace list

class SnoozedLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool countOnly READ countOnly WRITE setCountOnly NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // Each entry: {title, detail, help, id}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString menuHeader READ menuHeader CONSTANT)
    Q_PROPERTY(double menuWidth READ menuWidth CONSTANT)

  public:
    explicit SnoozedLineModel(AppModel& model, QObject* parent = nullptr);

    // Shown while any card is set aside.
    bool shown() const { return !loops_.empty(); }
    bool countOnly() const { return countOnly_; }
    void setCountOnly(bool on);
    QString summary() const;
    QVariantList entries() const;
    QString symbol() const { return QStringLiteral("moon.zzz"); }
    QString help() const { return QStringLiteral("Bring back anything you set aside for later"); }
    QString menuHeader() const { return QStringLiteral("Bring back now"); }
    double menuWidth() const { return 320; }

    // Brings the card `id` back on the list now, focused.
    Q_INVOKABLE void bringBack(const QString& id);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::vector<Loop> loops_;
    Timestamp now_;
    bool countOnly_ = false;
};

} // namespace brx
