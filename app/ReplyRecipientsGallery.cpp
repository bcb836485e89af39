// The gallery's pictures of who the panel's reply goes to: the reply-all
// choice of a thread with others on it, a Slack reply also going to its
// channel, the answer chips of a proposal answered "Maybe", and an agent's
// draft switched to the address the user knows.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelRecipients.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/AgentDraft.h"
#include "model/records/TimeProposal.h"

#include <QDateTime>
#include <functional>
#include <vector>

namespace replyrecipientsgallery {

using brx::Loop;

brx::Timestamp recipientsNow() {
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

Loop replyAll() {
    Loop l = galleryMailReply(QStringLiteral("recipients:all"), recipientsNow() - 3600);
    l.gmail->account = QStringLiteral("me@acme.com");
    l.gmail->alsoTo = brx::EmailAddressList{{QStringLiteral("Cy Park"), QStringLiteral("cy@acme.com")}};
    l.gmail->cc = brx::EmailAddressList{{QStringLiteral("Bob Stone"), QStringLiteral("bob@acme.com")}};
    l.draft = QStringLiteral("Sounds good to me.");
    return l;
}

Loop slackThread() {
    Loop l = galleryMailReply(QStringLiteral("recipients:slack"), recipientsNow() - 3600);
    l.source = Loop::Source::slack;
    l.gmail.reset();
    brx::SlackRef slack;
    slack.channel = QStringLiteral("C1");
    slack.ts = QStringLiteral("1.2");
    slack.replyThread = QStringLiteral("1.1");
    slack.place = QStringLiteral("#launch");
    slack.broadcast = true;
    l.slack = slack;
    l.draft = QStringLiteral("Shipping on Friday.");
    return l;
}

Loop proposal() {
    Loop l = galleryMailReply(QStringLiteral("recipients:proposal"), recipientsNow() - 3600);
    brx::TimeProposal times;
    times.answer = brx::RSVP::tentative;
    l.proposal = times;
    l.draft = QStringLiteral("Thursday might work, let me check.");
    return l;
}

Loop knownAddress() {
    Loop l = galleryMailReply(QStringLiteral("recipients:known"), recipientsNow() - 3600);
    brx::AgentDraft draft;
    draft.via = brx::AgentDraft::Via::email;
    draft.text = QStringLiteral("Hi Mara, the fix is in.");
    draft.writtenAt = recipientsNow() - 600;
    draft.to = {{QStringLiteral("Mara Doe"), QStringLiteral("mara@northwind.com"), true,
                 QStringLiteral("mara.doe@gmail.com")}};
    l.agentDraft = draft;
    return l;
}

brx::PanelRecipientsView* recipients(QObject& owner, const Loop& card) {
    auto* model = brx::newModel(nullptr);
    const brx::Timestamp now = recipientsNow();
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    connectedAddresses(*model) = {QStringLiteral("me@acme.com")};
    coreState(*model).setLoops({card});
    auto* body = new brx::windows::ItemBody(*model, &owner);
    // The body keeps what was typed as it goes, so the model outlives it.
    model->setParent(body);
    body->setLoopId(card.id);
    return new brx::PanelRecipientsView(*body, &owner);
}

ComponentCase recipientsCase(const char* state, std::function<Loop()> card) {
    return {QStringLiteral("ReplyRecipients"), QString::fromLatin1(state), {},
            [card](QObject& owner) {
                return QVariantMap{{QStringLiteral("recipients"), QVariant::fromValue(recipients(owner, card()))}};
            },
            QSize(460, 80), galleryQml(R"(Item {
    property alias recipients: view.view
    PanelRecipients { id: view; x: 20; y: 24; width: 420 }
})")};
}

const GalleryCases replyRecipientsCases{[] {
    return std::vector<ComponentCase>{
        recipientsCase("reply-all", replyAll),
        recipientsCase("slack-thread", slackThread),
        recipientsCase("proposal-chips", proposal),
        recipientsCase("known-address", knownAddress),
    };
}};

} // namespace replyrecipientsgallery
