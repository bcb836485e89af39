// Feeds arbitrary text (UTF-8) to the taking of a captured line, as the phone
// sends it, on a model that knows a few people; and, read as a note-to-self
// mail (its first line the subject, the rest the body), to the reading of
// the note. Nothing may crash; a line adds at most one card, with a title
// that is neither empty nor padded; a note is never empty nor padded.
#include "foundation/Text.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzModel.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/WritingMemory.h"
#include "triage/CaptureToSelf.h"
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace {

using namespace brx;
using fuzz::check;

bool trimmedAndFilled(const QString& text) {
    return !text.isEmpty() && trimmedText(text) == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppModel& model = fuzz::fuzzModel();
    listState(model).setWriting(WritingMemory{});
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    QCoro::Task<void> taking = triage::takeCapture(model, text);
    // No reader of a line waits for anything.
    check(taking.isReady());
    const std::vector<Loop>& loops = coreState(model).loops();
    const std::vector<Loop>& known = fuzz::peopleCards();
    check(loops.size() == known.size() || loops.size() == known.size() + 1);
    if (loops.size() > known.size())
        check(trimmedAndFilled(loops.back().title));

    const qsizetype lineEnd = text.indexOf(u'\n');
    const QString subject = lineEnd < 0 ? text : text.left(lineEnd);
    const QString body = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
    if (const std::optional<QString> note = triage::captureText(subject, body))
        check(trimmedAndFilled(*note));
    return 0;
}
