/*
 * Ties a computed value to the fields its computation read: track() records them, and a change to
 * one leads to invalidate(), which drops the value and tells readers through the generation.
 */
#include "foundation/Kept.h"

#include <QPointer>

namespace brx {

namespace {
constexpr int kGeneration = 0;
}

KeptBase::KeptBase(QObject* parent) : QObject(parent) {
    registrar_.setDidChange([this](int) { emit generationChanged(); });
}

KeptBase::~KeptBase() = default;

qint64 KeptBase::generation() {
    registrar_.access(kGeneration);
    return generation_;
}

void KeptBase::setGeneration(qint64 g) {
    if (g == generation_)
        return;
    ChangeScope scope;
    registrar_.willSet(kGeneration);
    generation_ = g;
    registrar_.didSet(kGeneration);
}

void KeptBase::invalidate() {
    // Dropped before the generation moves, so a reader that reacts to the notice at once cannot
    // get the old value.
    dropValue();
    setGeneration(generation_ + 1);
}

void KeptBase::track(const std::function<void()>& compute) {
    // The notice holds the holder weakly: a notice after it is gone does nothing.
    QPointer<KeptBase> self(this);
    handler_ = withTracking(compute, [self] {
        if (self)
            self->invalidate();
    });
}

} // namespace brx
