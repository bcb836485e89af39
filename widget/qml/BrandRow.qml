import QtQuick
import QtQuick.Shapes

// The mark and the name.
Row {
    id: brand
    required property var entry
    spacing: entry.m.brandSpacing
    Shape {
        width: brand.entry.m.markSize
        height: brand.entry.m.markSize
        anchors.verticalCenter: parent.verticalCenter
        ShapePath {
            fillColor: brand.entry.vesk
            strokeWidth: -1
            PathSvg { path: brand.entry.markPath }
        }
    }
    WidgetText {
        anchors.verticalCenter: parent.verticalCenter
        text: brand.entry.brand
        color: brand.entry.inkSoft
        font.pixelSize: brand.entry.m.brandFont
        font.weight: Font.DemiBold
    }
}
