#pragma once

// The prep controls a meeting's views place beside it (the next-meeting
// row, the meeting strip and card, the meeting's work): there while prep is
// offered for the meeting (it starts within half an hour, with a guest from
// outside) or a prep of it runs in an agent, and gone otherwise. It follows
// the model and the clock; `controls` is none while nothing is shown.

#include "model/records/Meeting.h"

#include "foundation/SoonOnce.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {

class AppModel;
class ChangeHandler;
class PrepControlsModel;
Q_MOC_INCLUDE("people/PrepControlsView.h")

namespace prep {
// Whether a meeting's views show its prep controls now.
bool showsMeetingPrepControls(const AppModel& model, const Meeting& meeting);
} // namespace prep

class MeetingPrepControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows the meeting")

    Q_PROPERTY(PrepControlsModel* controls READ controls NOTIFY changed)

  public:
    MeetingPrepControls(AppModel& model, Meeting meeting, QObject* parent = nullptr);
    ~MeetingPrepControls() override;

    PrepControlsModel* controls() const { return controls_; }
    // Another meeting (or the same one anew): new controls for a new id.
    void setMeeting(Meeting meeting);

  signals:
    void changed();

  private:
    void refresh();

    AppModel& model_;
    Meeting meeting_;
    PrepControlsModel* controls_ = nullptr;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx
