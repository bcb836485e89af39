// The gallery's pictures of the calendar previews under a card: a hold being
// found, offered, added, failed and without a free time, and the move of a
// clashing entry being found, offered, carried out and failed.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "day/CalendarPreview.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace holdpreviewgallery {

using brx::Loop;
using HS = brx::HoldPreview::State;
using MS = brx::MoveOffer::State;

// A time in June 2026, wherever the gallery runs.
brx::Timestamp previewsAt(int day, int hour, int minute = 0) {
    // The date and time are read as local time, so a view that shows local time gives the same day
    // and hour in every time zone. The Unix seconds behind it differ from zone to zone.
    const QDateTime when(QDate(2026, 6, day), QTime(hour, minute));
    return brx::Timestamp::fromUnixSeconds(double(when.toSecsSinceEpoch()));
}
// Wednesday the 10th at 10 in the morning.
brx::Timestamp previewsNow() { return previewsAt(10, 10); }

// One id ties the pieces of a case together: the card, the hold or move put into the day state,
// and the view that is made for it. If one of them had another id, the view would not be looking
// at the state set here.
const QString kPreviewCard = QStringLiteral("previews:reply");

// The card came in three hours before previewsNow(), at 7 in the morning. Its title holds bold
// tags as characters, so a view that took it for rich text would show bold type where the tags
// should stand.
Loop previewCard() {
    Loop card = galleryMailReply(kPreviewCard, previewsNow() - 3 * 3600);
    card.title = QStringLiteral("Budget for the spring launch <b>v2</b>");
    return card;
}

brx::AppModel* previewModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    // The exact time and the shown time are set to the same moment, so nothing worked out from
    // either depends on when the gallery runs.
    coreState(*model).exactNow = previewsNow();
    coreState(*model).setShownNow(previewsNow());
    coreState(*model).setLoops({previewCard()});
    return model;
}

// The %1 becomes the name of the view's QML type in previewCase(). The box keeps 12 on every side:
// 436 is 460 less 24, and the height is the box's own plus 24.
const char* kPreviewQml = R"(Rectangle {
    id: root
    property CalendarPreviewView view
    color: Theme.windowPaper
    width: 460
    height: box.implicitHeight + 24
    %1 { id: box; x: 12; y: 12; width: 436; view: root.view }
})";

ComponentCase previewCase(const char* viewName, const char* state,
                          std::function<void(brx::AppModel&)> set, brx::CalendarPreviewView::Kind kind) {
    return {QString::fromLatin1(viewName), QString::fromLatin1(state), {},
            [set = std::move(set), kind](QObject& owner) {
                // A new model is made for each picture, and the state goes in before the view is
                // built, so the view finds its hold or move already there.
                brx::AppModel* model = previewModel(owner);
                set(*model);
                auto* view = new brx::CalendarPreviewView(*model, kind, kPreviewCard, &owner);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
            },
            {}, galleryQml(QString::fromLatin1(kPreviewQml).arg(QLatin1String(viewName)).toUtf8().constData())};
}

ComponentCase holdCase(const char* state, HS hold) {
    return previewCase(
        "HoldPreviewView", state,
        [hold](brx::AppModel& model) {
            // The state is captured by value, since the function runs after holdCase() has
            // returned.
            dayState(model).setHoldPreview(brx::HoldPreview{kPreviewCard, hold});
        },
        brx::CalendarPreviewView::Hold);
}

ComponentCase moveCase(const char* state, MS move) {
    return previewCase("MovePreviewView", state, [move](brx::AppModel& model) {
        brx::MoveOffer offer;
        offer.loopID = kPreviewCard;
        offer.eventID = QStringLiteral("ev-1");
        offer.account = QStringLiteral("me@acme.com");
        offer.title = QStringLiteral("Design review");
        // Thursday the 11th from 9:00 to 9:45; the length is in seconds.
        offer.from = {previewsAt(11, 9), 45 * 60};
        offer.state = move;
        dayState(model).setMoveOffer(offer);
    }, brx::CalendarPreviewView::Move);
}

const GalleryCases holdPreviewCases{[] {
    // Thursday the 11th from 9:00 to 9:30, the day after previewsNow().
    const brx::DateInterval tomorrow{previewsAt(11, 9), 30 * 60};
    // Friday the 12th from 14:00 to 14:45, as long as the entry that moveCase() moves, so the
    // offered time keeps its length.
    const brx::DateInterval friday{previewsAt(12, 14), 45 * 60};
    return std::vector<ComponentCase>{
        holdCase("finding", HS::finding()),
        holdCase("slot", HS::slot(tomorrow, QStringLiteral("me@acme.com"))),
        holdCase("adding", HS::adding()),
        holdCase("failed", HS::failed(QStringLiteral(
                               "Brenvix can't add to your calendar yet: your Google connection only lets it read "
                               "it. Reconnect Google in Settings \u2192 Accounts to allow it."))),
        holdCase("noTime", HS::noTime()),
        moveCase("finding", MS::finding()),
        moveCase("slot", MS::slot(friday)),
        moveCase("moving", MS::moving()),
        moveCase("failed", MS::failed(QStringLiteral(
                               "\u201CDesign review\u201D isn't yours alone, so Brenvix leaves it where it is."))),
    };
}};

} // namespace holdpreviewgallery
