#pragma once

// The meeting brief card of the where-you-are panel (capture/qml/
// MeetingBrief.qml): the meeting's title and how soon it starts, one block
// per person with what is open with them (MeetingBriefPerson.qml), the lines
// of the last meeting's notes (MeetingBriefLastTime.qml), and Start notes
// and Join. Every action closes the brief for good (the meeting goes into
// the panel's handled briefs); half a minute after the start the card goes
// by itself, and the meeting may then be offered again. Main thread only.
//
// The person block and the last-time block are shared with the ask-anywhere
// card (capture/AskAnywhereView.h).

#include "capture/WhereYouAre.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Loop.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class NotchFrame;

// How soon a meeting starts, from the whole minutes to it (truncated):
// "in 5 min", "starting" within the minute either side, "now" after.
QString startsInWords(Timestamp start, Timestamp now);

// The text of a person block's item: its label, two spaces and the title
// (the loop's gist, else its title without reply prefixes); the title alone
// without a label.
QString briefItemTitle(const Loop& loop);
// One person block: {key, name, lastBetween, items: [{id, label, title,
// logo, logoInk}]}.
QVariantMap personBlock(const MeetingBrief::Entry& entry);
// The rows of the last-time block: the lines with the label they all share
// taken off; the first row carries `from` (else that label) as its source.
// Each row {source, line}.
QVariantList lastTimeRows(const std::vector<QString>& notes, const std::optional<QString>& from);

// What the brief card does beyond the panel: the higher layers hand these in
// when they host it. A hook left unset offers nothing of its kind.
struct MeetingBriefActions {
    // Notes can start now, and starting them (the call reports its own
    // failures).
    std::function<bool()> canStartNotes;
    std::function<void(const Meeting&)> startNotes;
    // Opens an item of a person block where it came from.
    std::function<void(const Loop&)> openItem;
    // Hands the call link to the desktop, true when it took it; by default
    // the link opener.
    std::function<bool(const Url&)> openLink;
};

class MeetingBriefView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made for the where-you-are panel by makeMeetingBriefView")
    Q_MOC_INCLUDE("capture/NotchShapeItem.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString startsIn READ startsIn NOTIFY ticked)
    Q_PROPERTY(QVariantList people READ people CONSTANT)
    Q_PROPERTY(QVariantList lastTime READ lastTime CONSTANT)
    Q_PROPERTY(bool showsButtons READ showsButtons NOTIFY ticked)
    Q_PROPERTY(bool showsStartNotes READ showsStartNotes NOTIFY ticked)
    // "Start notes" is the quiet button beside Join, else the strong one.
    Q_PROPERTY(bool startNotesQuiet READ showsJoin CONSTANT)
    Q_PROPERTY(bool showsJoin READ showsJoin CONSTANT)
    // The notch the card grows from; null: a floating card.
    Q_PROPERTY(brx::windows::NotchFrame* notch READ notch CONSTANT)
    Q_PROPERTY(bool arrived READ arrived NOTIFY stateChanged)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY stateChanged)
    // At the notch the close mark shows only while hovered or read out.
    Q_PROPERTY(bool showsClose READ showsClose NOTIFY stateChanged)
    // "Couldn't open the call link" after a Join the desktop refused.
    Q_PROPERTY(QString joinProblem READ joinProblem NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    // The brief `brief` under the panel's card number `cardID`; Join only
    // when `offersJoin` and the meeting has a link; `notch` (kept by the
    // caller) null for a floating card.
    MeetingBriefView(AppModel& model, MeetingBrief brief, bool offersJoin, quint64 cardID, NotchFrame* notch,
                     MeetingBriefActions actions, QObject* parent = nullptr);

    // The seconds after the start at which the card goes by itself.
    static constexpr double kCloseAfterStart = 30;

    const MeetingBrief& brief() const { return brief_; }
    quint64 cardID() const { return cardID_; }
    QString title() const { return brief_.meeting.title; }
    QString startsIn() const;
    QVariantList people() const;
    QVariantList lastTime() const;
    bool showsButtons() const { return showsStartNotes() || showsJoin(); }
    bool showsStartNotes() const;
    bool showsJoin() const;
    NotchFrame* notch() const;
    bool arrived() const { return arrived_; }
    bool hovering() const { return hovering_; }
    void setHovering(bool hovering);
    bool showsClose() const { return notch_.isNull() || hovering_ || screenReader; }
    const QString& joinProblem() const { return joinProblem_; }
    static QVariantMap texts();
    static QVariantMap layout();

    // The card is on screen: it opens out and its closing wait starts.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void startNotes();
    Q_INVOKABLE void join();
    Q_INVOKABLE void close();
    Q_INVOKABLE void openItem(const QString& loopID);

    // A screen reader reads the card (the close mark then always shows).
    bool screenReader = false;

  signals:
    void ticked();
    void stateChanged();

  private:
    // Puts the meeting among the handled briefs and takes the card down.
    void closeForGood();
    bool isPanelsCard() const;
    void closeWhenOver();

    AppModel& model_;
    MeetingBrief brief_;
    bool offersJoin_;
    quint64 cardID_;
    QPointer<NotchFrame> notch_;
    MeetingBriefActions actions_;
    bool arrived_ = false;
    bool hovering_ = false;
    bool waiting_ = false;
    QString joinProblem_;
};

// The card the panel shows for a brief: the entry point for the panel's
// window, which shows it under its current card number.
MeetingBriefView* makeMeetingBriefView(AppModel& model, const WhereYouArePanel::BriefCard& card,
                                       NotchFrame* notch, MeetingBriefActions actions, QObject* parent);

} // namespace brx::windows
