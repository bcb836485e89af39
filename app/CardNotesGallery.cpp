// The gallery's pictures of a card's notes, each in the card's detail
// content: the box that asks whether the user still waits, the classic
// recipients block (one line; wrapping, from one of two accounts, with the
// different-address warning), a recap's recipients with "Add" for the people
// it leaves off (before and after its e-mail went), a promise held back from
// its person, and the note of a newer copy held back (on a focused card, and
// on a resting card that is being sent, above its sending row).

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "meetings/RecapRecipients.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"

#include <functional>
#include <optional>
#include <vector>

namespace cardnotesgallery {

using brx::Loop;

// Ages are counted from this instant, which notesView sets as the model's clock. The one exception
// is the send time in newerCopy, which follows the real clock.
constexpr brx::Timestamp kNotesNow{800000000};

// The common start of the notes' items: open, three hours old and from Dana. The source is mail
// unless told otherwise, but the mail reference itself stays unset, so a caller that needs one
// adds it with notesMail.
Loop notesCard(const QString& id, Loop::Kind kind, Loop::Source source = Loop::Source::gmail) {
    Loop l;
    l.id = id;
    l.kind = kind;
    l.source = source;
    l.status = Loop::Status::open;
    l.receivedAt = kNotesNow - 3 * 3600;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    return l;
}

// Leaves the account and the other recipients unset; classicReply adds them when it needs them.
brx::GmailRef notesMail(const QString& replyTo) {
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t1");
    gmail.messageId = QStringLiteral("m1");
    gmail.subject = QStringLiteral("Budget for the spring launch");
    gmail.replyTo = replyTo;
    return gmail;
}

// What one picture needs, as plain data. The functions below fill it by position, in the order
// item, look, accounts, newer copy, so moving a field means changing each of them.
struct NotesFixture {
    Loop loop;
    bool classic = false;
    QStringList accounts;
    // Empty when no newer copy is held back, and then notesView leaves the model's held copies
    // alone.
    std::optional<Loop> newer;
};

// Turns a fixture into a model and a focused card. The item goes into the model before the card is
// made, since the card is given only its ID. The model and the card both receive the owner.
brx::LoopCardView* notesView(QObject& owner, const NotesFixture& f) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNotesNow;
    coreState(*model).setShownNow(kNotesNow);
    coreState(*model).mutatePrefs([&](brx::Preferences& p) { p.classicLook = f.classic; });
    std::vector<brx::GoogleAccount> accounts;
    for (const QString& email : f.accounts) {
        brx::GoogleAccount account;
        account.email = email;
        accounts.push_back(account);
    }
    sourcesState(*model).setGoogleAccounts(accounts);
    coreState(*model).setLoops({f.loop});
    // The newer copy is filed under the ID of the item already shown, which is what ties the two
    // together.
    if (f.newer) coreState(*model).setDeferredIncoming({{f.loop.id, *f.newer}});
    auto* view = new brx::LoopCardView(*model, f.loop.id, &owner);
    view->setFocused(true);
    return view;
}

// The detail content of a focused card.
ComponentCase detailCase(const char* view, const char* state, std::function<NotesFixture()> make, int height) {
    // The detail content is the same source for each picture, so the note that appears depends on
    // the fixture and the view's name is only a label. The fixture function is kept and called
    // when the picture is made, not when the case is listed, which matters for times read from the
    // real clock.
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(notesView(owner, make()))}};
            },
            QSize(460, height), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: detail.card
    LoopCardDetail {
        id: detail
        width: 436
        spacing: 10
    }
})")};
}

NotesFixture stillWaiting() {
    Loop l = notesCard(QStringLiteral("gallery:waiting"), Loop::Kind::followUp, Loop::Source::added);
    l.title = QStringLiteral("The signed contract");
    // 21 days in place of the usual three hours, which gives the three weeks in the picture's
    // name.
    l.receivedAt = kNotesNow - 21 * 86400;
    return {l, false, {}, std::nullopt};
}

// The list of accounts decides more than the sender. When it is empty, the mail has no account and
// nobody else on it, which gives the one-line block. Otherwise the first account is the one that
// got the mail, and two more people join.
NotesFixture classicReply(const QString& replyTo, const QStringList& accounts) {
    Loop l = notesCard(QStringLiteral("gallery:reply"), Loop::Kind::reply);
    l.title = QStringLiteral("Re: Budget for the spring launch");
    l.message = QStringLiteral("Could you confirm the final budget by Friday?");
    brx::GmailRef gmail = notesMail(replyTo);
    // The test for an empty list comes first because front must not be called on one.
    gmail.account = accounts.isEmpty() ? std::nullopt : std::optional(accounts.front());
    if (!accounts.isEmpty()) {
        // Others on the mail: the reply-all switch shows.
        gmail.alsoTo = brx::EmailAddressList{{QStringLiteral("Bo Lind"), QStringLiteral("bo@acme.com")}};
        gmail.cc = brx::EmailAddressList{{QStringLiteral("Cy Park"), QStringLiteral("cy@acme.com")}};
    }
    l.gmail = gmail;
    return {l, true, accounts, std::nullopt};
}

NotesFixture recap(bool sent) {
    Loop l = notesCard(QStringLiteral("gallery:recap"), Loop::Kind::recap);
    // The counterpart is now a meeting and not a person, so Dana's address from notesCard has to
    // go.
    l.counterpart = QStringLiteral("Spring launch sync");
    l.counterpartEmail.reset();
    brx::RecapRef r;
    r.meeting = l.counterpart;
    r.account = QStringLiteral("sam@acme.com");
    r.to = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com")},
            {QStringLiteral("Bo Lind"), QStringLiteral("bo@acme.com")}};
    // The second person has an address but no name, so the row must also cope with an empty name.
    r.leftOff = brx::RecapRef::RecipientList{{QStringLiteral("Cy Park"), QStringLiteral("cy@acme.com")},
                                             {QString(), QStringLiteral("erin.ng@partner.io")}};
    if (sent)
        r.emailSent = true;
    // The title is worked out from the recap, and the item then takes a copy of it. Both steps
    // have to follow the last change to the recap, or the change would be missing from the card.
    l.title = brx::meetings::recapTitle(r);
    l.recap = r;
    return {l, false, {QStringLiteral("sam@acme.com"), QStringLiteral("sam@home.org")}, std::nullopt};
}

NotesFixture heldOff() {
    Loop l = notesCard(QStringLiteral("gallery:held"), Loop::Kind::promise, Loop::Source::granola);
    l.counterpart = QStringLiteral("Cy Park");
    // Cy is named but the item has no address for him. The address appears only in the promise's
    // held-off field below.
    l.counterpartEmail.reset();
    l.title = QStringLiteral("Send Cy the launch deck");
    l.message = QStringLiteral("Sam to send Cy the launch deck after the sync.");
    brx::PromiseRef p;
    p.heldOff = QStringLiteral("cy.park@acme.com");
    l.promise = p;
    return {l, false, {}, std::nullopt};
}

// Builds an item and a newer version of it. The name decides whether the newer one comes from the
// same person: "Dana Whitfield" matches the item, "Bo Lind" does not.
NotesFixture newerCopy(Loop::Status status, const char* newerName, bool preview) {
    Loop l = notesCard(QStringLiteral("gallery:newer"), Loop::Kind::reply);
    l.status = status;
    // Six seconds from the real time, not from the fixed clock, or the send time would lie far
    // from the moment the countdown compares it with. The item is built when the picture is made,
    // so the six seconds begin then.
    if (status == Loop::Status::sending)
        l.sendAt = brx::Timestamp::now() + 6; // the countdown reads the clock
    l.title = QStringLiteral("Re: Budget for the spring launch");
    l.message = QStringLiteral("Could you confirm the final budget by Friday?");
    l.draft = QStringLiteral("Yes, confirmed. The final numbers are in the sheet.");
    l.gmail = notesMail(QStringLiteral("dana@acme.com"));
    // Copied only after the item is complete, so the newer version shares its ID, draft and mail
    // and differs just in what is set below.
    Loop newer = l;
    newer.counterpart = QString::fromUtf8(newerName);
    // The preview ends in a bold tag, which shows whether the text is drawn as typed. Without a
    // preview the field stays unset.
    if (preview)
        newer.preview = QStringLiteral("One more thing: finance wants the numbers split by quarter, and the venue "
                                       "deposit is due next week. <b>Not bold</b>");
    return {l, false, {}, newer};
}

// A resting card of the list that is being sent.
ComponentCase restingSendingCase() {
    // This picture uses the whole card and not just its detail content, because the sending row
    // belongs to the card.
    return {QStringLiteral("LoopCardNewerCopy"), QStringLiteral("resting-sending"), {},
            [](QObject& owner) {
                brx::LoopCardView* view =
                    notesView(owner, newerCopy(Loop::Status::sending, "Dana Whitfield", true));
                // notesView always focuses its card, so the focus is taken away again here. The
                // source says the same with isFocused, and the two should agree.
                view->setFocused(false);
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)}};
            },
            QSize(480, 240), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: item.card
    LoopCard {
        id: item
        layout: "card"
        isFocused: false
        width: 456
    }
})")};
}

const GalleryCases notesCases{[] {
    // The fixture functions run after this lambda has returned, so the one that needs the list
    // captures a copy; a reference would point to a list that no longer exists.
    const QStringList two{QStringLiteral("sam@acme.com"), QStringLiteral("sam@home.org")};
    return std::vector<ComponentCase>{
        detailCase("LoopCardStillWaiting", "three-weeks", stillWaiting, 150),
        detailCase("LoopCardRecipientsNote", "one-line",
                   [] { return classicReply(QStringLiteral("dana@acme.com"), {}); }, 150),
        detailCase("LoopCardRecipientsNote", "two-accounts-warning",
                   [two] { return classicReply(QStringLiteral("billing@acme-payments.com"), two); },
                   190),
        detailCase("LoopCardRecapRecipients", "to-and-left-off", [] { return recap(false); }, 150),
        detailCase("LoopCardRecapRecipients", "sent-left-off-only", [] { return recap(true); }, 120),
        detailCase("LoopCardHeldOff", "promise", heldOff, 150),
        detailCase("LoopCardNewerCopy", "same-person",
                   [] { return newerCopy(Loop::Status::open, "Dana Whitfield", true); }, 260),
        detailCase("LoopCardNewerCopy", "other-person-in-thread",
                   [] { return newerCopy(Loop::Status::open, "Bo Lind", false); }, 230),
        restingSendingCase(),
    };
}};

} // namespace cardnotesgallery
