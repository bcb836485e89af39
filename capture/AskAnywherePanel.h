#pragma once

// The ask panel: a small window at the top of the screen, over every other,
// that shows ask anywhere's title, what it hears and its answer
// (capture/qml/AskAnywherePanel.qml). It never takes the keyboard. Once the
// answer is in and nothing holds it, it goes away after a while, or when
// clicked.
//
// Still missing: the where-you-are panel that the ask shares the top of the
// screen with; until it exists the ask has this window of its own.

#include "capture/AskAnywhere.h"

#include <QQuickView>
#include <QTimer>

class QQmlEngine;

namespace brx::capture {

class AskAnywherePanel final : public QQuickView, public AskPanel {
    Q_OBJECT
  public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 180;
    // How long an answer stays once nothing holds the panel, in ms.
    static constexpr int kLingerMs = 10000;

    // The panel of `ask`; views from `engine`, else an engine of its own.
    explicit AskAnywherePanel(AskAnywhere& ask, QQmlEngine* engine = nullptr);

    // Gives the shared ask this panel, made on first use.
    static void install();

    // Centred at the top of `available`, a little below its edge.
    static QPoint placeOn(const QRect& available);

    void show(const QString& title) override;
    void hide() override;
    void setVoiceHold(bool held) override;

  private:
    QTimer linger_;
};

} // namespace brx::capture
