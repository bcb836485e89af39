#pragma once

// A value derived from observed fields, computed on first read and kept until
// one of the fields its computation read is about to change. Readers observe
// `generation`, which advances each time the value is dropped.

#include "foundation/Observation.h"

#include <QObject>
#include <functional>
#include <optional>

namespace brx {

class KeptBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 generation READ generation NOTIFY generationChanged)
public:
    explicit KeptBase(QObject* parent = nullptr);
    ~KeptBase() override;

    // Registers the reader as an observer of the holder, then gives the count.
    qint64 generation();
    // Drops the stored value and advances the generation (the change notice
    // of the fields the computation read calls it).
    void invalidate();

signals:
    void generationChanged();

protected:
    // Runs `compute` under tracking; the first change of a field it read
    // drops the value.
    void track(const std::function<void()>& compute);
    virtual void dropValue() = 0;
    ObservationRegistrar registrar_;

private:
    void setGeneration(qint64 g);
    qint64 generation_ = 0;
    std::shared_ptr<ChangeHandler> handler_;
};

template <class T> class Kept final : public KeptBase {
public:
    explicit Kept(QObject* parent = nullptr) : KeptBase(parent) {}

    // The kept value, computed first when there is none.
    const T& valueOrCompute(const std::function<T()>& compute) {
        generation(); // the caller now observes this holder
        if (!value_)
            track([&] { value_ = compute(); });
        return *value_;
    }
    // The same for a value that also depends on what no observed field
    // holds: a kept value that `fits` refuses is computed afresh.
    const T& valueOrComputeFitting(const std::function<bool(const T&)>& fits, const std::function<T()>& compute) {
        if (const T& held = valueOrCompute(compute); fits(held))
            return held;
        invalidate();
        return valueOrCompute(compute);
    }
    bool hasValue() const { return value_.has_value(); }

protected:
    void dropValue() override { value_.reset(); }

private:
    std::optional<T> value_;
};

} // namespace brx
