// The gallery's pictures of the where-you-are card: floating at the top
// right, folded into its pill, grown from a notch and settled round it,
// with its Sending and undo lines after the user acted, a row with its
// draft open, and a row's menu.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "capture/WhereYouAreCardModel.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include <functional>
#include <optional>
#include <vector>

namespace whereyouaregallery {

using brx::Loop;

// Puts the where-you-are card into its different shapes over the same four mails. card() hands the
// mails to the view as staged items and varies only the flags in Setup, while sending() loads them
// into the model and then acts on them through the view. rowMenu() builds on card() and adds a
// menu. The fixtures return their values under the names card, notch and menu, which the QML roots
// declare as properties.
constexpr brx::Timestamp kNow{800000000};

// The age is in hours and may be a fraction. A null draft leaves the card as galleryMailReply made
// it. The id is read as Latin-1, the other texts as UTF-8.
Loop mail(const char* id, const char* who, const char* subject, double hoursAgo, const char* draft = nullptr) {
    Loop l = galleryMailReply(QString::fromLatin1(id), kNow - hoursAgo * 3600);
    l.counterpart = QString::fromUtf8(who);
    l.title = QString::fromUtf8(subject);
    l.why = QStringLiteral("Waiting on your answer");
    if (draft) {
        l.draft = QString::fromUtf8(draft);
    }
    return l;
}

// Ages of 2, 5, 26 and 50 hours, so the list reaches back over more than one day, newest first.
// Only g1 has a draft. sending() picks mails by position, so keep the order: index 1 is g2, 2 is
// g3 and 3 is g4.
std::vector<Loop> items() {
    return {
        mail("g1", "Dana Whitfield", "Budget for the spring launch", 2,
             "Hi Dana,\n\nYes: the final budget is 48k, as in v3. I'll send the signed sheet on Thursday.\n\nBest,\nSam"),
        mail("g2", "Bo Lind", "Can you look over the hiring plan?", 5),
        mail("g3", "Cy Park", "Lunch on Friday?", 26),
        mail("g4", "Eve Moss", "Quarterly numbers", 50),
    };
}

// The defaults give the floating card: unfolded, away from a notch and with no draft open. opened
// holds the id of a mail, such as "g1".
struct Setup {
    bool settled = false;
    bool atNotch = false;
    std::optional<QString> opened;
};

std::function<QVariantMap(QObject&)> card(Setup setup) {
    return [setup](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).exactNow = kNow;
        coreState(*model).setShownNow(kNow);
        brx::windows::WhereYouAreCard c;
        c.title = QStringLiteral("What needs you in Gmail");
        c.source = Loop::Source::gmail;
        c.staged = items();
        // Four hours before the fixed moment, which falls between g1, two hours old, and g2, five
        // hours old.
        c.since = kNow - 4 * 3600;
        c.settled = setup.settled;
        c.opened = setup.opened;
        auto* view = new brx::windows::WhereYouAreCardModel(*model, brx::Clock::system(), c, 0, std::nullopt, &owner);
        // Stays empty without a notch. The QML tests whether notch.width is undefined, so an empty
        // map means a floating card, and a width of 0 would still count as a notch.
        QVariantMap notch;
        if (setup.atNotch) {
            notch = {{QStringLiteral("width"), 120.0}, {QStringLiteral("height"), 32.0}, {QStringLiteral("drawn"), true}};
        }
        // Stored as a plain QObject pointer. rowMenu() reads it back as that type and casts it
        // down again, so change both places together.
        return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(view))},
                           {QStringLiteral("notch"), notch}};
    };
}

// The card after the user acted in it: one reply on its way to everyone on
// the thread, one to its sender, and one marked done with its undo offer.
std::function<QVariantMap(QObject&)> sending() {
    return [](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).exactNow = kNow;
        coreState(*model).setShownNow(kNow);
        std::vector<Loop> loops = items();
        loops[1].draft = QStringLiteral("Looks good to me, one note on the second hire.");
        loops[2].draft = QStringLiteral("Friday works. The usual place at noon?");
        // Two addresses make this the reply that goes to everyone, while g2 is left as it was and
        // goes to its sender. gmail is used without a test here and below, so each mail has to
        // come with its reference.
        loops[2].gmail->replyTo = QStringLiteral("cy@acme.com, team@acme.com");
        brx::GoogleAccount account;
        account.email = QStringLiteral("sam@acme.com");
        // The mails below are given this account's address, so a reply finds a connected account
        // to go out from.
        sourcesState(*model).setGoogleAccounts({account});
        for (Loop& l : loops) {
            l.gmail->account = account.email;
        }
        // Comes after the drafts and accounts are filled in and before the view acts, since send
        // and markDone get only an id. Nothing is staged in this card, unlike in card().
        coreState(*model).setLoops(loops);
        brx::windows::WhereYouAreCard c;
        c.title = QStringLiteral("What needs you in Gmail");
        c.source = Loop::Source::gmail;
        c.since = kNow - 4 * 3600;
        auto* view = new brx::windows::WhereYouAreCardModel(*model, brx::Clock::system(), c, 0, std::nullopt, &owner);
        // Sent one after the other and followed by the undo offer for g4, so the lines are all on
        // the card at once. g1 is left untouched as an ordinary row.
        view->send(QStringLiteral("g2"));
        view->send(QStringLiteral("g3"));
        view->markDone(QStringLiteral("g4"));
        return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(view))},
                           {QStringLiteral("notch"), QVariantMap()}};
    };
}

// The row's menu, as its own window draws it.
std::function<QVariantMap(QObject&)> rowMenu() {
    return [](QObject& owner) {
        // Runs the default card fixture at once with the same owner, so the view behind the menu
        // lives as long as the menu's picture needs it.
        QVariantMap props = card({})(owner);
        auto* view = qobject_cast<brx::windows::WhereYouAreCardModel*>(props[QStringLiteral("card")].value<QObject*>());
        props[QStringLiteral("menu")] = QVariant::fromValue(static_cast<QObject*>(view->rowMenu(QStringLiteral("g1"))));
        return props;
    };
}

// Declares card and notch although it draws only the menu, because the fixture returns all three
// keys.
const char* kMenuQml = R"(Item {
    id: root
    property var card
    property var notch
    property var menu
    width: 260
    height: 140
    WindowMenuView {
        x: 12
        y: 12
        menu: root.menu
        entries: root.menu.entries
        look: root.menu.look
    }
})";

// With a notch the card hangs centred from the top edge; without one it sits 12 down and 14 in
// from the right. A settled card needs only 80 of height instead of 420, which with the 32 of
// extra room gives the 112 and 452 of the cases. Animation is off so that the picture shows the
// final shape.
const char* kViewQml = R"(Item {
    id: root
    property var card
    property var notch: ({})
    width: 400
    height: card.settled ? 80 : 420
    WhereYouAreView {
        anchors.top: parent.top
        anchors.topMargin: root.notch.width !== undefined ? 0 : 12
        anchors.right: root.notch.width !== undefined ? undefined : parent.right
        anchors.rightMargin: 14
        anchors.horizontalCenter: root.notch.width !== undefined ? parent.horizontalCenter : undefined
        card: root.card
        notch: root.notch
        animates: false
    }
})";

// Draws only the first row, so the mail opened in its case has to be the one that comes first.
const char* kRowQml = R"(Item {
    id: root
    property var card
    property var notch
    width: 360
    height: 260
    WhereYouAreRow {
        x: 12
        y: 12
        width: 316
        card: root.card
        row: root.card.rows[0]
        ink: Paper.ink
    }
})";

// "pill" and "settled" are both settled and differ only in the notch, just as "floating" and
// "notch" do among the unfolded ones.
const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("WhereYouAre"), QStringLiteral("floating"), {}, card({}), QSize(432, 452), galleryQml(kViewQml)},
        {QStringLiteral("WhereYouAre"), QStringLiteral("pill"), {}, card({.settled = true, .atNotch = false, .opened = {}}), QSize(432, 112),
         galleryQml(kViewQml)},
        {QStringLiteral("WhereYouAre"), QStringLiteral("notch"), {}, card({.settled = false, .atNotch = true, .opened = {}}), QSize(432, 452),
         galleryQml(kViewQml)},
        {QStringLiteral("WhereYouAre"), QStringLiteral("settled"), {}, card({.settled = true, .atNotch = true, .opened = {}}),
         QSize(432, 112), galleryQml(kViewQml)},
        {QStringLiteral("WhereYouAre"), QStringLiteral("sending"), {}, sending(), QSize(432, 452), galleryQml(kViewQml)},
        {QStringLiteral("WhereYouAreRow"), QStringLiteral("draftOpen"), {}, card({.settled = false, .atNotch = false, .opened = QStringLiteral("g1")}),
         QSize(392, 292), galleryQml(kRowQml)},
        {QStringLiteral("WhereYouAreRow"), QStringLiteral("menu"), {}, rowMenu(), QSize(292, 172), galleryQml(kMenuQml)},
    };
}};

} // namespace whereyouaregallery
