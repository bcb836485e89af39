// The gallery's pictures of the consent sheet in its three layouts (not
// agreed, agreed at an older version, agreed at the current one) and of the
// list's notice of the updated policy for an agreement at version 5.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixServiceAddress.h"
#include "panel/PolicyNotice.h"
#include "state/Preferences.h"
#include "windows/DataSharingSheet.h"
#include <functional>
#include <vector>

namespace datasharinggallery {

using namespace brx;

// Stages a model in one of three states of consent and shows the consent sheet or the policy
// notice on it. The state is written into the preferences first, and the view model is made on the
// finished model. It then goes to the gallery in a map, under the name its view is to find it by.
enum class Agreement { none, older, current };

AppModel* consentModel(QObject& owner, Agreement agreement) {
    auto* model = newModel(&owner);
    sourcesState(*model).brenvixServer =
        BrenvixServiceAddress{Url(QStringLiteral("https://brenvix.example"))};
    coreState(*model).mutatePrefs([agreement](Preferences& p) {
        p.demoMode = false;
        // With none, both agreement fields stay as newModel left them, so this case relies on a
        // new model holding no agreement.
        if (agreement == Agreement::none)
            return;
        // 19 November 2026.
        p.dataSharingAgreedAt = Timestamp{816786000};
        // Both versions are written out here, so a change of the policy's current version means
        // looking at the 9 again. The 5 also has to fit the case named agreedAt5.
        p.dataSharingVersion = agreement == Agreement::current ? 9 : 5;
    });
    return model;
}

// The state is captured by value because the returned function outlives this call. Each run of it
// makes its own model and sheet.
std::function<QVariantMap(QObject&)> sheet(Agreement agreement) {
    return [agreement](QObject& owner) {
        auto* sheet = new windows::DataSharingSheet(*consentModel(owner, agreement), &owner);
        return QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue(sheet)}};
    };
}

QVariantMap notice(QObject& owner) {
    auto* notice = new PolicyNoticeModel(*consentModel(owner, Agreement::older), &owner);
    return QVariantMap{{QStringLiteral("notice"), QVariant::fromValue(notice)}};
}

const GalleryCases dataSharingCases{[] {
    const QString view = QStringLiteral("DataSharingSheetView");
    return std::vector<ComponentCase>{
        {QStringLiteral("DataSharingSheet"), QStringLiteral("notAgreed"), view, sheet(Agreement::none)},
        {QStringLiteral("DataSharingSheet"), QStringLiteral("agreedOlder"), view, sheet(Agreement::older)},
        {QStringLiteral("DataSharingSheet"), QStringLiteral("agreed"), view, sheet(Agreement::current)},
        {QStringLiteral("PolicyUpdateNotice"), QStringLiteral("agreedAt5"), QStringLiteral("PolicyNotice"), notice, {},
         galleryQml("PolicyNotice { width: 420 }")},
    };
}};

} // namespace datasharinggallery
