#include "model/records/MeetingRecord.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <QStringList>

namespace brx {

BRX_RECORD_IMPL(MeetingTurn, BRX_MEETINGTURN_FIELDS)
BRX_RECORD_IMPL(MeetingPerson, BRX_MEETINGPERSON_FIELDS)
BRX_RECORD_IMPL(MeetingSummarySection, BRX_MEETINGSUMMARYSECTION_FIELDS)
BRX_RECORD_IMPL(MeetingRecord, BRX_MEETINGRECORD_FIELDS)

QString MeetingRecord::transcriptText(const MeetingTurns& turns) {
    QStringList lines;
    for (const MeetingTurn& turn : turns)
        lines << (turn.speaker == MeetingSpeaker::you ? QStringLiteral("You: ") : QStringLiteral("Them: ")) + turn.text;
    return lines.join(u'\n');
}

QString MeetingRecord::searchText(const MeetingRecord& record) {
    QStringList parts{record.title, record.notes.value_or(QString())};
    for (const MeetingPerson& person : record.attendees)
        parts << person.name + u' ' + person.email;
    for (const MeetingTurn& turn : record.turns)
        parts << turn.text;
    return lowercased(parts.join(u'\n'));
}

} // namespace brx
