#pragma once

// How a shell's bubble comes and goes on the all-clear scenes: it fades in
// when a shell is clicked and out when it is put away, with the press
// spring of 0.2 s (or the quick 0.15 s ease under reduced motion). The scene keeps
// which shell's bubble is open; this says which bubble to draw and how
// opaque, and asks for a redraw on each step of a fade only.

#include "ui/Theme.h"

#include <QObject>
#include <QString>
#include <QVariantAnimation>
#include <functional>
#include <optional>

namespace brx {

// How a bubble comes and goes.
Motion sayingMotion(bool reduceMotion);

class SayingFade : public QObject {
  public:
    explicit SayingFade(std::function<void()> redraw, QObject* parent = nullptr);

    // The bubble of `id` comes (at once in place of another one's).
    void show(const QString& id, bool reduceMotion);
    // The same without a fade (a picture of the open bubble).
    void showAtOnce(const QString& id);
    // The open bubble goes.
    void hide(bool reduceMotion);

    // The bubble to draw, if any, and its opacity.
    const std::optional<QString>& drawn() const { return drawn_; }
    double opacity() const;

  private:
    void fadeTo(double end, bool reduceMotion);

    std::function<void()> redraw_;
    QVariantAnimation fade_;
    std::optional<QString> drawn_;
    double opacity_ = 0;
};

} // namespace brx
