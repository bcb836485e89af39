#include "model/records/Meeting.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Meeting::Attendee, BRX_MEETING_ATTENDEE_FIELDS)
BRX_RECORD_IMPL(Meeting, BRX_MEETING_FIELDS)

QString meetingCheckKey(const Meeting& meeting) {
    const QString& name = meeting.uid ? *meeting.uid : meeting.id;
    return name + u'@' + QString::number(static_cast<qint64>(meeting.start.unixSeconds()));
}

} // namespace brx
