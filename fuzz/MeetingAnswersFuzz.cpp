// Feeds arbitrary text to the readers of the AI's answers about a meeting
// (the commitments of a call, the next steps of a recap e-mail), to the
// recap subject reader, to the Slack text of the steps read and to the
// post's preview. Nothing may crash; at most five commitments of a tag come
// back, each with a person and a what and no due that means none; a cleaned
// subject is never empty for a subject that is not; the Slack text holds no
// "<" or ">" of its own; the preview holds no tag but bold and line breaks.
#include "fuzz/FuzzCheck.h"
#include "connectors/GranolaNotes.h"
#include "foundation/Text.h"
#include "meetings/RecapCards.h"
#include "meetings/RecapMail.h"
#include "meetings/RenderPost.h"

#include <QStringList>

namespace {

using namespace brx;
using fuzz::check;

const QStringList kNoDue = {QStringLiteral("-"),       QStringLiteral("\u2014"),        QStringLiteral("none"),
                            QStringLiteral("nothing"), QStringLiteral("n/a"),           QStringLiteral("blank"),
                            QStringLiteral("not specified"), QStringLiteral("unspecified"), QStringLiteral("no date")};

std::vector<MeetingRecapStep> read(const QString& text, const QString& tag) {
    const std::vector<GranolaNotes::FoundPromise> found = GranolaNotes::parseFoundPromises(text, tag);
    check(found.size() <= 5);
    std::vector<MeetingRecapStep> steps;
    for (const GranolaNotes::FoundPromise& p : found) {
        check(!p.person.isEmpty() && !p.what.isEmpty());
        check(!p.due || (!p.due->isEmpty() && !kNoDue.contains(lowercased(*p.due))));
        check(!p.said || p.said->size() <= 240);
        steps.push_back({p.person, p.what, p.due});
    }
    return steps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<MeetingRecapStep> steps = read(text, QStringLiteral("PROMISE"));
    const std::vector<MeetingRecapStep> owed = read(text, QStringLiteral("OWED"));
    steps.insert(steps.end(), owed.begin(), owed.end());

    const QString firstLine = text.section(u'\n', 0, 0);
    const QString cleaned = meetings::cleanRecapSubject(firstLine);
    check(firstLine.isEmpty() || !cleaned.isEmpty());
    (void)meetings::subjectNamesMeeting(cleaned, text);

    const QString posted = meetings::recapSlackText(firstLine, steps, QStringLiteral("Me"));
    check(!posted.contains(u'<') && !posted.contains(u'>'));

    for (const QString& post : {text, posted}) {
        QString preview = meetings::renderPost(post);
        for (const char* tag : {"<b>", "</b>", "<br>"})
            preview.remove(QLatin1StringView(tag));
        check(!preview.contains(u'<') && !preview.contains(u'>'));
    }
    return 0;
}
