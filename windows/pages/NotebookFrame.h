#pragma once

// The frame every pane of a meeting's notebook sits in (NotebookPage.qml):
// the title, one meta line under it, the write-up's progress along the top,
// and the floating bar. The frame's words are made here, as are the lines
// the panes put under their titles and the call link "Join" opens.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/MeetingRecord.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
struct Meeting;
} // namespace brx

namespace brx::windows {

// When a meeting is: the day and time of its start ("Today 3:00 PM"), and
// " – " and the end's time when it ends on that day; the start alone
// otherwise.
QString meetingTimeLine(Timestamp start, std::optional<Timestamp> end, Timestamp now,
                        const Calendar& calendar = Calendar::current());
// The parts present and not empty, joined by " · "; none when none is left.
std::optional<QString> metaLine(const std::vector<std::optional<QString>>& parts);
// The people of a meeting by first name (the address when a person has no
// name): all of them under five, else three and " and N more".
QString attendeeNamesLine(const std::vector<MeetingPerson>& people);
// A calendar meeting's attendees as the people of a recording: name and
// address only.
std::vector<MeetingPerson> meetingPeople(const Meeting& meeting);
// What a screen reader says of the progress line: "Writing up, 42 percent",
// the percentage cut toward zero.
QString writingUpText(double progress);

// The link "Join" opens: the meeting's call link when it is https with a
// host; none otherwise, and then "Join" is not shown.
std::optional<Url> notebookJoinLink(const Meeting& meeting);

// What a pane gives its frame. Panes change it as they redraw; the frame
// keeps nothing else.
class NotebookFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a notebook pane")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The line under the title; empty means none, and no gap for it.
    Q_PROPERTY(QString meta READ meta NOTIFY changed)
    Q_PROPERTY(bool hasMeta READ hasMeta NOTIFY changed)
    // The write-up done, 0 to 1, while a progress line shows.
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    // The name of the part of the content to bring to the top; empty: none.
    Q_PROPERTY(QString focusTarget READ focusTarget NOTIFY changed)
    Q_PROPERTY(QString moreWord READ moreWord CONSTANT)

  public:
    explicit NotebookFrame(QObject* parent = nullptr);

    const QString& title() const { return title_; }
    QString meta() const { return meta_.value_or(QString()); }
    bool hasMeta() const { return meta_.has_value(); }
    bool hasProgress() const { return progress_.has_value(); }
    double progress() const { return progress_.value_or(0); }
    QString progressText() const { return progress_ ? writingUpText(*progress_) : QString(); }
    QString focusTarget() const { return focus_.value_or(QString()); }
    static QString moreWord() { return QStringLiteral("More"); }

    void setTitle(const QString& title);
    // An empty line counts as none.
    void setMeta(std::optional<QString> meta);
    // A fraction that is not a finite number shows no line.
    void setProgress(std::optional<double> progress);
    void setFocus(std::optional<QString> focus);

  signals:
    void changed();

  private:
    QString title_;
    std::optional<QString> meta_;
    std::optional<double> progress_;
    std::optional<QString> focus_;
};

} // namespace brx::windows
