/*
 * Fills numbered places in raw QML texts and registers the results as picture cases when the
 * program starts. Each helper takes the few values that differ between the states of one control,
 * such as a background or a scroll offset, so those pictures share one text. Only the DraftStance
 * cases need data from C++: their fixture makes a model with one card and a view object over it,
 * which goes to a property of the QML root. Nothing is drawn here; kitStyleGalleryCases returns
 * the list and the kitStyleCases object at the end hands it to the gallery.
 */
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "day/StanceLines.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/PeopleBook.h"
#include "model/records/Stance.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

// The gallery's pictures of the card looks, section labels, scroll fades,
// source logos, message cards, stance lines and pop-up menus.

namespace kitstyle {

// Five rows of a list in one card look: a run of three, a focused one that
// stands apart, and one with an accent.
QString cards(const char* flags, bool onSea) {
    // `flags` is QML pasted in at %1 as extra property lines of each CardFrame, so it must be
    // valid there; several go on one line with semicolons, and an empty text leaves the frame's
    // defaults. Both places are filled by one two-argument arg() call, so a percent sign inside
    // `flags` would not be taken for a place. The column's spacing is 0, so a gap seen between
    // cards comes from the frames themselves. The 24 added to the height is the margin of 12 above
    // and below, as 316 + 24 = 340 is across.
    return galleryQml(QStringLiteral(R"(Rectangle {
    width: 340; height: column.implicitHeight + 24
    color: %2
    Column {
        id: column
        x: 12; y: 12; width: 316
        spacing: 0
        Repeater {
            model: [
                { title: "Budget numbers for Q3", focused: false, accent: false, position: CardLook.First },
                { title: "Ana: can we move Thursday?", focused: false, accent: false, position: CardLook.Middle },
                { title: "Review the hiring plan", focused: false, accent: false, position: CardLook.Last },
                { title: "Reply to Jonas about the deck", focused: true, accent: false, position: CardLook.Alone },
                { title: "Sign the lease by Friday", focused: false, accent: true, position: CardLook.Alone }
            ]
            CardFrame {
                required property var modelData
                width: column.width
                %1
                focused: modelData.focused
                accent: modelData.accent ? Paper.coral : undefined
                position: modelData.position
                Text {
                    width: parent.width
                    text: modelData.title
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font.pointSize: Theme.textSize(Theme.Row)
                }
            }
        }
    }
})")
                           .arg(QString::fromUtf8(flags),
                                onSea ? QStringLiteral("Paper.seaWash") : QStringLiteral("Theme.windowPaper"))
                           .toUtf8()
                           .constData());
}

// A card with `draft` and its stance, and the stance row that follows it.
std::function<QVariantMap(QObject&)> draftStance(QString draft, std::optional<brx::Stance> stance) {
    // The closure keeps its own copies of the draft and stance, because it runs later, when the
    // picture is made, and may run more than once. Each call makes a fresh model and view for the
    // given owner, so pictures share no state. The view finds its card by the id "c", which must
    // stay the same in both places, and the card is set before the view is made. The map's key
    // "stance" is the name of the root property in kDraftStance.
    return [draft, stance](QObject& owner) {
        auto* model = brx::newModel(&owner);
        brx::Loop card;
        card.id = QStringLiteral("c");
        card.title = QStringLiteral("Ana: can we move Thursday?");
        card.draft = draft;
        card.stance = stance;
        coreState(*model).setLoops({card});
        auto* view = new brx::DraftStanceView(*model, QStringLiteral("c"), &owner);
        return QVariantMap{{QStringLiteral("stance"), QVariant::fromValue(view)}};
    };
}

// The root's property is required, so this text can only be created together with a fixture that
// gives `stance`, as draftStance does. Inside DraftStance it has to be written parent.stance: a
// bare `stance` would mean the control's own property and bind it to itself.
const char* kDraftStance = R"(Item {
    width: 420; height: 30
    required property QtObject stance
    DraftStance { anchors.verticalCenter: parent.verticalCenter; stance: parent.stance }
})";

// A list of thirty rows in a scroll view with fades, scrolled to `offset`
// (negative: to the end).
QString scrolled(int offset) {
    // Thirty rows of 24 make 720 of content in a view of 220, so the end lies at 720 - 220 = 500.
    // An offset of 200 leaves rows hidden on both sides, with row 9 cut by the top edge (8 rows
    // take 192), and 0 hides rows only below. One arg() call replaces both uses of %1: -1 gives
    // the text "-1 < 0 ? contentHeight - height : -1", which picks the end. The position is set on
    // completion, as a one-time assignment and not a binding.
    return galleryQml(QStringLiteral(R"(Rectangle {
    width: 260; height: 220
    color: Theme.windowPaper
    ScrollEdgeFades {
        anchors.fill: parent
        flickable: list
        ListView {
            id: list
            anchors.fill: parent
            clip: true
            model: 30
            delegate: Text {
                required property int index
                width: ListView.view.width; height: 24
                leftPadding: 12
                verticalAlignment: Text.AlignVCenter
                text: "Row " + (index + 1)
                textFormat: Text.PlainText
                color: Paper.ink
            }
            Component.onCompleted: contentY = %1 < 0 ? contentHeight - height : %1
        }
    }
})")
                          .arg(offset)
                          .toUtf8()
                          .constData());
}

// One flag picks both the background and the card's Environment.glassSea, so the glass look is
// never drawn on plain paper or the other way round. The \n in the message sits in a C++ raw
// string, so it reaches QML as an escape and becomes a line break there. The text's 308 and a
// margin of 16 on each side fill the width of 340.
QString messageCard(bool glass) {
    return galleryQml(QStringLiteral(R"(Rectangle {
    width: 340; height: 110
    color: %1
    MessageCard {
        x: 16; y: 16
        Environment.glassSea: %2
        Text {
            width: 308
            padding: 12
            wrapMode: Text.Wrap
            text: "Hi Mo,\nCould we move Thursday's review to Friday at 10? The numbers are not in yet."
            textFormat: Text.PlainText
            color: Paper.ink
        }
    }
})")
                          .arg(glass ? QStringLiteral("Paper.seaWash") : QStringLiteral("Theme.windowPaper"),
                               glass ? QStringLiteral("true") : QStringLiteral("false"))
                          .toUtf8()
                          .constData());
}

// The button moves to the side the menu is aligned with: at x 200 for the right, at x 12 for the
// left. The empty enter transition makes the menu appear at once, so the picture cannot catch it
// halfway through an animation. The two arg() calls fill the lowest place left each time, first
// the x and then the alignment, so their order has to follow the numbers in the text.
QString popUpMenu(bool right) {
    return galleryQml(QStringLiteral(R"(Rectangle {
    width: 300; height: 200
    color: Theme.windowPaper
    QuietButton {
        id: button
        x: %1; y: 12
        text: "More"
    }
    PopUpMenu {
        id: menu
        enter: Transition {}
        choices: [{ header: "This item" }, { title: "Open in Gmail", help: "Opens the thread" }, { title: "Copy link" }]
    }
    // Opened once the picture's window holds it.
    Timer { running: true; interval: 0; onTriggered: menu.openUnder(button, %2) }
})")
                          .arg(right ? 200 : 12)
                          .arg(right ? QStringLiteral("PopUpMenus.Right") : QStringLiteral("PopUpMenus.Left"))
                          .toUtf8()
                          .constData());
}

// Returns the cases by value. Fixtures are only stored here, and the models they need are made
// when a fixture is called.
std::vector<ComponentCase> kitStyleGalleryCases() {
    // The only one of the three stances with a second reply as its last value; it feeds the
    // "holds-with-yes" picture.
    const brx::Stance holds{QStringLiteral("Holds it for now"), false, QStringLiteral("Let me check and get back to you."),
                            QStringLiteral("Yes, Friday works.")};
    // The only one with its flag set to true. Its own draft is also passed as the card's draft
    // below, as with the other two, so card and stance agree.
    const brx::Stance commits{QStringLiteral("Says yes to Friday"), true, QStringLiteral("Yes, Friday works."),
                              std::nullopt};
    // Neither the flag nor a second reply: the plainest form, pictured as "no-swap".
    const brx::Stance plain{QStringLiteral("Asks for the numbers"), false, QStringLiteral("Could you send the numbers?"),
                            std::nullopt};
    // The values go by position: view, state, type, fixture, size, source, then the reason for
    // faint text. The type stays empty because each case brings its own QML, and nullptr means no
    // fixture. An empty size lets the window follow the component. In the CardLook cases the flags
    // and the last argument go together: the two that set Environment.glassSea also pass true to
    // lie on the sea wash. WashOut alone gives a reason for faint text, since its rows stand at
    // fixed stages of 0, 0.5 and 1.
    return {
        {QStringLiteral("DraftStance"), QStringLiteral("commits"), {}, draftStance(commits.draft, commits), {},
         galleryQml(kDraftStance)},
        {QStringLiteral("DraftStance"), QStringLiteral("holds-with-yes"), {}, draftStance(holds.draft, holds), {},
         galleryQml(kDraftStance)},
        {QStringLiteral("DraftStance"), QStringLiteral("no-swap"), {}, draftStance(plain.draft, plain), {},
         galleryQml(kDraftStance)},
        {QStringLiteral("StanceLines"), QStringLiteral("lines"), {}, nullptr, {}, galleryQml(R"(Column {
    spacing: 6
    StanceLine { stance: "Says yes to Thu 20th"; commits: true; size: 13 }
    StanceLine { stance: "Holds it, back by Monday"; size: 13 }
    ReasonLine { text: "You promised it · 3 days ago"; size: 12 }
    ReasonLine { width: 160; text: "A reason too long for its line, cut at the end"; size: 12 }
})")},
        {QStringLiteral("SectionLabel"), QStringLiteral("both-looks"), {}, nullptr, {}, galleryQml(R"(Column {
    width: 320
    spacing: 0
    Rectangle {
        width: 320; height: glass.height + plainWithout.height + 8
        color: Paper.seaWash
        Column {
            width: 320
            SectionLabel { id: glass; width: 320; Environment.glassSea: true; title: "Waiting on you"; trailing: "12"; inset: 16 }
            SectionLabel { id: plainWithout; width: 320; Environment.glassSea: true; title: "Later today"; inset: 2 }
        }
    }
    SectionLabel { width: 320; title: "waiting on you"; trailing: "12"; inset: 16 }
    SectionLabel { width: 320; title: "Later today"; inset: 16 }
    SectionLabel { width: 320; title: "A title long enough to be cut before the count at the end"; trailing: "3 of 40"; inset: 16 }
})")},
        {QStringLiteral("ScrollEdgeFades"), QStringLiteral("top"), {}, nullptr, {}, scrolled(0)},
        {QStringLiteral("ScrollEdgeFades"), QStringLiteral("middle"), {}, nullptr, {}, scrolled(200)},
        {QStringLiteral("ScrollEdgeFades"), QStringLiteral("end"), {}, nullptr, {}, scrolled(-1)},
        {QStringLiteral("SourceLogo"), QStringLiteral("all"), {}, nullptr, {}, galleryQml(R"(Column {
    spacing: 8
    Row {
        spacing: 10
        Repeater {
            model: [["LogoGmail", false], ["LogoSlack", false], ["LogoGitHub", true], ["LogoClaudeCode", false],
                    ["LogoCodex", true], ["LogoGranola", true], ["LogoLinear", true], ["LogoCalendar", false]]
            SourceLogo { required property var modelData; asset: modelData[0]; ink: modelData[1]; size: 20 }
        }
    }
    Row {
        spacing: 6
        Repeater {
            model: [["LogoGmail", false], ["LogoGitHub", true], ["LogoLinear", true], ["LogoCalendar", false]]
            Rectangle {
                required property var modelData
                width: 40; height: 40; radius: 10
                color: Theme.subtleFill
                LogoFace { anchors.centerIn: parent; asset: parent.modelData[0]; ink: parent.modelData[1]; size: 40 }
            }
        }
    }
})")},
        {QStringLiteral("MessageCard"), QStringLiteral("plain"), {}, nullptr, {}, messageCard(false)},
        {QStringLiteral("MessageCard"), QStringLiteral("glass"), {}, nullptr, {}, messageCard(true)},
        {QStringLiteral("PopUpMenu"), QStringLiteral("right-aligned"), {}, nullptr, QSize(), popUpMenu(true)},
        {QStringLiteral("PopUpMenu"), QStringLiteral("left-aligned"), {}, nullptr, QSize(), popUpMenu(false)},
        {QStringLiteral("CardLook"), QStringLiteral("grouped-rows"), {}, nullptr, {}, cards("", false)},
        {QStringLiteral("CardLook"), QStringLiteral("plain-cards"), {}, nullptr, {}, cards("finalList: true", false)},
        {QStringLiteral("CardLook"), QStringLiteral("glass-cards"), {}, nullptr, {},
         cards("finalList: true; Environment.glassSea: true", true)},
        {QStringLiteral("CardLook"), QStringLiteral("pane-rows"), {}, nullptr, {},
         cards("finalList: true; Environment.glassSea: true; rowsInPane: true", true)},
        {QStringLiteral("GlassPane"), QStringLiteral("pane"), {}, nullptr, {}, galleryQml(R"(Rectangle {
    width: 300; height: 180
    color: Paper.seaWash
    GlassPane {
        x: 30; y: 20; width: 240; height: 120
        Text {
            x: 16; y: 16
            text: "A pane of glass"
            textFormat: Text.PlainText
            color: Paper.ink
        }
    }
})")},
        {QStringLiteral("WashOut"), QStringLiteral("leaving"), {}, nullptr, {}, galleryQml(R"(Column {
    spacing: 4
    width: 300
    Repeater {
        model: [0, 0.5, 1]
        WashRow {
            required property real modelData
            width: 300; height: 28
            wash: modelData
            Rectangle { anchors.fill: parent; radius: 8; color: Theme.solidFill; border.color: Theme.hairline }
            Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Leaving " + modelData; textFormat: Text.PlainText; color: Paper.ink }
        }
    }
    WashRow {
        width: 300; height: 28
        wash: 0.5; still: true
        Rectangle { anchors.fill: parent; radius: 8; color: Theme.solidFill; border.color: Theme.hairline }
        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Still, half gone"; textFormat: Text.PlainText; color: Paper.ink }
    }
})"),
         QStringLiteral("rows caught halfway through washing out of the list")},
    };
}

// Nothing refers to this object by name; its constructor does the work, before main starts. It
// takes the function itself, not a finished list.
const GalleryCases kitStyleCases{kitStyleGalleryCases};

} // namespace kitstyle
