import QtQuick

// The effect of an item's layer, made from a file that is read only when the
// layer first turns on: an effect written inside a view is compiled with
// that view, and the module it comes from loaded, though its layer may never
// turn on. The layer hands its texture to `source`; `values` holds the
// effect's other properties, given as it is made and again each time the
// binding yields new ones. The effect fills this item, which the layer lays
// where its own item is.
//   layer.effect: Component { LayerEffectFile { file: Qt.resolvedUrl("RoundCutEffect.qml")
//       values: ({ radius: look.radius }) } }
Item {
    id: root

    property var source
    property url file
    property var values: ({})

    Loader {
        id: effect
        anchors.fill: parent
        Component.onCompleted: setSource(root.file, Object.assign({ source: root.source }, root.values))
    }
    onSourceChanged: if (effect.item) effect.item.source = source
    onValuesChanged: {
        if (!effect.item)
            return
        for (const key in values)
            effect.item[key] = values[key]
    }
}
