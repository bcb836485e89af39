#pragma once

// The one writer of the app's JSON side files (activity, interactions, send
// reports, dictations, writing, chats, ...): the value is encoded in the
// compact form (dates as seconds since 2001), then sealed and written
// atomically by the file store. A value that cannot be encoded (a number
// JSON cannot hold) is logged as "Brenvix: failed to save <label>: <why>" and
// nothing is written, so the file keeps what it held.

#include "foundation/Codec.h"

#include <QString>
#include <map>
#include <vector>

namespace brx {

namespace sidefile {

// Records and other values that write themselves.
template <class T> void writeValue(JsonWriter& w, const T& v) { jsonWrite(w, v); }
template <class T> void writeValue(JsonWriter& w, const std::vector<T>& list);
template <class T> void writeValue(JsonWriter& w, const std::map<QString, T>& map);

template <class T> void writeValue(JsonWriter& w, const std::vector<T>& list) {
    w.beginArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
        w.pushIndex(qsizetype(i));
        writeValue(w, list[i]);
        w.pop();
    }
    w.endArray();
}

template <class T> void writeValue(JsonWriter& w, const std::map<QString, T>& map) {
    w.beginObject();
    for (const auto& [key, value] : map) {
        w.key(key);
        w.pushKey(key);
        writeValue(w, value);
        w.pop();
    }
    w.endObject();
}

// Logs a failed encoding, or hands the text to the file store. True only when
// the file was written.
bool finish(JsonWriter& w, const QString& location, const QString& label);

} // namespace sidefile

// Writes `value` to the file at `location` (a path); `label` names the file
// in log lines. True only when the sealed file is on disk.
template <class T> bool saveJSONFile(const T& value, const QString& location, const QString& label) {
    JsonWriter w;
    sidefile::writeValue(w, value);
    return sidefile::finish(w, location, label);
}

} // namespace brx
