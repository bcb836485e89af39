// The gallery's pictures of the meeting card: a meeting five minutes away
// with its people's last mail and a shared file, one under way with its
// notes being read, and one with items of every kind for its people (a
// reminder first) after it moved. Outside text carries markup that must show
// as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/DriveFile.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingMove.h"
#include "panel/MeetingCard.h"
#include <optional>
#include <vector>

namespace meetingcardgallery {

using brx::Loop;

// Pictures the meeting card in three states, each over a model of its own with the same meeting
// and four attendees. cardView() fixes the model's time, stores the meeting and what is known of
// its people, adds what belongs to the state alone, and makes the view last, over the finished
// model. The pieces find each other by key: mail and files by attendee address, notes and moves by
// the meeting's id. The times are offsets from this one moment, so the distances between them hold
// whenever the picture is drawn.
constexpr brx::Timestamp kCardNow{800000000};

// The source is gmail and the status open for each kind, the reminder included. The address ties
// an item to the meeting, so `email` has to be one of the attendees' addresses in cardView().
Loop cardItem(const char* id, Loop::Kind kind, const char* title, const char* who, const char* email) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QString::fromUtf8(who);
    l.counterpartEmail = QString::fromUtf8(email);
    l.receivedAt = kCardNow - 3600;
    return l;
}

// The state sets the start and the extras: `now` began 150 seconds ago, while `soon` and `related`
// begin in 300. Each one then fills a different part of the model in cardView().
enum class CardState { soon, now, related };

brx::MeetingCardView* cardView(QObject& owner, CardState state) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kCardNow;
    coreState(*model).setShownNow(kCardNow);
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning <b>with Acme</b>");
    // Started over two minutes ago: the countdown then reads the model's
    // time, not the per-second clock, so the picture does not follow the
    // moment it is drawn.
    meeting.start = state == CardState::now ? kCardNow - 150 : kCardNow + 300;
    // The meeting lasts 30 minutes from its start, so in the state `now` 1800 - 150 = 1650 seconds
    // are left.
    meeting.end = meeting.start + 1800;
    meeting.joinURL = brx::Url{QStringLiteral("https://meet.google.com/abc-defg-hij")};
    meeting.htmlLink = brx::Url{QStringLiteral("https://calendar.google.com/event?eid=1")};
    // The third attendee has an empty name, which leaves just the address to show.
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false},
                         {QStringLiteral("Bo Berg"), QStringLiteral("bo@acme.com"), std::nullopt, false},
                         {QString(), QStringLiteral("cy@acme.com"), std::nullopt, false},
                         {QStringLiteral("Di Ko"), QStringLiteral("di@acme.com"), std::nullopt, false}};
    coreState(*model).setMeetings({meeting});
    // Dana's look found a mail from a day ago and Bo's found none, which is an entry without a
    // mail. The other two have no entry at all, a different state from Bo's.
    dayState(*model).setLastEmails(
        {{QStringLiteral("dana@acme.com"),
          brx::LastEmailLook{brx::LastEmail{QStringLiteral("Budget <img src=x> for Q3"), kCardNow - 86400},
                             kCardNow}},
         {QStringLiteral("bo@acme.com"), brx::LastEmailLook{std::nullopt, kCardNow}}});
    if (state == CardState::soon)
        dayState(*model).setSharedForMeeting(
            {{QStringLiteral("dana@acme.com"),
              {brx::DriveFile{QStringLiteral("f1"), QStringLiteral("Q3 plan"),
                              QStringLiteral("application/vnd.google-apps.document"),
                              brx::Url{QStringLiteral("https://docs.google.com/document/d/1")},
                              kCardNow - 7200}}}});
    // The notes are keyed "meeting:" plus the meeting's id, while the moves below use the bare id
    // "m1".
    if (state == CardState::now)
        dayState(*model).setMeetingNotes({{QStringLiteral("meeting:m1"), brx::MeetingNotes::reading()}});
    if (state == CardState::related) {
        coreState(*model).setLoops(
            {cardItem("gmail:1", Loop::Kind::reply, "Budget for the <b>spring</b> launch", "Dana Whitfield",
                      "dana@acme.com"),
             cardItem("gmail:2", Loop::Kind::followUp, "Signed contract", "Bo Berg", "bo@acme.com"),
             cardItem("reminder:1", Loop::Kind::reminder, "Ask about the hiring plan", "Dana Whitfield",
                      "dana@acme.com")});
        // The first time is an hour before the present start, the second ten minutes before the
        // card's now.
        dayState(*model).setMeetingMoves(
            {{QStringLiteral("m1"), brx::MeetingMove{meeting.start - 3600, kCardNow - 600}}});
    }
    // The view gets the same meeting that was stored in the model, so the id "m1" leads to the
    // notes and moves set above.
    return new brx::MeetingCardView(*model, meeting, &owner);
}

// The root is 1 by 1 and the card overhangs it, so the size given here sets the picture:
// `related`, with its items, gets 540 in height, the others 420. The alias carries the key "card"
// through to the inner card.
ComponentCase cardCase(const char* state, CardState which) {
    return {QStringLiteral("MeetingCard"), QString::fromLatin1(state), {},
            [which](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(cardView(owner, which))}};
            },
            QSize(440, which == CardState::related ? 540 : 420), galleryQml(R"(Item {
    width: 1; height: 1
    property alias card: view.card
    MeetingCard { id: view; x: 8; y: 8; width: 392 }
})"), {}, {}, true};
}

const GalleryCases meetingCardCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(cardCase("soon", CardState::soon));
    cases.push_back(cardCase("now", CardState::now));
    cases.push_back(cardCase("related", CardState::related));
    return cases;
}};

} // namespace meetingcardgallery
