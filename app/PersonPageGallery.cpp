// The gallery's pictures of what the People views show of one person: the
// block under a card with the next meeting and four of the person's other
// items (two more are open and not told).

#include "app/KitGallery.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "people/PersonContext.h"

namespace {

using brx::Loop;

constexpr brx::Timestamp kGalleryNow{800000000};

Loop danaItem(const char* id, Loop::Kind kind, const char* title, double hoursAgo) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = Loop::Source::gmail;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.receivedAt = kGalleryNow - hoursAgo * 3600;
    return l;
}

// Dana's card, six more items with her, a meeting tomorrow and how fast
// each side answers.
brx::AppModel* danaModel(QObject& owner) {
    auto* model = new brx::AppModel(&owner);
    model->core().exactNow = kGalleryNow;
    model->core().setShownNow(kGalleryNow);
    model->core().setLoops({
        danaItem("gmail:card", Loop::Kind::reply, "Budget for the spring launch", 2),
        danaItem("gmail:owed", Loop::Kind::reply, "Can you look at the <b>offer</b> letter?", 5),
        danaItem("promise:1", Loop::Kind::promise, "Send Dana the hiring plan", 30),
        danaItem("follow:1", Loop::Kind::followUp, "Signed contract", 50),
        danaItem("follow:2", Loop::Kind::followUp, "Office keys", 60),
        danaItem("reminder:1", Loop::Kind::reminder, "Ask about the offsite", 70),
        danaItem("reminder:2", Loop::Kind::reminder, "Thank her for the intro", 80),
    });
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning");
    meeting.start = kGalleryNow + 86400;
    meeting.end = meeting.start + 3600;
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false}};
    model->core().setMeetings({meeting});
    brx::Relationship relationship;
    relationship.answered = 6;
    relationship.yourReplyTime = 3 * 3600;
    relationship.theyAnswered = 4;
    relationship.theirReplyTime = 20 * 3600;
    model->list().setRelationships({{QStringLiteral("dana@acme.com"), relationship}});
    return model;
}

const GalleryCases personPageCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("PersonContextView"), QStringLiteral("four-and-meeting"), {},
                     [](QObject& owner) {
                         auto* context = new brx::people::PersonContextModel(*danaModel(owner),
                                                                             QStringLiteral("gmail:card"), &owner);
                         return QVariantMap{{QStringLiteral("context"), QVariant::fromValue(context)}};
                     },
                     QSize(380, 250), galleryQml(R"(Item {
    width: 380; height: 250
    property alias context: block.context
    PersonContextView { id: block; x: 20; y: 16; width: 340 }
})")});
    return cases;
}};

} // namespace
