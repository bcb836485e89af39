// The gallery's pictures of a card's send rows: the reply row with and
// without a draft, a nudge and a drafted e-mail; the row counting down to
// the send, the one sending and an invitation answer counting down; the
// edit bar; the closing rows; and a card that is closed.

#include "app/GalleryMailReply.h"
#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include <vector>

namespace cardsendgallery {

using brx::Loop;

// A reply by mail from Dana, in the state `state` names.
Loop sendRowCard(const QString& state) {
    // Takes the real time, unlike a gallery with a fixed now, so a send planned 5.5 seconds from
    // here lies ahead of the clock while the picture is made.
    const brx::Timestamp now = brx::Timestamp::now();
    Loop l = galleryMailReply(QStringLiteral("send:") + state, now - 3 * 3600);
    // Needs the sender's address to be set by galleryMailReply, as it is read here without a test.
    l.why = galleryMailWhy(l.counterpart, *l.counterpartEmail);
    l.gmail->subject = l.title;
    l.gmail->account = QStringLiteral("me@acme.com");
    const QString draft = QStringLiteral("Hi Dana,\n\nFriday works. The final numbers are attached.");
    // Everything but these three states starts with the draft; "nudge" then replaces it and
    // "answering" takes it away again.
    if (state != u"no-draft" && state != u"no-reply" && state != u"promise-follow-up")
        l.draft = draft;
    // States with no branch below, such as "with-draft", "no-draft" and "editing", stay the open
    // mail reply made above.
    if (state == u"nudge") {
        l.kind = Loop::Kind::followUp;
        l.why = galleryFollowUpWhy(l.receivedAt, now);
        l.draft = QStringLiteral("Any news on the budget?");
    } else if (state == u"drafted-email") {
        l.kind = Loop::Kind::promise;
        l.why = galleryPromiseWhy(QStringLiteral("Launch planning"));
        l.title = QStringLiteral("Send Dana the launch budget");
    } else if (state == u"counting-down" || state == u"sending") {
        // Both states are sending; the time to send at, set for "counting-down" alone, tells the
        // wait from the send itself.
        l.status = Loop::Status::sending;
        if (state == u"counting-down")
            l.sendAt = now + 5.5;
    } else if (state == u"answering") {
        // Turns the mail reply into an invitation: the mail reference and the draft set above have
        // to go, and the answer "tentative" is what waits to be sent.
        l.source = Loop::Source::calendar;
        l.kind = Loop::Kind::review;
        l.gmail.reset();
        l.draft.reset();
        l.title = QStringLiteral("Launch planning");
        l.status = Loop::Status::sending;
        l.rsvp = brx::RSVP::tentative;
        l.sendAt = now + 5.5;
    } else if (state == u"no-reply") {
        // Changes the address that replies go to and leaves the sender as it was.
        l.gmail->replyTo = QStringLiteral("noreply@acme.com");
    } else if (state == u"promise-follow-up") {
        // Swaps the mail reference for an empty promise, so the card follows up on a promise and
        // has no mail thread to answer. It has no draft either, as the test above left it out.
        l.kind = Loop::Kind::followUp;
        l.gmail.reset();
        l.promise = brx::PromiseRef{};
        l.why = galleryFollowUpWhy(l.receivedAt, now);
    } else if (state == u"closed") {
        l.status = Loop::Status::done;
        l.resolution = QStringLiteral("Sent");
    }
    return l;
}

brx::LoopCardView* sendRowView(QObject& owner, const QString& state, bool classic) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = brx::Timestamp::now();
    // Copies the time just stored and does not read the clock again, so the exact and the shown
    // time are equal.
    coreState(*model).setShownNow(coreState(*model).exactNow);
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.classicLook = classic;
        // Drafting through the service, so "Draft a reply" is offered.
        p.dataSharingAgreedAt = brx::Timestamp{1};
    });
    sourcesState(*model).setSecrets({{QString(brx::Keychain::brenvixSession), QStringLiteral("gallery")}});
    // Kept in a variable because each call of sendRowCard reads the clock anew; the card in the
    // model and the id used below come from one call.
    const Loop card = sendRowCard(state);
    coreState(*model).setLoops({card});
    // Editing is a matter of the model and not of the card: sendRowCard has no branch for it and
    // gives the card with its draft.
    if (state == u"editing") coreState(*model).setEditingLoopID(card.id);
    return new brx::LoopCardView(*model, card.id, &owner);
}

// The suffix keeps two pictures of one state apart: "with-draft" in the classic look is named
// "with-draft-classic". The lambda holds `state` as a pointer, so the text must live as long as
// the case; literals do.
ComponentCase sendRowCase(const char* view, const char* state, bool classic = false) {
    const QString name = QString::fromLatin1(state) + (classic ? QStringLiteral("-classic") : QString());
    const QString type = QString::fromLatin1(view);
    const bool card = type == u"LoopCard";
    // The view's name becomes part of the QML here, so it has to be the name of a real QML type. A
    // whole card also needs its layout and focus set, which the single rows do without.
    const QString body = card ? QStringLiteral("LoopCard { id: item; width: 436; height: implicitHeight; "
                                               "isFocused: true; layout: \"card\" }")
                              : type + QStringLiteral(" { id: item; width: 436 }");
    return {type,
            name,
            {},
            [=](QObject& owner) {
                return QVariantMap{
                    {QStringLiteral("card"), QVariant::fromValue(sendRowView(owner, QString::fromLatin1(state), classic))}};
            },
            QSize(460, card ? 360 : 50),
            galleryQml((QStringLiteral("Item {\n    width: 1; height: 1\n    property alias card: item.card\n    ") + body +
                        QStringLiteral("\n}"))
                           .toUtf8()
                           .constData())};
}

const GalleryCases sendRowCases{[] {
    return std::vector<ComponentCase>{
        sendRowCase("LoopCardReplyRow", "with-draft"),
        sendRowCase("LoopCardReplyRow", "with-draft", true),
        sendRowCase("LoopCardReplyRow", "no-draft"),
        sendRowCase("LoopCardReplyRow", "nudge"),
        sendRowCase("LoopCardReplyRow", "drafted-email"),
        sendRowCase("LoopCardCountdownRow", "counting-down"),
        sendRowCase("LoopCardCountdownRow", "sending"),
        sendRowCase("LoopCardCountdownRow", "answering"),
        sendRowCase("LoopCardEditBar", "editing"),
        sendRowCase("LoopCardClosingRow", "no-reply", true),
        sendRowCase("LoopCardClosingRow", "promise-follow-up"),
        sendRowCase("LoopCard", "closed"),
    };
}};

} // namespace cardsendgallery
