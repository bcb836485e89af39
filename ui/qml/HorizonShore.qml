import QtQuick
import Brenvix

// The still water under the day views' header (HorizonHeader.qml), with
// today's shells and the bottle, from the header's model; it fades in as the
// sea turns still and out as it stirs.
ShoreScene {
    id: shore
    required property HorizonHeaderModel header
    // The loader that holds the scene.
    required property FirstNeedLoader place

    now: shore.header.now
    sky: shore.header.seaSky
    showsSun: true
    horizonAt: shore.header.seaHorizonAt
    shells: shore.header.shells
    showsShells: true
    surprise: shore.header.seaSurprise
    season: shore.header.season
    bottle: shore.header.bottle
    readsBottles: true
    onOpenBottle: (bottle) => shore.header.markBottleOpened(bottle.id)
    startsOut: shore.header.seaStartsOut
    opacity: shore.place.shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
}
