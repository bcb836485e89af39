/*
 * Turns a meeting's attendees and commitments into a recap: who receives it, its steps, its plain
 * e-mail and its card title. Attendees are split into recipients and people left off by running
 * the same filter twice with opposite settings. Putting a left-off person back moves the entry
 * between the two lists on the stored card and then derives the title again, since the title
 * depends on both lists, the Slack post and whether the e-mail has gone.
 */
#include "meetings/RecapRecipients.h"

#include "ai/DraftingBlocks.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "meetings/MeetingPeople.h"
#include "model/AgentDecision.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Meeting.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::meetings {

namespace {

// Refuses characters that structure an address list or header, such as commas and angle brackets,
// and those that are invisible or attach to a neighbour: controls, format characters, spaces of
// any kind and combining marks.
bool refusedInAddress(char32_t c) {
    switch (c) {
    case U',': case U';': case U':': case U'<': case U'>': case U'"': case U'(': case U')': case U'[': case U']':
    case U'\\': return true;
    default: break;
    }
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

bool wellFormed(const QString& address) {
    const QStringList parts = address.split(u'@');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    // Checked as code points, because a surrogate half would report its own category and not that
    // of the character.
    const QList<uint> points = address.toUcs4();
    return std::ranges::none_of(points, [](uint c) { return refusedInAddress(char32_t(c)); });
}

} // namespace

RecapRef::RecipientList recapRecipients(const Meeting::AttendeeList& attendees, const TextSet& own, bool attended) {
    RecapRef::RecipientList out;
    TextSet taken;
    for (const Meeting::Attendee& a : attendees) {
        const QString address = trimmedText(lowercased(a.email));
        // An organiser counts as there whatever the answer, even after declining.
        const bool away = a.answer == Meeting::Answer::declined || a.answer == Meeting::Answer::needsAction;
        const bool there = a.organizes || !away;
        // The two settings are exact opposites, so an attendee entry passes this test for one of
        // the two lists and not for the other.
        if (attended ? !there : (a.organizes || !away))
            continue;
        // The address was trimmed and lower-cased above, so these lookups match the form of `own`,
        // and two spellings that differ in case count as one. The first entry's name is the one
        // kept.
        if (!wellFormed(address) || own.contains(address) || isNoReplyAddress(address) || taken.contains(address))
            continue;
        taken.insert(address);
        out.push_back({a.name, address});
    }
    return out;
}

std::vector<MeetingRecapStep> recapSteps(const std::vector<GranolaNotes::FoundPromise>& mine,
                                         const std::vector<GranolaNotes::FoundPromise>& theirs,
                                         const Meeting::AttendeeList& attendees, const TextSet& own) {
    std::vector<MeetingRecapStep> steps;
    for (const GranolaNotes::FoundPromise& p : mine)
        steps.push_back({QStringLiteral("Me"), lowerFirst(p.what), p.due});
    for (const GranolaNotes::FoundPromise& p : theirs) {
        // The person of a commitment may be written as an address; one of the user's own is
        // skipped, so that the user isn't listed as somebody else.
        if (own.contains(trimmedText(lowercased(p.person))))
            continue;
        QString owner = p.person;
        if (const std::optional<Meeting::Attendee> a = matchAttendee(p.person, attendees)) {
            const QString first = firstName(a->name, a->email);
            owner = first.isEmpty() ? a->email : first;
        }
        steps.push_back({owner, lowerFirst(p.what), p.due});
    }
    return steps;
}

QString recapEmailBody(const QString& title, const std::vector<MeetingRecapStep>& steps, const QString& firstName) {
    // The empty string becomes a blank line once the lines are joined; the sign-off below uses the
    // same means.
    QStringList lines{QStringLiteral("Hi all,"), QString(),
                      QStringLiteral("Thanks for today. Next steps from ") + title + u':'};
    for (const MeetingRecapStep& step : steps) {
        QString line = QStringLiteral("- ") + step.owner + QStringLiteral(": ") + step.what;
        if (step.due)
            line += QStringLiteral(" (by ") + *step.due + u')';
        lines << line;
    }
    if (!firstName.isEmpty())
        lines << QString() << firstName;
    return lines.join(u'\n');
}

QString recapRecipientNames(const RecapRef::RecipientList& recipients, const QLocale& locale) {
    TextList names;
    for (const RecapRef::Recipient& r : recipients) {
        const QString first = firstName(r.name, r.email);
        names.push_back(first.isEmpty() ? r.email : first);
    }
    if (names.size() < 4)
        return drafting::andList(names, locale);
    // Four recipients read "A, B and 2 more": two are named, so the count is the size less two.
    return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") + QString::number(names.size() - 2) +
           QStringLiteral(" more");
}

QString recapTitle(const RecapRef& recap) {
    // An empty channel counts as none chosen. The place is worked out separately, so a post
    // without a channel can still name one.
    const bool postWithChannel = recap.slack && recap.slack->channel && !recap.slack->channel->isEmpty();
    const QString place =
        recap.slack && recap.slack->place && !recap.slack->place->isEmpty() ? *recap.slack->place : QStringLiteral("Slack");
    if (recap.to.empty()) {
        if (recap.leftOff && !recap.leftOff->empty() && !postWithChannel)
            return QStringLiteral("Send a recap of ") + recap.meeting;
        return QStringLiteral("Post a recap in ") + place;
    }
    // A missing `emailSent` counts as not sent, so the e-mail keeps the title until it is
    // explicitly true; only then does the title turn to the Slack post.
    if (recap.emailSent != true)
        return QStringLiteral("Send a recap to ") + recapRecipientNames(recap.to);
    return QStringLiteral("Post a recap in ") + place;
}

void addRecapRecipient(AppModel& model, const QString& email, const QString& id) {
    const Loop* stored = findLoop(model, id);
    if (!stored || !stored->recap || !stored->recap->leftOff)
        return;
    const QString target = lowercased(email);
    const auto same = [&](const RecapRef::Recipient& r) { return lowercased(r.email) == target; };
    const RecapRef::RecipientList& leftOff = *stored->recap->leftOff;
    const auto found = std::ranges::find_if(leftOff, same);
    if (found == leftOff.end())
        return;
    // A copy, because `found` points into the stored card's list, and the change below erases that
    // entry before the person is added to `to`.
    const RecapRef::Recipient person = *found;
    changeLoop(model, id, [&](Loop& l) {
        // Reading the recap and `leftOff` without a test relies on the checks at the top of the
        // function.
        RecapRef& recap = *l.recap;
        std::erase_if(*recap.leftOff, same);
        if (recap.leftOff->empty())
            recap.leftOff.reset();
        if (std::ranges::none_of(recap.to, same))
            recap.to.push_back(person);
        // Must come last, as it reads the lists just changed: with one person left off, no
        // recipients and no channel, "Send a recap of" the meeting becomes "Send a recap to" that
        // person.
        l.title = recapTitle(recap);
    });
}

} // namespace brx::meetings
