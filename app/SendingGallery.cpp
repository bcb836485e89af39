// The gallery's pictures of the recipients under a reply: the chips of who
// it goes to, and the switches, for a reply to everyone (one person taken
// off, a name written as markup), an introduction, and a reply to the sender
// only.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "sending/RecipientChoices.h"
#include <vector>

namespace sendinggallery {

using brx::EmailAddress;
using brx::Loop;

enum class Card { everyone, introduction, senderOnly };

Loop galleryReply(Card card) {
    Loop l;
    l.id = QStringLiteral("gmail:gallery");
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::reply;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Budget for the spring launch");
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t1");
    gmail.messageId = QStringLiteral("m1");
    gmail.replyTo = QStringLiteral("dana@acme.com");
    gmail.alsoTo = std::vector<EmailAddress>{{QStringLiteral("Ana Souza"), QStringLiteral("ana@acme.com")},
                                             {QStringLiteral("<b>Bo</b> Lind"), QStringLiteral("bo@lind.se")}};
    gmail.cc = std::vector<EmailAddress>{{QString(), QStringLiteral("finance@acme.com")}};
    switch (card) {
    case Card::everyone:
        l.bccSender = false;
        l.droppedRecipients = brx::TextList{QStringLiteral("finance@acme.com")};
        break;
    case Card::introduction:
        l.bccSender = true;
        gmail.cc.reset();
        break;
    case Card::senderOnly:
        l.droppedRecipients =
            brx::TextList{QStringLiteral("ana@acme.com"), QStringLiteral("bo@lind.se"), QStringLiteral("finance@acme.com")};
        break;
    }
    l.gmail = gmail;
    return l;
}

brx::AppModel& modelWith(QObject& owner, Card card) {
    auto* model = brx::newModel(&owner);
    connectedAddresses(*model) = {QStringLiteral("me@acme.com")};
    coreState(*model).setLoops({galleryReply(card)});
    return *model;
}

// The view `view` of the card in one state: its object of type `View`,
// handed to the QML text as `property`.
template <class View>
ComponentCase cardCase(const char* view, const char* property, const char* state, Card card, const char* qml) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                auto* object = new View(modelWith(owner, card), QStringLiteral("gmail:gallery"), &owner);
                return QVariantMap{{QString::fromLatin1(property), QVariant::fromValue(object)}};
            },
            {}, galleryQml(qml)};
}

ComponentCase chipsCase(const char* state, Card card) {
    return cardCase<brx::ReplyRecipientsView>("ReplyRecipients", "recipients", state, card, R"(Item {
    id: root
    width: 360; height: 110
    required property ReplyRecipientsView recipients
    ReplyRecipients { x: 12; y: 12; width: 336; recipients: root.recipients }
})");
}

ComponentCase switchCase(const char* state, Card card) {
    return cardCase<brx::ReplyAllSwitchView>("ReplyAllSwitch", "choices", state, card, R"(Item {
    id: root
    width: 400; height: 44
    required property ReplyAllSwitchView choices
    ReplyAllSwitch { x: 12; y: 12; choices: root.choices }
})");
}

const GalleryCases sendingCases{[] {
    return std::vector<ComponentCase>{
        chipsCase("everyone", Card::everyone),
        chipsCase("introduction", Card::introduction),
        chipsCase("sender-only", Card::senderOnly),
        switchCase("everyone", Card::everyone),
        switchCase("introduction", Card::introduction),
        switchCase("sender-only", Card::senderOnly),
    };
}};

} // namespace sendinggallery
