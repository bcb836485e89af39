// The gallery's pictures of why a card is on the list: a reply from a
// priority person the user usually answers, as the classic look's row of
// reason chips and as the new look's line of reasons.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Relationship.h"
#include "state/Preferences.h"
#include <vector>

namespace cardreasonsgallery {

using brx::Loop;

// Pictures one and the same mail card twice, in the classic look and in the new one. reasonsCard
// gives what the card itself says, and reasonsView adds what the model knows of its sender before
// it opens the view.
constexpr brx::Timestamp kNow{800000000};

Loop reasonsCard() {
    Loop l;
    l.id = QStringLiteral("gallery:reasons");
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.title = QStringLiteral("Re: Budget for the spring launch");
    l.why = QStringLiteral("Direct question \u00B7 Mentioned in #finance \u00B7 waiting on this since Monday");
    // Three hours, 10800 seconds, before the gallery's now.
    l.receivedAt = kNow - 3 * 3600;
    l.newToYou = true;
    return l;
}

brx::LoopCardView* reasonsView(QObject& owner, bool classic) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNow;
    coreState(*model).setShownNow(kNow);
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.classicLook = classic;
        // The same address as the card's counterpartEmail and the key of the relationships below;
        // change all three together, or the sender is no longer the person these entries describe.
        p.priorityPeople = {QStringLiteral("dana@acme.com")};
    });
    brx::Relationship usual;
    usual.answered = 6;
    listState(*model).setRelationships({{QStringLiteral("dana@acme.com"), usual}});
    coreState(*model).setLoops({reasonsCard()});
    // Makes the card a second time just to read its id, which is fixed and so equals the one in
    // the model.
    return new brx::LoopCardView(*model, reasonsCard().id, &owner);
}

ComponentCase reasonsCase(const char* view, const char* state, bool classic) {
    // Both view names draw LoopCardReasons; the classicLook setting makes the difference between
    // chips and line.
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(reasonsView(owner, classic))}};
            },
            QSize(460, 80), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    LoopCardReasons {
        id: item
        x: 12; y: 12
        width: 436
    }
})")};
}

const GalleryCases reasonsCases{[] {
    return std::vector<ComponentCase>{reasonsCase("LoopCardReasons", "chips", true),
                                      reasonsCase("ItemReasons", "line", false)};
}};

} // namespace cardreasonsgallery
