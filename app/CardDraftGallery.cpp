// The gallery's pictures of a card's draft: the classic draft box with its
// signature and rewrite options, a draft being written, a draft being
// rewritten, the editor with the reply's recipients, and the new look's
// outgoing bubble with where the reply goes and the reply-all choice.

#include "app/GalleryMailReply.h"
#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include <vector>

namespace carddraftgallery {

using brx::Loop;

// The draft's age is counted from this fixed instant, and draftCard gives the model the same
// instant as its clock, so the reply reads as three days old on every run, whatever the real date.
constexpr brx::Timestamp kDraftNow{800000000};

// The drafted reply that all the cases start from. It takes a mail reply from galleryMailReply and
// writes over its texts and people. It dereferences the counterpart's address and the mail
// reference, so that helper must fill in both.
Loop draftedReply() {
    Loop l = galleryMailReply(QStringLiteral("gallery:draft"), kDraftNow - 3 * 86400);
    l.why = galleryMailWhy(l.counterpart, *l.counterpartEmail);
    l.title = QStringLiteral("Re: Budget for the spring launch");
    l.message = QStringLiteral("Could you confirm the final budget by Friday?");
    l.draft = QStringLiteral("Hi Dana,\n\nYes: the final budget is 48k, as in v3. I'll send the signed sheet on "
                             "Thursday.\n\nBest,\nSam");
    l.gmail->subject = QStringLiteral("Budget for the spring launch");
    l.gmail->account = QStringLiteral("sam@acme.com");
    // One more addressee and one on copy, so that answering everyone differs from answering the
    // sender alone.
    l.gmail->alsoTo = brx::EmailAddressList{{QStringLiteral("Bo Lind"), QStringLiteral("bo@acme.com")}};
    l.gmail->cc = brx::EmailAddressList{{QStringLiteral("Cy Park"), QStringLiteral("cy@acme.com")}};
    return l;
}

enum class DraftCase { classic, writing, rewriting, editing, bubble };

// Fills the model first and makes the card last, so the card finds its item, preferences and
// account in place from the start. Both the model and the card are handed the owner, and the
// caller only borrows the returned pointer.
brx::LoopCardView* draftCard(QObject& owner, DraftCase which) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kDraftNow;
    coreState(*model).setShownNow(kDraftNow);
    Loop l = draftedReply();
    // Only this case goes without a draft. The editing case dereferences the draft further down
    // and relies on it still being there.
    if (which == DraftCase::writing)
        l.draft.reset();
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.classicLook = which == DraftCase::classic || which == DraftCase::rewriting;
        p.dataSharingAgreedAt = brx::Timestamp{1};
    });
    // A key of the user's own, so that the AI can rewrite and the options show.
    sourcesState(*model).setSecrets({{QString(brx::Keychain::anthropicApiKey), QStringLiteral("gallery")}});
    // The address must match the account named on the mail in draftedReply, and the signature is
    // filed under that address too. If one of the three changes, the others have to follow.
    brx::GoogleAccount account;
    account.email = QStringLiteral("sam@acme.com");
    account.signatures[QStringLiteral("sam@acme.com")] = QStringLiteral("Sam Reyes\nAcme, Finance");
    sourcesState(*model).setGoogleAccounts({account});
    coreState(*model).setLoops({l});
    coreState(*model).setFocusedLoopID(l.id);
    // Being written and being rewritten are kept in the list's state by item ID, not on the item
    // itself: a set of IDs for drafts under way, a single ID for the rewrite.
    if (which == DraftCase::writing) listState(*model).setDraftingLoopIDs({l.id});
    if (which == DraftCase::rewriting) listState(*model).setRewritingLoopID(l.id);
    auto* card = new brx::LoopCardView(*model, l.id, &owner);
    // The typed text belongs to the card view, so this step has to wait until the card exists.
    if (which == DraftCase::editing) {
        coreState(*model).setEditingLoopID(l.id);
        card->setEditText(*l.draft + QStringLiteral("\n\nP.S. Typed by hand."));
    }
    return card;
}

ComponentCase draftCase(const char* state, DraftCase which, const char* layout) {
    // The detail layout gets a fixed height of 536 in a picture of 560; the card layout takes its
    // implicit height inside 520.
    const bool detail = QLatin1String(layout) == QLatin1String("detail");
    ComponentCase c{QStringLiteral("LoopCardDraft"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(draftCard(owner, which))},
                                   {QStringLiteral("layout"), QString::fromLatin1(layout)}};
            },
            QSize(560, detail ? 560 : 520), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    property alias layout: item.layout
    LoopCard {
        id: item
        isFocused: true
        width: 536
        height: layout === "detail" ? 536 : implicitHeight
    }
})")};
    if (which == DraftCase::rewriting)
        c.faintBecause = QStringLiteral("the old draft fades out while its rewrite is written");
    // The "Writing a draft…" pill fades in.
    if (which == DraftCase::writing)
        c.arrivesInMs = 450;
    return c;
}

// Building this list makes no model. Each case keeps a function that makes its own model and card
// when it is called with an owner, so the cases share no state.
const GalleryCases draftCases{[] {
    return std::vector<ComponentCase>{
        draftCase("classic-signature-options", DraftCase::classic, "detail"),
        draftCase("writing", DraftCase::writing, "card"),
        draftCase("rewriting-dimmed", DraftCase::rewriting, "card"),
        draftCase("editing-recipients", DraftCase::editing, "card"),
        draftCase("bubble-reply-target", DraftCase::bubble, "card"),
        draftCase("bubble-page", DraftCase::bubble, "detail"),
    };
}};

} // namespace carddraftgallery
