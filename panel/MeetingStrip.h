#pragma once

// A coming meeting as a compact strip: its title and a live countdown, up to
// two open items with its people, a file they shared and a button to join its
// call, and the meeting's prep controls while prep is offered for it or runs.
// While a strip stands for the meeting it reads the meeting's notes and the
// last mail with its people (which also finds the files they shared).

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/records/DriveFile.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace brx {
class AppModel;
class MeetingPrepControls;
Q_MOC_INCLUDE("people/PrepMeetingControls.h")

namespace list {

// "45 sec" under a minute, else the minutes rounded up ("2 min").
QString durationText(qint64 seconds);
// The countdown's words for the whole seconds until the start: "in 2 min",
// "starting" within the first minute, "started 5 min ago" after it.
QString meetingCountdownText(qint64 seconds);
// The strip's spoken label: the title and the whole minutes until the start
// (0 once it has started).
QString meetingStripLabel(const QString& title, qint64 seconds);

// One open item on the strip: the card, its symbol and words, and whether it
// is drawn in the sea colour (follow-ups and reminders) or in coral.
struct MeetingStripItem {
    QString id;
    QString symbol;
    QString text;
    bool sea = false;
};
// The first two of a meeting's open items, reminders first.
std::vector<MeetingStripItem> meetingStripItems(const std::vector<Loop>& open);
// The line of a shared file: its name, " · " and its kind ("Plan · Google
// Doc").
QString meetingStripFileText(const DriveFile& file);

} // namespace list

// What the strip's view draws, for one meeting.
class MeetingStripView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows the meeting")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(double start READ start NOTIFY changed)
    Q_PROPERTY(QString countdown READ countdown NOTIFY changed)
    // Within two minutes of the start the countdown ticks every second.
    Q_PROPERTY(bool ticking READ ticking NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(bool wraps READ wraps CONSTANT)
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY changed)
    Q_PROPERTY(QString fileText READ fileText NOTIFY changed)
    Q_PROPERTY(bool hasJoin READ hasJoin NOTIFY changed)
    Q_PROPERTY(QString itemHelp READ itemHelp CONSTANT)
    Q_PROPERTY(QString fileHelp READ fileHelp CONSTANT)
    Q_PROPERTY(QString joinTitle READ joinTitle CONSTANT)
    Q_PROPERTY(QString joinHelp READ joinHelp CONSTANT)
    // The prep controls under the items (none while not shown).
    Q_PROPERTY(brx::MeetingPrepControls* prep READ prep CONSTANT)

  public:
    // Starts the meeting's reads (MeetingRowWork::reads, the ones the day's
    // meeting rows start); they stop when the strip goes.
    MeetingStripView(AppModel& model, Meeting meeting, bool wraps, QObject* parent = nullptr);
    ~MeetingStripView() override;

    // The same meeting as the calendar now has it (moved, renamed, a link
    // added): the strip follows it.
    void setMeeting(const Meeting& meeting);
    QString title() const { return meeting_.title; }
    double start() const { return meeting_.start.seconds; }
    QString countdown() const;
    bool ticking() const;
    QString label() const;
    QVariantList items() const { return items_; }
    bool wraps() const { return wraps_; }
    bool hasFile() const { return file_.has_value(); }
    QString fileText() const { return file_ ? list::meetingStripFileText(*file_) : QString(); }
    bool hasJoin() const { return meeting_.joinURL && !meeting_.joinURL->text.isEmpty(); }
    QString itemHelp() const;
    QString fileHelp() const;
    QString joinTitle() const;
    QString joinHelp() const;
    MeetingPrepControls* prep() const { return prep_; }

    // The countdown's words at a tick of a per-second clock (the view ticks
    // every second within two minutes of the start).
    Q_INVOKABLE QString countdownAt(double tick) const;
    // Focuses the item's card.
    Q_INVOKABLE void openItem(const QString& id);
    // Opens the meeting's call through the link opener.
    Q_INVOKABLE void join();
    // Opens the first shared file in the browser.
    Q_INVOKABLE void openFile();

  signals:
    void changed();

  private:
    void refresh();
    qint64 secondsLeft(Timestamp now) const;

    AppModel& model_;
    Meeting meeting_;
    bool wraps_;
    QVariantList items_;
    // The first of the files shared with the meeting's people.
    std::optional<DriveFile> file_;
    MeetingPrepControls* prep_;
    CancelToken reads_;
};

} // namespace brx
