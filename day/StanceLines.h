#pragma once

// What a draft commits the user to and why an item is on the list, as short
// lines under a card's draft, with the swap that fits the draft: "Hold
// instead" when it commits, "Say yes instead" when it holds back and the
// agreeing reply was written beside it. The words live here; QML draws them
// (StanceLine, ReasonLine, DraftStance).

#include "model/records/Stance.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

class AppModel;
struct Loop;

// How a stance line is read out: "Your reply commits you: " or "Your reply: "
// and the stance's text.
QString stanceSpokenLabel(const QString& text, bool commits);
// "Why it's here: " and the reason.
QString reasonSpokenLabel(const QString& text);

enum class StanceSwap : std::uint8_t { none, holdInstead, sayYesInstead };

// The row under a card's draft. Shown only for an open card without an
// agent's draft whose draft has a current stance; a stance that both commits
// and has a yes offers only "Hold instead".
struct DraftStanceRow {
    bool shown = false;
    Stance stance;
    StanceSwap swap = StanceSwap::none;
    QString swapTitle;
    QString swapHelp;
};
DraftStanceRow draftStanceRow(const Loop& loop);

// Spoken labels for QML:   Accessible.name: StanceLines.stanceLabel(text, commits)
class StanceLines : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString dot READ dot CONSTANT)

  public:
    using QObject::QObject;
    Q_INVOKABLE static QString stanceLabel(const QString& text, bool commits) { return stanceSpokenLabel(text, commits); }
    Q_INVOKABLE static QString reasonLabel(const QString& text) { return reasonSpokenLabel(text); }
    static QString dot() { return QStringLiteral("·"); }
};

// The stance row of one card of the app model, followed as the card changes.
class DraftStanceView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the app model")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool commits READ commits NOTIFY changed)
    Q_PROPERTY(bool hasSwap READ hasSwap NOTIFY changed)
    Q_PROPERTY(QString swapTitle READ swapTitle NOTIFY changed)
    Q_PROPERTY(QString swapHelp READ swapHelp NOTIFY changed)
    Q_PROPERTY(bool offersHold READ offersHold NOTIFY changed)

  public:
    DraftStanceView(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool shown() const { return row_.shown; }
    QString text() const { return row_.stance.text; }
    bool commits() const { return row_.stance.commits; }
    bool hasSwap() const { return row_.swap != StanceSwap::none; }
    QString swapTitle() const { return row_.swapTitle; }
    QString swapHelp() const { return row_.swapHelp; }
    bool offersHold() const { return row_.swap == StanceSwap::holdInstead; }

    // The two buttons: each asks the app model for its swap on the card,
    // which checks the card afresh (a press on a line drawn before the card
    // changed does nothing).
    Q_INVOKABLE void holdInstead();
    Q_INVOKABLE void sayYesInstead();
    // Runs the offered swap on the card: holds instead, or says yes instead.
    Q_INVOKABLE void swap();

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    QString loopId_;
    DraftStanceRow row_;
};

} // namespace brx
