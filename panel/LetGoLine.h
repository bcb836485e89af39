#pragma once

// The list panel's quiet line of the follow-ups the app stopped waiting on by
// itself (mail sent by an automation, three quiet weeks): an hourglass, how
// many and why, a menu that waits on each again, and a cross that hides the
// note until another is let go.
//   LetGoLine { line: <LetGoLineModel> }   // panel/qml/LetGoLine.qml

#include "model/Loop.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {

class AppModel;

namespace list {

// The line's text for the let-go follow-ups `loops`: "Stopped waiting on N
// automated email(s) · Review" when none went quiet, "Let N go after three
// quiet weeks · Review" when all did, else "Stopped waiting on N · Review".
QString letGoSummary(const std::vector<Loop>& loops);

// One entry of the line's menu: the follow-up's name and title, and its help.
struct LetGoEntry {
    QString id;
    QString title; // "&" doubled: menus give it a meaning
    QString help;
    friend bool operator==(const LetGoEntry&, const LetGoEntry&) = default;
};
std::vector<LetGoEntry> letGoEntries(const std::vector<Loop>& loops);

} // namespace list

class LetGoLineModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel's list")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // Each entry: {title, help, id}.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString help READ help CONSTANT)
    Q_PROPERTY(QString menuHeader READ menuHeader CONSTANT)
    Q_PROPERTY(QString dismissSymbol READ dismissSymbol CONSTANT)
    Q_PROPERTY(QString dismissHelp READ dismissHelp CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double dismissScale READ dismissScale CONSTANT)
    Q_PROPERTY(double menuWidth READ menuWidth CONSTANT)

  public:
    explicit LetGoLineModel(AppModel& model, QObject* parent = nullptr);

    // Shown while any follow-up let go is left unseen.
    bool shown() const { return !loops_.empty(); }
    QString summary() const { return list::letGoSummary(loops_); }
    QVariantList entries() const;
    QString symbol() const { return QStringLiteral("hourglass"); }
    QString help() const { return QStringLiteral("Review the follow-ups Brenvix let go of"); }
    QString menuHeader() const { return QStringLiteral("Wait again on"); }
    QString dismissSymbol() const { return QStringLiteral("xmark"); }
    QString dismissHelp() const { return QStringLiteral("Got it: hide this note"); }
    double spacing() const { return 2; }
    double dismissScale() const { return 0.8; }
    double menuWidth() const { return 320; }

    // Waits on the follow-up `id` again: it is open, waited on anyway, and
    // leaves the line.
    Q_INVOKABLE void waitAgain(const QString& id);
    // "Got it": every follow-up let go so far leaves the line.
    Q_INVOKABLE void dismiss();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    std::vector<Loop> loops_;
};

} // namespace brx
