#pragma once

// A moment in a typed answer of the system's own service.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <expected>

namespace brx {

// An internet date-time text ("2025-03-04T09:15:30Z", with or without a
// fraction, with a zone). A date alone, a time without a zone or a number is
// refused ("Not a date: …").
struct ServiceDate {
    Timestamp at;
    friend bool operator==(const ServiceDate& a, const ServiceDate& b) { return a.at == b.at; }
};
void hashInto(Hasher& h, const ServiceDate& v);
void jsonWrite(JsonWriter& w, const ServiceDate& v);
bool jsonRead(JsonReader& r, ServiceDate& v, DecodeContext& ctx);

// An internet date-time text as a moment; "Not a date: <text>" otherwise.
std::expected<Timestamp, DecodeError> decodeServiceDate(const QString& text);

} // namespace brx
