// The gallery's picture of the notch card frame: the closed notch, the
// settled band with its two accessories, and the open card with content
// and its countdown ring two-thirds full.

#include "app/KitGallery.h"

namespace notchcardgallery {

std::function<QVariantMap(QObject&)> texts() {
    return [](QObject&) {
        return QVariantMap{{QStringLiteral("count"), QStringLiteral("3")},
                           {QStringLiteral("title"), QStringLiteral("Budget Q3")},
                           {QStringLiteral("line"), QStringLiteral("Ana is waiting on the numbers")}};
    };
}

const char* kFrameQml = R"(Item {
    id: root
    property string count
    property string title
    property string line
    width: 420
    height: 300
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        NotchCardFrame {
            anchors.horizontalCenter: parent.horizontalCenter
            // A camera notch shows at once, before the card arrives.
            frame: NotchFrame { drawn: false }
        }
        NotchCardFrame {
            anchors.horizontalCenter: parent.horizontalCenter
            frame: NotchFrame { arrived: true; settled: true }
            leftAccessory: Text { anchors.centerIn: parent; text: root.count; textFormat: Text.PlainText; color: "white" }
            rightAccessory: Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; color: "white" }
        }
        NotchCardFrame {
            anchors.horizontalCenter: parent.horizontalCenter
            frame: NotchFrame { arrived: true }
            countdown: 0.66
            leftAccessory: Text { anchors.centerIn: parent; text: root.count; textFormat: Text.PlainText; color: "white" }
            Column {
                x: 18
                width: parent.width - 36
                spacing: 4
                Text { width: parent.width; text: root.title; textFormat: Text.PlainText; color: "white"; font.bold: true; elide: Text.ElideRight }
                Text { width: parent.width; text: root.line; textFormat: Text.PlainText; color: "white"; opacity: 0.8; elide: Text.ElideRight }
                Item { width: 1; height: 12 }
            }
        }
    }
})";

const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("NotchCard"), QStringLiteral("frame"), {}, texts(), QSize(420, 300), galleryQml(kFrameQml)},
    };
}};

} // namespace notchcardgallery
