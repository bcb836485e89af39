#pragma once

#include <QString>

namespace brx {

// A URL kept as the text it was given; records never rewrite it.
struct Url {
    QString text;

    Url() = default;
    explicit Url(QString t) : text(std::move(t)) {}

    // True when the text is a URL this system accepts in a record.
    static bool isValidText(const QString& text);
    friend bool operator==(const Url& a, const Url& b) { return a.text == b.text; }
};

} // namespace brx
