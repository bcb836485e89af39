// The gallery's pictures of what the main window shows in place of the list
// while the saved files wait for their key: while the keyring is asked, once
// it gave none (with "Try again"), and with a press that was refused
// meanwhile.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/ModelParts.h"
#include "model/records/DataAccess.h"
#include "windows/KeyringWait.h"

#include <functional>

namespace keyringwaitgallery {

// Wednesday 12 June 2024, 09:00 UTC.
constexpr brx::Timestamp kNow{740048400};

std::function<QVariantMap(QObject&)> waitOf(brx::DataAccess access, bool refused) {
    return [access, refused](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).exactNow = kNow;
        coreState(*model).setShownNow(kNow);
        coreState(*model).setDataAccess(access);
        if (refused)
            brx::refuseWhileDataClosed(*model);
        return QVariantMap{{QStringLiteral("fixtureWait"), QVariant::fromValue(new brx::windows::KeyringWaitModel(*model, &owner))}};
    };
}

ComponentCase waitCase(const char* state, brx::DataAccess access, bool refused = false) {
    return {QStringLiteral("KeyringWait"), QString::fromLatin1(state), {}, waitOf(access, refused), {},
            galleryQml("") + QStringLiteral(R"(KeyringWait {
    property var fixtureWait
    width: 760
    height: 520
    wait: fixtureWait
}
)")};
}

const GalleryCases keyringWaitCases{[] {
    return std::vector<ComponentCase>{
        waitCase("waiting", brx::DataAccess::waiting),
        waitCase("locked", brx::DataAccess::locked),
        waitCase("waiting-refused", brx::DataAccess::waiting, true),
    };
}};

} // namespace keyringwaitgallery
