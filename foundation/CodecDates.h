#pragma once

// How the codec writes moments. Records write every Timestamp through
// writeDate: as a number of seconds since 2001, or, while a DatesAsText
// scope is open on this thread, as text a person can read.

#include "foundation/Timestamp.h"

namespace brx {

class JsonWriter;

namespace codec {

// Writes `t` in the form this thread uses now; a moment that has no text
// form fails the document.
void writeDate(JsonWriter& w, Timestamp t);

// While alive, this thread's writers put moments as text instead of numbers:
// the internet form of ISO 8601 in whole seconds (the fraction dropped), in
// UTC with "Z": 2025-03-04T09:15:30Z. Days are of the Gregorian calendar
// carried back before its start, so the distant past (kDistantPast) is
// 0000-12-30. A moment outside the four-digit years 0000 to 9999, or one
// that is not a finite number, fails the document.
class DatesAsText {
public:
    DatesAsText();
    ~DatesAsText();
    DatesAsText(const DatesAsText&) = delete;
    DatesAsText& operator=(const DatesAsText&) = delete;

private:
    bool before_;
};

} // namespace codec
} // namespace brx
