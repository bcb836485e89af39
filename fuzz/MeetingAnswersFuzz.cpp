// Feeds arbitrary text to the readers of the AI's answers about a meeting
// (the commitments of a call, the next steps of a recap e-mail), to the
// recap subject reader, to the Slack text of the steps read, to the post's
// preview, and to what the recap e-mail reader takes from Gmail (a listed id,
// the subject, sender and authentication of a recap). Nothing may crash; at
// most five commitments of a tag come back, each with a person and a what and
// no due that means none; a cleaned subject is never empty for a subject that
// is not; the Slack text holds no "<" or ">" of its own; the preview holds no
// tag but those it draws (bold, italics, code, line breaks, and links whose
// address holds no quote or angle bracket), every other "<" and ">" escaped;
// an id taken for a message's address is
// letters and digits only; a recap's candidate meetings are among the
// meetings, closest end first, and its meeting is one of them, none for a
// sender Gmail did not vouch for.
#include "fuzz/FuzzCheck.h"
#include "connectors/GranolaNotes.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "meetings/RecapCards.h"
#include "meetings/RecapEmail.h"
#include "meetings/RecapMail.h"
#include "meetings/RenderPost.h"
#include "google/MessageDecoding.h"

#include <QStringList>
#include <algorithm>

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
        check(!p.said || characterCount(*p.said) <= 240);
        steps.push_back({p.person, p.what, p.due});
    }
    return steps;
}

// The meetings a recap may name: one ending before the mail, one after it,
// one the user did not say yes to.
std::vector<Meeting> meetingsAround(Timestamp mail, const QString& title, const QString& attendee) {
    std::vector<Meeting> out;
    for (const double endBefore : {1800.0, -600.0, 3600.0}) {
        Meeting m;
        m.id = QString::number(endBefore);
        m.title = title;
        m.end = mail - endBefore;
        m.start = m.end - 1800;
        m.confirmedByMe = endBefore != 3600.0;
        Meeting::Attendee person;
        person.email = attendee;
        m.attendees.push_back(std::move(person));
        out.push_back(std::move(m));
    }
    return out;
}

void readRecapMail(const QStringList& lines) {
    const QString id = lines.value(0);
    if (meetings::isRecapMessageId(id))
        check(std::ranges::all_of(id, [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }));

    EmailMessage mail;
    mail.id = id;
    mail.subject = lines.value(1);
    mail.from.email = lines.value(2);
    mail.authenticationResults = {lines.value(3)};
    mail.date = Timestamp{800'000'000};
    check(!meetings::recapMailKey(mail).isEmpty() || id.isEmpty());

    const std::vector<Meeting> meetings = meetingsAround(mail.date, lines.value(4, mail.subject), mail.from.email);
    const std::vector<Meeting> candidates = meetings::recapCandidates(mail, meetings);
    check(candidates.size() <= meetings.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        check(candidates[i].confirmedByMe || candidates[i].maybeByMe);
        if (i > 0)
            check(!meetings::meetingEndsCloserBefore(candidates[i], candidates[i - 1], mail));
    }
    const std::optional<Meeting> chosen = meetings::meetingForRecapMail(mail, candidates);
    check(!chosen || std::ranges::find(candidates, *chosen) != candidates.end());
    check(!chosen || isSenderAuthenticated(mail.from.email, mail.authenticationResults));
}

// Whether the styled text holds no tag but the preview's own, and no "<" or
// ">" outside them.
bool onlyPreviewTags(QStringView styled) {
    static const QStringList drawn = {QStringLiteral("<b>"),  QStringLiteral("</b>"),  QStringLiteral("<i>"),
                                      QStringLiteral("</i>"), QStringLiteral("<tt>"), QStringLiteral("</tt>"),
                                      QStringLiteral("<br>"), QStringLiteral("</a>")};
    const QLatin1StringView link("<a href=\"");
    qsizetype i = 0;
    while (i < styled.size()) {
        if (styled[i] == u'>')
            return false;
        if (styled[i] != u'<') {
            ++i;
            continue;
        }
        const QStringView rest = styled.sliced(i);
        const auto tag = std::ranges::find_if(drawn, [&](const QString& t) { return rest.startsWith(t); });
        if (tag != drawn.end()) {
            i += tag->size();
            continue;
        }
        if (!rest.startsWith(link))
            return false;
        const qsizetype quote = rest.indexOf(u'"', link.size());
        if (quote < 0 || quote + 1 >= rest.size() || rest[quote + 1] != u'>')
            return false;
        const QStringView address = rest.sliced(link.size(), quote - link.size());
        if (address.contains(u'<') || address.contains(u'>'))
            return false;
        i += quote + 2;
    }
    return true;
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

    readRecapMail(text.split(u'\n'));

    for (const QString& post : {text, posted})
        check(onlyPreviewTags(meetings::renderPost(post)));
    return 0;
}
