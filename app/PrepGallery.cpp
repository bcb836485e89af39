// The gallery's pictures of the prep controls of a person outside the
// company: nothing running (Claude Code and Codex installed), a prep running
// in Claude Code, and no agent installed (only copying the brief).

#include "app/KitGallery.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/records/PrepKey.h"
#include "people/PrepControlsView.h"

namespace prepgallery {

brx::Person dana() {
    brx::Person p;
    p.name = QStringLiteral("Dana Whitfield");
    p.email = QStringLiteral("dana@northwind.example");
    return p;
}

ComponentCase controlsCase(const char* state, bool agents, bool running) {
    return {QStringLiteral("PrepControls"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                auto* model = new brx::AppModel(&owner);
                model->core().exactNow = brx::Timestamp{800000000};
                model->agents().claudeLinkHandler = agents;
                model->agents().codexLinkHandler = agents;
                model->agents().cursorLinkHandler = false;
                model->agents().grokBotLinkHandler = false;
                const brx::PrepTarget target = brx::PrepTarget::forPerson(dana());
                if (running) {
                    brx::TextMap<brx::LoopSource> on;
                    on.emplace(brx::prepKey(target), brx::LoopSource::claudeCode);
                    model->day().setPreppingIn(std::move(on));
                }
                auto* controls = new brx::PrepControlsModel(*model, target, std::nullopt, &owner);
                return QVariantMap{{QStringLiteral("controls"), QVariant::fromValue(controls)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property PrepControlsModel controls
    color: Theme.cardSurface
    width: 460
    height: box.implicitHeight + 32
    PrepControls { id: box; x: 16; y: 16; width: 428; controls: root.controls }
})")};
}

const GalleryCases prepCases{[] {
    return std::vector<ComponentCase>{controlsCase("idle", true, false), controlsCase("running", true, true),
                                      controlsCase("copyOnly", false, false)};
}};

} // namespace prepgallery
