/*
 * Makes a meeting's prep controls appear and disappear as the model and the clock move. refresh()
 * tracks the fields that decide whether they show, and creates or deletes the one
 * PrepControlsModel when the answer flips; setMeeting also drops it when the id changes, since it
 * was built for the earlier target.
 */
#include "people/PrepMeetingControls.h"

#include "foundation/Observation.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "people/Prep.h"
#include "people/PrepControlsView.h"
#include <optional>

namespace brx {

bool prep::showsMeetingPrepControls(const AppModel& model, const Meeting& meeting) {
    // A running prep keeps the controls up after the meeting has started, when the offer itself
    // has ended.
    return shouldOfferPrep(model, meeting) || preppingIn(model, PrepTarget::forMeeting(meeting)).has_value();
}

MeetingPrepControls::MeetingPrepControls(AppModel& model, Meeting meeting, QObject* parent)
    : QObject(parent), model_(model), meeting_(std::move(meeting)) {
    // The offer starts half an hour ahead and ends at the start: the clock
    // moves it as much as the model does.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] { refreshSoon_.ask(); });
    refresh();
}

MeetingPrepControls::~MeetingPrepControls() = default;

void MeetingPrepControls::setMeeting(Meeting meeting) {
    // Compared before the move below overwrites the old id.
    const bool another = meeting.id != meeting_.id;
    meeting_ = std::move(meeting);
    if (another && controls_) {
        delete controls_;
        controls_ = nullptr;
        emit changed();
    }
    refresh();
}

void MeetingPrepControls::refresh() {
    bool shows = false;
    tracking_ = withTracking([&] { shows = prep::showsMeetingPrepControls(model_, meeting_); },
                             [this] { refreshSoon_.ask(); });
    // Controls already in the right state are left alone, so a tick of the clock neither rebuilds
    // them nor signals a change.
    if (shows == (controls_ != nullptr)) return;
    if (shows) {
        controls_ = new PrepControlsModel(model_, PrepTarget::forMeeting(meeting_), std::nullopt, this);
    } else {
        delete controls_;
        controls_ = nullptr;
    }
    emit changed();
}

} // namespace brx
