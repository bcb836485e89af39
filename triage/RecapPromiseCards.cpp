/*
 * Makes a promise card for each thing the user promised in a recap, then posts at most one
 * notification for all of them. Each item is tied to an attendee where one matches, which settles
 * the name and address on its card. Cards go into the model one by one, while copies are kept
 * aside for the notification at the end. Calling it again with the same key and items adds no
 * second card for those still in the model.
 */
#include "triage/RecapPromiseCards.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingPeople.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/Meeting.h"
#include "model/records/TitleVoice.h"
#include "triage/MeetingPromiseCards.h"
#include "triage/WrittenPromises.h"
#include "ui/NotifierKind.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The notification tells of new cards only this long after the meeting.
constexpr double kNoticeWithin = 6 * 3600;

} // namespace

void triage::addRecapPromiseCards(AppModel& model, const std::vector<GranolaNotes::FoundPromise>& items,
                                  const QString& meetingTitle, Timestamp meetingEnd, const QString& key,
                                  const Meeting::AttendeeList& attendees, const QString& account) {
    const TextList own = allOwnAddresses(model);
    std::vector<Loop> added;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const GranolaNotes::FoundPromise& item = items[n];
        // The number is the item's place in the whole list, skipped items included, so the first
        // item ends in ":0" and the third in ":2" even if the second made no card.
        const QString id = QStringLiteral("promise:recap:") + key + u':' + QString::number(n);
        if (findLoop(model, id)) continue;
        // The person may be written as an address. If it is one of the user's own, the promise is
        // to the user and gets no card.
        const QString person = lowercased(item.person);
        if (std::ranges::find(own, person) != own.end())
            continue;
        // With no matching attendee and no "@" in the text, the card has the written name and an
        // address left unset.
        const std::optional<Meeting::Attendee> attendee = meetings::matchAttendee(item.person, attendees);
        // A matched guest's address may be held back; an address written in
        // the notes for someone who was not there is taken as it stands.
        meetings::PromiseAddresses addresses;
        if (attendee)
            addresses = meetings::promiseAddresses(item.person, attendees, attendee->email);
        else if (person.contains(u'@'))
            addresses.address = person.trimmed();

        Loop card;
        card.id = id;
        card.source = Loop::Source::gmail;
        card.kind = Loop::Kind::promise;
        card.status = Loop::Status::open;
        card.title = upperFirst(rewritePronouns(item.what, TitleVoice::yours()));
        card.counterpart = attendee ? attendee->name : item.person;
        card.counterpartEmail = addresses.address;
        card.why = QStringLiteral("From \u201C") + meetingTitle + QStringLiteral("\u201D");
        card.rank = writtenPromiseRank(item.due);
        card.receivedAt = meetingEnd;
        card.isDemo = false;
        PromiseRef ref;
        ref.meeting = meetingTitle;
        ref.meetingEnd = meetingEnd;
        ref.due = item.due;
        // The written date is reckoned from the meeting's end and not from now, so reading the
        // e-mail a day late gives the same due date.
        if (item.due)
            ref.dueDate = parseDueDate(QStringView(*item.due), meetingEnd, Calendar::current());
        ref.account = account;
        ref.heldOff = addresses.heldOff;
        card.promise = std::move(ref);
        // The copy has to be taken before the next line moves the card into the model.
        added.push_back(card);
        addLoop(model, std::move(card));
    }

    // For a meeting that ended at 10:00 AM, cards added at 3:59 PM are announced and those added
    // at 4:00 PM are not. The cards themselves stay either way.
    if (added.empty() || coreState(model).exactNow - meetingEnd >= kNoticeWithin) return;
    const std::shared_ptr<Notifier>& notifier = listState(model).notifier;
    if (!notifier)
        return;
    const Preferences& prefs = coreState(model).prefs();
    const Notifier::Text text =
        meetingPromisesNotice(added.front(), added.size(), meetingTitle, prefs.simpleWindow && !prefs.classicLook);
    // One notification stands for all the new cards: it is posted under the first card's id, and
    // its text is made from that card and the count.
    notifier->post(added.front().id, {}, text.title, text.body, Notifier::Weight::needsYou, NotifierKind::fromMeetings,
                   std::nullopt);
}

} // namespace brx
