/*
 * Turns an item's chips into one line of reasons and prepares the brief and meeting notes shown
 * with it. A reason line takes one path: the chips give their texts, orderReasonTexts moves the
 * direct ask forward, and joinReasonTexts filters, limits and joins them. Notes are cut to length,
 * stripped of citations and given bullets, in that order, and the result is kept in a table shared
 * by the whole process. The rest reads the model and the loop without changing either.
 */
#include "card/ItemReasons.h"

#include "ai/StanceReadYes.h"
#include "card/CardDetail.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "list/CardOffers.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/MeetingNotes.h"
#include "model/records/ThreadBrief.h"
#include "sending/OpenInSource.h"
#include "triage/LongThreads.h"
#include "ui/CardSources.h"

#include <QHash>

#include <optional>
#include <utility>
#include <vector>

namespace brx::list {

namespace {

// The first text must match whole; the other two are prefixes, so whatever follows them still
// counts as leading.
bool leads(const QString& text) {
    return text == QLatin1String("New to you") || text.startsWith(u"Didn't send") || text.startsWith(u"May have been");
}

TextList chipTexts(const std::vector<ReasonChip>& chips) {
    TextList texts;
    texts.reserve(chips.size());
    for (const ReasonChip& chip : chips)
        texts.push_back(chip.text);
    return texts;
}

// Text cut to at most `limit` UTF-16 units, never inside a surrogate pair.
QString capped(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    // The cut moves back by one when it would part a pair: "ab" and an emoji is 4 units, so a
    // limit of 3 finds a high surrogate at index 2 and keeps just "ab".
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// The notes with each citation marker "[[digits]](…)" and the one space
// before it taken out. The end of each link is looked up in a table of
// the next ")" so that every candidate costs the same.
QString withoutCitations(const QString& text) {
    const qsizetype n = text.size();
    // One entry more than the text has characters, holding -1: when "(" is the last character, the
    // lookup at j + 3 lands on index n and must find no close.
    std::vector<qsizetype> nextClose(std::size_t(n) + 1, -1);
    for (qsizetype i = n - 1; i >= 0; --i)
        nextClose[std::size_t(i)] = text.at(i) == u')' ? i : nextClose[std::size_t(i) + 1];
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        if (text.at(i) == u'[' && i + 1 < n && text.at(i + 1) == u'[') {
            qsizetype j = i + 2;
            while (j < n && text.at(j) >= u'0' && text.at(j) <= u'9')
                ++j;
            // At least one digit is required, so "[[]](x)" stays as written. The j + 2 < n test
            // guards the three reads after it.
            if (j > i + 2 && j + 2 < n && text.at(j) == u']' && text.at(j + 1) == u']' && text.at(j + 2) == u'(') {
                const qsizetype close = nextClose[std::size_t(j + 3)];
                if (close >= 0) {
                    // The source is checked as well as the output: right after another citation
                    // the character before is ")", so "a  [[1]](x)[[2]](y)" loses one space, not
                    // two.
                    if (i > 0 && text.at(i - 1) == u' ' && out.endsWith(u' '))
                        out.chop(1);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A failed candidate gives up a single character, so the next "[" is tried afresh:
        // "[[[1]](x)" copies the first bracket and then removes the citation.
        out.append(text.at(i));
        ++i;
    }
    return out;
}

// Each line that starts with blanks or tabs and "- " starts with "• ".
QString withBullets(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // At the start of a line.
        qsizetype j = i;
        while (j < n && (text.at(j) == u' ' || text.at(j) == u'\t'))
            ++j;
        // Only here does i move past the indent, so "  - x" becomes "• x" while an indented line
        // without a dash keeps its blanks.
        if (j + 1 < n && text.at(j) == u'-' && text.at(j + 1) == u' ') {
            out.append(QStringLiteral("\u2022 "));
            i = j + 2;
        }
        const qsizetype end = text.indexOf(u'\n', i);
        // The newline is copied with its line, and a last line without one ends at n.
        const qsizetype stop = end < 0 ? n : end + 1;
        out.append(QStringView(text).mid(i, stop - i));
        i = stop;
    }
    return out;
}

// The notes as shown, kept per item and text: the panel asks on every
// redraw.
QString keptShownNotes(const QString& itemId, const QString& notes) {
    static QHash<QPair<QString, size_t>, QString> kept;
    const QPair<QString, size_t> key{itemId, qHash(notes)};
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    // Reaching 256 entries empties the table at once. That costs only the work of building them
    // again, since shownNotes depends on the text alone.
    if (kept.size() >= 256)
        kept.clear();
    return *kept.insert(key, shownNotes(notes));
}

} // namespace

// Only the unbroken run of leading texts at the front is counted. "New to you", "Due today", "Sent
// to you" gives lead 1 and a match at 2, so "Sent to you" lands at index 1, before "Due today".
TextList orderReasonTexts(TextList texts) {
    qsizetype lead = 0;
    while (lead < qsizetype(texts.size()) && leads(texts[std::size_t(lead)]))
        ++lead;
    const auto it = std::find_if(texts.begin(), texts.end(), [](const QString& t) {
        return t == QLatin1String("Asked you directly") || t == QLatin1String("Sent to you");
    });
    if (it == texts.end() || it - texts.begin() <= lead)
        return texts;
    // The text is moved out before its slot is erased. The slot lies behind lead, so erasing it
    // leaves the insert position valid.
    QString moved = std::move(*it);
    texts.erase(it);
    texts.insert(texts.begin() + lead, std::move(moved));
    return texts;
}

std::optional<QString> joinReasonTexts(const TextList& texts, const TextList& excluded, int limit) {
    QStringList kept;
    for (const QString& raw : texts) {
        // The limit counts kept texts, not those looked at, so a dropped text makes room for the
        // next one.
        if (kept.size() >= limit)
            break;
        const QString text = trimmedText(raw);
        if (text.isEmpty() || lowercased(text).startsWith(u"takes "))
            continue;
        if (kept.contains(text, Qt::CaseInsensitive))
            continue;
        // The test runs one way: "Due today" goes when a line reads "Due today at 5", but a longer
        // text stays when the line holds only part of it.
        if (std::any_of(excluded.begin(), excluded.end(),
                        [&](const QString& line) { return line.contains(text, Qt::CaseInsensitive); }))
            continue;
        kept << text;
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> reasonLine(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open)
        return std::nullopt;
    // Ordering comes before the limit of two, so a direct ask far down the chips can still make
    // the line.
    return joinReasonTexts(orderReasonTexts(chipTexts(reasonChips(loop, model, 0))), {}, 2);
}

std::optional<QString> panelReasonLine(const AppModel& model, const Loop& loop, const std::optional<QString>& askLine,
                                       const std::optional<QString>& otherLine) {
    return panelReasonLine(model, loop, reasonChips(loop, model, 0), askLine, otherLine);
}

std::optional<QString> panelReasonLine(const AppModel& model, const Loop& loop, const std::vector<ReasonChip>& chips,
                                       const std::optional<QString>& askLine, const std::optional<QString>& otherLine) {
    TextList excluded;
    if (QString when = whenLine(model, loop); !when.isEmpty())
        excluded.push_back(std::move(when));
    // The when line and these three are matched as whole lines against each chip text; those that
    // are absent add nothing.
    for (const std::optional<QString>& line : {openInPlace(loop), askLine, otherLine})
        if (line)
            excluded.push_back(*line);
    return joinReasonTexts(orderReasonTexts(chipTexts(chips)), excluded, 4);
}

PageLines pageLines(const AppModel& model, const Loop& loop) {
    PageLines lines;
    // A coding agent's turn names the folder its agent works in, as its card's
    // head does.
    if (loop.isCodingAgentTurn() && loop.agent)
        if (const QString folder = ui::lastComponent(loop.agent->cwd); !folder.isEmpty())
            lines.agentWork = QStringLiteral("in ") + folder;
    // Returns after the folder is set, so an item being sent keeps agentWork but has neither
    // reason nor stance.
    if (loop.status == Loop::Status::sending)
        return lines;
    lines.reason = reasonLine(model, loop);
    lines.stance = currentStance(loop);
    return lines;
}

// The cut comes first, which bounds the later passes; a citation whose ")" falls beyond it stays
// as plain text. Bullets come last, so a dash that a removed citation leaves at the start of a
// line becomes one too.
QString shownNotes(const QString& notes) { return withBullets(withoutCitations(capped(notes, kLongestNotes))); }

BriefAndNotes briefAndNotes(const AppModel& model, const Loop& loop) {
    BriefAndNotes known;
    // A brief with neither facts nor files is treated as none, so the panel has no empty block to
    // show.
    if (std::optional<ThreadBrief> brief = triage::threadBrief(model, loop))
        if ((brief->facts && !brief->facts->empty()) || !brief->files.empty())
            known.brief = std::move(brief);
    if (const std::optional<QString> key = meetingNotesKey(loop)) {
        const auto& all = dayState(model).meetingNotes();
        if (const auto it = all.find(*key);
            it != all.end() && it->second.kind == MeetingNotes::Kind::found && it->second.text)
            known.notes = keptShownNotes(loop.id, *it->second.text);
    }
    return known;
}

} // namespace brx::list
