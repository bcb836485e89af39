#include "app/KitGallery.h"

#include <QByteArray>

// The gallery's pictures of the card looks, section labels, scroll fades,
// source logos, message cards, stance lines and pop-up menus.

namespace kitstyle {

// Five rows of a list in one card look: a run of three, a focused one that
// stands apart, and one with an accent.
QString cards(const char* flags, bool onSea) {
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
                    font.pointSize: Theme.textSize(3)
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

std::vector<ComponentCase> kitStyleGalleryCases() {
    return {
        {QStringLiteral("CardLook"), QStringLiteral("grouped-rows"), {}, nullptr, {}, cards("", false)},
        {QStringLiteral("CardLook"), QStringLiteral("plain-cards"), {}, nullptr, {}, cards("finalList: true", false)},
        {QStringLiteral("CardLook"), QStringLiteral("glass-cards"), {}, nullptr, {},
         cards("finalList: true; glassSea: true", true)},
        {QStringLiteral("CardLook"), QStringLiteral("pane-rows"), {}, nullptr, {},
         cards("finalList: true; glassSea: true; rowsInPane: true", true)},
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
})")},
    };
}

const GalleryCases kitStyleCases{kitStyleGalleryCases};

} // namespace kitstyle
