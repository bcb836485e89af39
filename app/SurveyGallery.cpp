// The gallery's pictures of the survey sheet: as it comes up, and answered
// (a feeling, two free answers, the long one past its three lines, and a
// role).

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "model/ModelParts.h"
#include "windows/SurveySheet.h"
#include <functional>
#include <vector>

namespace surveygallery {

using namespace brx;

std::function<QVariantMap(QObject&)> sheet(bool answered) {
    return [answered](QObject& owner) {
        auto* model = newModel(&owner);
        auto* sheet = new windows::SurveySheet(*model, &owner);
        if (answered) {
            sheet->chooseFeeling(QStringLiteral("Somewhat disappointed"));
            sheet->setWho(QStringLiteral("Founders who live in their inbox and <b>Slack</b>"));
            sheet->setImprove(QStringLiteral(
                "Let me snooze a whole thread from the list.\nShow who is waiting longest first.\nA calmer evening "
                "view.\nAnd a way to hand a card to a teammate without forwarding it."));
            sheet->toggleRole(QStringLiteral("Operations or chief of staff"));
        }
        return QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue(sheet)}};
    };
}

const GalleryCases surveyCases{[] {
    const QString view = QStringLiteral("SurveySheetView");
    return std::vector<ComponentCase>{
        {QStringLiteral("SurveySheet"), QStringLiteral("empty"), view, sheet(false)},
        {QStringLiteral("SurveySheet"), QStringLiteral("answered"), view, sheet(true)},
    };
}};

} // namespace surveygallery
