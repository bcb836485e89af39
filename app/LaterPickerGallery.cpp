// The gallery's pictures of the Later picker: open on a reply from a person
// with a meeting ahead (the second row highlighted by the keys), and empty,
// as it stands when its card has gone from the list while it was open.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "itempanel/LaterPicker.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace laterpickergallery {

using brx::Loop;

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp pickerNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

brx::LaterPickerModel* picker(QObject& owner, bool withCard) {
    auto* model = brx::newModel(&owner);
    const brx::Timestamp now = pickerNow();
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    Loop card = galleryMailReply(QStringLiteral("later:reply"), now - 3 * 3600);
    card.draft = QStringLiteral("Yes, Friday works.");
    if (withCard) coreState(*model).setLoops({card});
    brx::Meeting sync;
    sync.id = QStringLiteral("m-sync");
    sync.title = QStringLiteral("Weekly sync");
    // Friday at two in the afternoon.
    sync.start = now + 2 * 86400 + 4 * 3600;
    sync.end = sync.start + 1800;
    if (card.counterpartEmail)
        sync.attendees.push_back({QString(), *card.counterpartEmail, std::nullopt, false});
    coreState(*model).setMeetings({sync});
    return new brx::LaterPickerModel(*model, card.id, {}, &owner);
}

ComponentCase pickerCase(const char* state, bool withCard, QSize size, const char* body) {
    return {QStringLiteral("LaterPicker"), QString::fromLatin1(state), {},
            [withCard](QObject& owner) {
                return QVariantMap{{QStringLiteral("picker"), QVariant::fromValue(picker(owner, withCard))}};
            },
            size, galleryQml(body)};
}

const GalleryCases laterPickerCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(pickerCase("open", true, QSize(460, 340), R"(Item {
    property alias picker: view.picker
    LaterPicker {
        id: view
        x: 32; y: 20
        Timer { interval: 0; running: true; onTriggered: { view.picker.move(1); view.picker.move(1) } }
    }
})"));
    cases.push_back(pickerCase("empty", false, QSize(400, 80), R"(Item {
    property alias picker: view.picker
    LaterPicker { id: view; x: 32; y: 20 }
})"));
    return cases;
}};

} // namespace laterpickergallery
