#pragma once

// Tying mail about a meeting to the meeting: notes that a meeting-notes
// service or a colleague sends after a call under a subject naming it, and
// the recap the user sent to the attendees. Pure functions.

#include "model/MailRefs.h"
#include "model/records/EmailMessage.h"

#include <QString>

namespace brx::meetings {

// The text with every character that is not a letter, mark or digit (of any
// script) made a space.
QString wordCharacters(QStringView text);

// The meeting name a recap or notes subject carries: a leading recap phrase
// ("Re: Meeting notes: ", "Summary of ", "Next steps for ", …) taken off and
// quotation marks, spaces and tabs trimmed; the subject unchanged when
// nothing would be left.
QString cleanRecapSubject(const QString& subject);

// Whether the subject names the meeting titled `title`: its words as a run of
// whole words in the subject; for a title of fewer than four characters
// (after its punctuation goes) the cleaned subject must be those words.
bool subjectNamesMeeting(const QString& title, const QString& subject);

// Whether the address is a meeting-notes or video-meeting service's (its own
// address, or an address at one of its domains or their subdomains).
bool isMeetingNotesSender(const QString& address);

// Whether a mail from the user's sent mail is the recap `recap` waits for:
// sent within 48 hours after the meeting (both ends excluded), naming it
// (its title of four or more characters, else a recap word), and addressed
// to all of fewer than three recipients, else to at least 60 % of them.
bool isSentRecap(const EmailMessage& message, const RecapRef& recap);

} // namespace brx::meetings
