#pragma once

// The numbers of the floating capture cards that the windows and the views
// share: the margin a card draws its shadow in, and how long a card takes to
// arrive. QML: CardChromeLook.shadowMargin, CardChromeLook.arrivalMs(reduce).

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <cmath>

namespace brx::windows {

class CardChromeLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double shadowMargin READ shadowMargin CONSTANT)
  public:
    using QObject::QObject;

    // The margin round a floating card that its shadow is drawn in
    // (capture/qml/CardChrome.qml); the window is that much larger.
    static constexpr double kShadowMargin = 14;
    // A card's spring response, in seconds.
    static constexpr double kCardResponse = 0.38;

    static double shadowMargin();
    // How long a change of a card with the spring `response` takes, in ms:
    // the spring's settling time (about 1.25 of its response), or the quick
    // 150 ms ease under reduced motion.
    static int motionMs(double response, bool reduceMotion) {
        return reduceMotion ? 150 : int(std::lround(response * 1250));
    }
    // A floating card's arrival: its spring's time.
    Q_INVOKABLE static int arrivalMs(bool reduceMotion) { return motionMs(kCardResponse, reduceMotion); }
};

} // namespace brx::windows
