// The gallery's pictures of a mail card's proposed-time row: Ann's proposal
// with the Move and New invite buttons, the countdown of a queued booking
// with its Undo, and the time booked: alone, on the item page and on a
// focused list card (where Ann also wrote again while it was set aside).

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "card/CardView.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"

#include <cmath>
#include <optional>
#include <vector>

namespace pickedtimerowgallery {

using brx::Loop;

// Tomorrow, on the hour after this time, for an hour.
brx::DateInterval pickedGallerySlot(brx::Timestamp now) {
    const double unix = std::ceil((now.unixSeconds() + 86400) / 3600) * 3600;
    return {brx::Timestamp::fromUnixSeconds(unix), 3600};
}

brx::LoopCardView* pickedTimeCardView(QObject& owner, const QString& state) {
    brx::AppModel* model = newStillModel();
    model->setParent(&owner);
    const brx::Timestamp now = GalleryStillClock::shared().now();
    brx::GoogleAccount account;
    account.email = QStringLiteral("me@acme.com");
    sourcesState(*model).setGoogleAccounts({account});

    Loop l = galleryMailReply(QStringLiteral("gmail:picked-") + state, now - 1800);
    l.title = QStringLiteral("Roadmap chat next week");
    l.counterpart = QStringLiteral("Ann Lima");
    l.counterpartEmail = QStringLiteral("ann@lima.example");
    brx::GmailRef mail = *l.gmail;
    mail.subject = QStringLiteral("Re: Roadmap chat");
    l.gmail = mail;
    const brx::DateInterval slot = pickedGallerySlot(now);
    if (state == u"booked-card")
        l.wroteWhileAside = now + 86400;
    if (state.startsWith(u"booked"))
        l.booked = brx::HoldRef{QStringLiteral("bv1"), QStringLiteral("me@acme.com"), slot.start, slot.end()};
    else
        l.proposedFree = slot;
    if (state == u"offer") {
        brx::Meeting sync;
        sync.id = QStringLiteral("ev1");
        sync.title = QStringLiteral("Weekly roadmap sync with Ann");
        sync.start = now + 2 * 86400;
        sync.end = sync.start + 1800;
        sync.organizedByMe = true;
        sync.attendees = {brx::Meeting::Attendee{QStringLiteral("Ann Lima"), QStringLiteral("ann@lima.example"),
                                                 std::nullopt, false}};
        coreState(*model).setMeetings({sync});
    }
    coreState(*model).setLoops({l});
    if (state == u"pending")
        dayState(*model).setBookingAt({{l.id, brx::PendingBooking{now + 5, slot, std::nullopt, false}}});
    auto* view = new brx::LoopCardView(*model, l.id, &owner);
    view->setFocused(true);
    return view;
}

ComponentCase pickedTimeCase(const char* state) {
    const QString s = QString::fromLatin1(state);
    return {QStringLiteral("PickedTimeRow"), s, {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(pickedTimeCardView(owner, s))}};
            },
            QSize(560, 60), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: row.card
    LoopCardPickedTimeRow { id: row; x: 16; y: 16; width: 528 }
})")};
}

// The booked time among the detail of the item page.
ComponentCase pickedTimePageCase() {
    return {QStringLiteral("PickedTimeRow"), QStringLiteral("booked-page"), {},
            [](QObject& owner) {
                brx::LoopCardView* view = pickedTimeCardView(owner, QStringLiteral("booked"));
                view->setLayout(brx::LoopCardView::Detail);
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)}};
            },
            QSize(560, 420), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    LoopCard { id: item; layout: "detail"; isFocused: true; width: 536; height: 396 }
})")};
}

// The booked time among the detail of a focused list card, the wrote-again
// line under its title.
ComponentCase pickedTimeListCardCase() {
    return {QStringLiteral("PickedTimeRow"), QStringLiteral("booked-card"), {},
            [](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"),
                                    QVariant::fromValue(pickedTimeCardView(owner, QStringLiteral("booked-card")))}};
            },
            QSize(460, 300), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: item.card
    LoopCard { id: item; layout: "card"; isFocused: true; width: 436 }
})")};
}

const GalleryCases pickedTimeCases{[] {
    return std::vector<ComponentCase>{pickedTimeCase("offer"), pickedTimeCase("pending"), pickedTimeCase("booked"),
                                      pickedTimePageCase(), pickedTimeListCardCase()};
}};

} // namespace pickedtimerowgallery
