// Feeds arbitrary bytes to the readers of item references, which read ids
// and refs that agents send back: they must never crash; a reference they
// accept must write to a text that reads back to an equal reference, and a
// key they derive a reference from must give one whose text reads back too.
#include "context/ContextRecords.h"
#include "context/ContextRefs.h"
#include "fuzz/FuzzCheck.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto ref = ContextRef::fromText(text)) {
        const QString json = ref->json();
        const auto back = ContextRef::fromText(json);
        fuzz::check(back.has_value() && *back == *ref);
        // The item form of the same values reads back alike.
        const TextMap<QString> fields = context::contextRefFields(json);
        const auto again = context::contextRefFields(context::contextRefText({fields.begin(), fields.end()}));
        fuzz::check(again == fields);
    }
    if (const auto derived = ContextRef::fromKey(text)) {
        const auto back = ContextRef::fromText(derived->json());
        fuzz::check(back.has_value() && *back == *derived);
    }
    (void)context::contextRefFields(text);
    fuzz::check(!context::stableHash(text).isEmpty());
    return 0;
}
