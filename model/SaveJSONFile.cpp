/*
 * Ends the encoding of a side file; a failed writer returns early, so its partial text never
 * reaches the store.
 */
#include "model/SaveJSONFile.h"

#include "state/JSONFileStore.h"

namespace brx::sidefile {

bool finish(JsonWriter& w, const QString& location, const QString& label) {
    if (w.failed()) {
        JSONFileStore::logEncodeFailure(label, w.error());
        return false;
    }
    const QByteArray text = w.takeText();
    return JSONFileStore::write(text, location, label);
}

} // namespace brx::sidefile
