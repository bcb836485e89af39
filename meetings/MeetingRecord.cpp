/*
 * Implements the meeting record types through the shared record macro and renders a transcript as
 * text, one labelled line per turn in the order given.
 */
#include "meetings/MeetingRecord.h"

#include "foundation/CodecImpl.h"

#include <QStringList>

namespace brx {

BRX_RECORD_IMPL(MeetingTurn, BRX_MEETINGTURN_FIELDS)
BRX_RECORD_IMPL(MeetingPerson, BRX_MEETINGPERSON_FIELDS)
BRX_RECORD_IMPL(MeetingSummarySection, BRX_MEETINGSUMMARYSECTION_FIELDS)
BRX_RECORD_IMPL(MeetingRecord, BRX_MEETINGRECORD_FIELDS)

QString MeetingRecord::transcriptText(const MeetingTurns& turns) {
    QStringList lines;
    // Any speaker other than `you` is labelled "Them: ".
    for (const MeetingTurn& turn : turns)
        lines << (turn.speaker == MeetingSpeaker::you ? QStringLiteral("You: ") : QStringLiteral("Them: ")) + turn.text;
    return lines.join(u'\n');
}

} // namespace brx
