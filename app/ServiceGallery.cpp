// The gallery's pictures of the service's views: the rows of the service's
// reading of Gmail, and the sign-in hand-over's question.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"
#include "model/records/PendingHandoff.h"
#include "service/AgentPrompts.h"
#include "service/ServerReadingRows.h"
#include <optional>
#include <vector>

namespace servicegallery {

using brx::BrenvixServer;

QVariantMap rowsFixture(brx::ServerReadingRows* rows) {
    return {{QStringLiteral("rows"), QVariant::fromValue(rows)}, {QStringLiteral("width"), 440}};
}

std::vector<ComponentCase> serviceGalleryCases() {
    const brx::Timestamp now{800000000};
    const auto inboxes = [now](QObject& owner) {
        BrenvixServer::ServerInbox reading;
        reading.address = QStringLiteral("ana@example.com");
        reading.mode = QStringLiteral("reading");
        reading.lastReadAt = brx::ServiceDate{brx::Timestamp{now.seconds - 120}};
        reading.agreement = BrenvixServer::ServerInbox::Agreement{40, 1, 1};
        BrenvixServer::ServerInbox comparing;
        comparing.address = QStringLiteral("ana.work@example.org");
        comparing.mode = QStringLiteral("compare");
        BrenvixServer::ServerInbox failing;
        failing.address = QStringLiteral("<b>old@example.net</b>");
        failing.mode = QStringLiteral("reading");
        failing.problem = QStringLiteral("Google stopped the service's access to this mailbox. Connect it again.");
        auto* rows = new brx::ServerReadingRows(&owner);
        rows->showInboxes({reading, comparing, failing}, now);
        return rowsFixture(rows);
    };
    const auto differences = [](QObject& owner) {
        brx::MailJudged mac;
        mac.outcome = brx::MailJudged::Outcome::card;
        mac.needsReply = 0.71;
        mac.bar = 0.6;
        brx::MailJudged server;
        server.outcome = brx::MailJudged::Outcome::muted;
        server.rule = QStringLiteral("newsletters");
        BrenvixServer::ServerDifference onlyMac{QStringLiteral("ana@example.com"), QStringLiteral("t1"),
                                                QStringLiteral("m1"), false, std::nullopt, true, mac, server};
        BrenvixServer::ServerDifference onlyServer{QStringLiteral("ana@example.com"), QStringLiteral("t2"),
                                                   QStringLiteral("m2"), true, QStringLiteral("card"),
                                                   std::nullopt, std::nullopt, std::nullopt};
        auto* rows = new brx::ServerReadingRows(&owner);
        rows->showDifferences({{onlyMac, QStringLiteral("Quarterly budget: can you sign off by Friday?")},
                               {onlyServer, QStringLiteral("A message this computer has no card for")}});
        return rowsFixture(rows);
    };
    const auto handoff = [](QObject& owner) {
        auto* model = brx::newModel(&owner);
        brx::PendingHandoff pending;
        pending.session.email = QStringLiteral("ana@example.com");
        sourcesState(*model).setPendingHandoff(pending);
        auto* prompt = new brx::SignInHandoffPrompt(*model, &owner);
        return QVariantMap{{QStringLiteral("prompt"), QVariant::fromValue(prompt)}};
    };
    const QString dialog = galleryQml(R"(Item {
    id: root
    width: 480; height: 260
    required property SignInHandoffPrompt prompt
    SignInHandoffDialog { prompt: root.prompt }
})");
    return {
        {QStringLiteral("ServerInboxRows"), QStringLiteral("three mailboxes"), QStringLiteral("ServerReadingRowList"),
         inboxes},
        {QStringLiteral("ServerDifferenceRows"), QStringLiteral("two differences"),
         QStringLiteral("ServerReadingRowList"), differences},
        {QStringLiteral("SignInHandoffPrompt"), QStringLiteral("no connections kept"), {}, handoff, {}, dialog},
    };
}

const GalleryCases serviceCases{serviceGalleryCases};

} // namespace servicegallery
