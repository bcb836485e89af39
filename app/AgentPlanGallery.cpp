// The gallery's pictures of a written plan asking to go to a coding agent:
// one agent can take the card (a single Send), several can (one button
// each), and the plan hidden behind its link under the game plan.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "state/Preferences.h"
#include "ui/InlineMarkdown.h"
#include <vector>

namespace agentplangallery {

using brx::Loop;

constexpr brx::Timestamp kPlanNow{800000000};
const char* const kPlan = "1. Find where the export builds its rows (api/export.ts)\n"
                          "2. Stream the rows instead of building one array\n"
                          "3. Time the export of 50,000 rows again\n"
                          "4. Tell Dana the new numbers";

Loop planCard() {
    Loop l;
    l.id = QStringLiteral("gallery:plan");
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::promise;
    l.receivedAt = brx::Timestamp{kPlanNow.seconds - 86400};
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.title = QStringLiteral("Send Dana the export numbers");
    l.promise = brx::PromiseRef{};
    l.agentPlan = brx::AgentPlan{QString::fromUtf8(kPlan), brx::Timestamp{kPlanNow.seconds - 60}};
    return l;
}

ComponentCase planCase(const char* state, bool several, bool gamePlan) {
    return {QStringLiteral("AgentPlan"),
            QString::fromLatin1(state),
            {},
            [=](QObject& owner) {
                auto* model = brx::newModel(&owner);
                coreState(*model).exactNow = kPlanNow;
                // The agents a real model offers: heard from through their
                // hooks, reachable through their links, with a project
                // folder to work in.
                coreState(*model).mutatePrefs([&](brx::Preferences& p) {
                    p.gamePlan = gamePlan;
                    p.agentsHeardFrom = {QStringLiteral("claudeCode")};
                    p.agentFolders = {QStringLiteral("/home/dana/api")};
                    if (several) {
                        p.agentsHeardFrom.push_back(QStringLiteral("codex"));
                        p.agentFolders.push_back(QStringLiteral("/home/dana/web"));
                    }
                });
                coreState(*model).setLoops({planCard()});
                agentsState(*model).claudeLinkHandler = true;
                if (several) agentsState(*model).codexLinkHandler = true;
                auto* view = new brx::LoopCardView(*model, planCard().id, &owner);
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)},
                                   {QStringLiteral("plan"), brx::styledPlainText(QString::fromUtf8(kPlan))}};
            },
            {},
            galleryQml(R"(Rectangle {
    id: root
    property LoopCardView card
    property string plan
    color: Theme.cardSurface
    width: 460
    height: box.implicitHeight + 32
    AgentPlanAsk { id: box; x: 16; y: 16; width: 428; ask: root.card.planAsk; plan: root.plan }
})")};
}

const GalleryCases agentPlanCases{[] {
    return std::vector<ComponentCase>{planCase("one", false, false), planCase("folders", true, false),
                                      planCase("hidden", false, true)};
}};

} // namespace agentplangallery
