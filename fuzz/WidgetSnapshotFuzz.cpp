// Feeds arbitrary bytes to the widget's read of widget.json and draws what
// it read at a moment picked by the first byte. Nothing may crash; a read
// is the empty snapshot or a whole one; a snapshot that reads is read the
// same again after the app's own writing of it; and the plain look never
// shows more rows than its size holds.
#include "foundation/Codec.h"
#include "fuzz/FuzzCheck.h"
#include "model/records/WidgetSnapshot.h"
#include "widget/UpNextLines.h"
#include "widget/UpNextTimeline.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    using fuzz::check;
    if (size == 0)
        return 0;
    const Timestamp now{800000000.0 + double(data[0]) * 977};
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const WidgetSnapshot read = widget::snapshotFromBytes(bytes);
    if (!(read == widget::emptySnapshot())) {
        const std::expected<QByteArray, EncodeError> again = encodeJson(read);
        if (again)
            check(widget::snapshotFromBytes(*again) == read);
    }
    const Timestamp reload = widget::reloadTime(now, read, {});
    check(reload > now && reload <= now + widget::kReloadSeconds);
    const std::size_t most[] = {0, 3, 6};
    for (int f = 0; f < 3; ++f) {
        const widget::UpNextLines lines = widget::plainLines(read, widget::Family(f), now, true);
        check(lines.rows.size() <= most[f]);
    }
    return 0;
}
