#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace brx {

// An optional value held on the heap and shared between copies until one of
// them is changed (copy on write). Records use it for large nested records so
// that copying an entry stays cheap. Its interface follows std::optional.
template <class T> class Box {
public:
    Box() = default;
    Box(std::nullopt_t) {}
    Box(const T& v) : p_(std::make_shared<T>(v)) {}
    Box(T&& v) : p_(std::make_shared<T>(std::move(v))) {}
    Box(const std::optional<T>& v) {
        if (v)
            p_ = std::make_shared<T>(*v);
    }

    Box& operator=(std::nullopt_t) {
        p_.reset();
        return *this;
    }
    Box& operator=(const T& v) {
        p_ = std::make_shared<T>(v);
        return *this;
    }
    Box& operator=(T&& v) {
        p_ = std::make_shared<T>(std::move(v));
        return *this;
    }

    bool has_value() const { return bool(p_); }
    explicit operator bool() const { return bool(p_); }

    const T& operator*() const { return *p_; }
    const T* operator->() const { return p_.get(); }
    T& operator*() { return *detach(); }
    T* operator->() { return detach(); }
    const T& value() const {
        if (!p_)
            throw std::bad_optional_access();
        return *p_;
    }
    T& value() {
        if (!p_)
            throw std::bad_optional_access();
        return *detach();
    }
    template <class U> T value_or(U&& fallback) const { return p_ ? *p_ : T(std::forward<U>(fallback)); }

    template <class... A> T& emplace(A&&... a) {
        p_ = std::make_shared<T>(std::forward<A>(a)...);
        return *p_;
    }
    void reset() { p_.reset(); }

    // A copy of the value as an std::optional, for callers that take one.
    operator std::optional<T>() const {
        if (p_)
            return *p_;
        return std::nullopt;
    }

    // True when both share one stored value (a fast path for equality).
    bool sharesWith(const Box& o) const { return p_ == o.p_; }

    // Equal as std::optional is: both absent, or both holding equal values; a
    // bare value equals a box that holds an equal one.
    friend bool operator==(const Box& a, const Box& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || a.sharesWith(b) || *a == *b;
    }
    friend bool operator==(const Box& a, const std::optional<T>& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || *a == *b;
    }
    friend bool operator==(const Box& a, const T& b) { return a.has_value() && *a == b; }
    friend bool operator==(const Box& a, std::nullopt_t) { return !a.has_value(); }

private:
    T* detach() {
        if (p_ && p_.use_count() > 1)
            p_ = std::make_shared<T>(*p_);
        return p_.get();
    }
    std::shared_ptr<T> p_;
};

} // namespace brx
