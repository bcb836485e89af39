// The gallery's pictures of marked text: a reply whose amount and date are
// marked, drawn at the height of a pulse, and the marks alone under an
// editor's text; and the agent work line with a pressing note, four changed
// files folded and failing tests.

#include "app/KitGallery.h"

#include "card/AgentWorkLine.h"

namespace lookmarkedgallery {

// Spans are pairs of a start and an end just past the last character: in the first text [29, 35]
// covers "$4,500" and [54, 60] covers "Friday". In the lower item the marks draw no text, and a
// Text written after them lies on top. It repeats their text, width and font size so that both
// wrap alike; if one changed alone, the marks would slip from their words.
ComponentCase pulseCase() {
    return {QStringLiteral("LookMarked"), QStringLiteral("pulse"), {},
            [](QObject&) { return QVariantMap{}; }, QSize(460, 150), galleryQml(R"(Item {
    Column {
        x: 20; y: 20; width: 420; spacing: 18
        LookMarked {
            width: parent.width
            text: "Thanks Dana, we can go up to $4,500 for the launch on Friday."
            spans: [[29, 35], [54, 60]]
            tint: Paper.coral
            font.pointSize: 15
            glow: 1
        }
        Item {
            width: parent.width; height: rest.height
            LookMarked {
                id: rest
                width: parent.width
                text: "Send it to <b>a</b><br>b<img src=http://127.0.0.1:9/x> and the team"
                spans: [[11, 52]]
                tint: Paper.sea
                drawsText: false
                font.pointSize: 15
            }
            Text {
                width: parent.width
                text: rest.text
                textFormat: Text.PlainText
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                color: Paper.ink
                font.pointSize: 15
            }
        }
    }
})")};
}

// The one note marked true is the pressing one, and its "2 tests fail" matches the two failing
// tests listed. The last note carries tags, to picture markup in a note.
ComponentCase workLineCase() {
    brx::AgentGlance glance;
    glance.notes = {{QStringLiteral("Tests run"), false},
                    {QStringLiteral("2 tests fail"), true},
                    {QStringLiteral("<b>a</b><br>b<img src=http://127.0.0.1:9/x>"), false}};
    glance.files = {QStringLiteral("list/SimpleActions.cpp"), QStringLiteral("ui/LookMarked.cpp"),
                    QStringLiteral("windows/AgentWorkLine.cpp"), QStringLiteral("tests/ui/LookMarkedTest.cpp")};
    glance.failingTests = {QStringLiteral("LookMarked.Pulse"), QStringLiteral("AgentWorkLine.Fold")};
    // The glance is copied into the fixture, which outlives this function, and each call makes a
    // new model for its owner. In the QML, parent.line is needed because a bare `line` would mean
    // the control's own property. The window's 520 is the line's 480 with 20 on each side.
    return {QStringLiteral("AgentWorkLine"), QStringLiteral("failing"), {},
            [glance](QObject& owner) {
                return QVariantMap{
                    {QStringLiteral("line"), QVariant::fromValue(new brx::windows::AgentWorkLineModel(glance, &owner))}};
            },
            QSize(520, 90), galleryQml(R"(Item {
    property var line
    AgentWorkLine { x: 20; y: 20; width: 480; line: parent.line }
})")};
}

const GalleryCases lookMarkedCases{[] { return std::vector<ComponentCase>{pulseCase(), workLineCase()}; }};

} // namespace lookmarkedgallery
