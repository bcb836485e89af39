#pragma once

#include <QString>
#include <array>
#include <cstring>
#include <optional>

namespace brx {

// Texts of an enumeration, in declaration order. Specialise with BRX_ENUM.
template <class E> struct EnumTraits;

template <class E>
concept TextEnum = requires { EnumTraits<E>::names; };

template <TextEnum E> const char* enumName(E e) { return EnumTraits<E>::names[std::size_t(e)]; }

template <TextEnum E> QString enumText(E e) { return QString::fromLatin1(enumName(e)); }

// Exact, case-sensitive match against the enumeration's texts.
template <TextEnum E> std::optional<E> enumFromUtf8(const char* p, qsizetype n) {
    const auto& names = EnumTraits<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (qsizetype(std::strlen(names[i])) == n && std::memcmp(names[i], p, std::size_t(n)) == 0)
            return E(i);
    return std::nullopt;
}

template <TextEnum E> std::optional<E> enumFromText(QStringView s) {
    const QByteArray u = s.toUtf8();
    return enumFromUtf8<E>(u.constData(), u.size());
}

template <TextEnum E> constexpr std::size_t enumCount() { return EnumTraits<E>::names.size(); }

} // namespace brx

// Declares the texts of an enumeration whose cases are declared in the same
// order, inside namespace brx: BRX_ENUM(Loop::Status, "open", "sending", "done")
#define BRX_ENUM(E, ...)                                                                                 \
    template <> struct EnumTraits<E> {                                                              \
        static constexpr auto names = std::to_array<const char*>({__VA_ARGS__});                         \
    };
