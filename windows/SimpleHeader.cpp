/*
 * Works out, as plain values with nothing kept between calls, what the top of an item's card
 * shows. simpleHeader is the entry point: it picks the avatar and name, then passes the shortened
 * ask to simpleMessageText as the heading, so that the message can drop a text that only repeats
 * it. The agent glance goes to simpleAgentDetail, which chooses a form and line limit from the
 * item's kind and tool. A missing glance is allowed throughout and leaves the parts it feeds
 * empty.
 */
#include "windows/SimpleHeader.h"

#include "agents/AgentAsks.h"
#include "foundation/APIError.h"
#include "list/QuestionHighlight.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "ui/GistLine.h"
#include "ui/MessageQuote.h"
#include <optional>

namespace brx::windows {

namespace {

// The cleaned text with its question sentences as ranges.
SimpleMessage highlighted(const QString& text) {
    SimpleMessage message;
    for (const list::TextSpan& span : list::questionHighlightSpans(strippingGreeting(text))) {
        // The range is taken before the span's text is appended, so the current length is its
        // start. After a plain span of 4 characters, a question of 3 gives 4 and 7; appending
        // first would shift both.
        if (span.highlighted)
            message.questions.push_back({int(message.text.size()), int(message.text.size() + span.text.size())});
        message.text += span.text;
    }
    return message;
}

// The comparison with the heading is exact, so a text differing only in case or a trailing space
// still shows.
std::optional<SimpleMessage> plain(const QString& text, const QString& heading) {
    if (text.isEmpty() || text == heading)
        return std::nullopt;
    return SimpleMessage{text, {}};
}

} // namespace

std::optional<SimpleMessage> simpleMessageText(const Loop& loop, const QString& heading) {
    // Agent items end in this branch: with no question, or with two or more, they get no message
    // and never reach the snippet or the gist.
    if (loop.isFromCodingAgent()) {
        if (loop.kind == Loop::Kind::question && loop.agent && loop.agent->questions &&
            loop.agent->questions->size() == 1)
            return plain(loop.agent->questions->front().question.trimmed(), heading);
        return std::nullopt;
    }
    if (loop.kind != Loop::Kind::followUp) {
        // The title is tried only when there is no snippet at all. A snippet that is empty once
        // its greeting is gone goes straight to the gist below.
        if (const std::optional<QString> snippet = loop.snippet()) {
            SimpleMessage message = highlighted(*snippet);
            if (!message.text.isEmpty())
                return message;
        } else if (loop.source == Loop::Source::slack && !loop.title.isEmpty() && loop.title != heading) {
            SimpleMessage message = highlighted(loop.title);
            if (!message.text.isEmpty())
                return message;
        }
    }
    return plain(gist::gistText(loop), heading);
}

SimpleAgentDetail simpleAgentDetail(const Loop& loop, const std::optional<AgentGlance>& glance) {
    SimpleAgentDetail detail;
    if (!loop.agent || !loop.agent->detail)
        return detail;
    const bool review = agents::isReviewRequest(loop);
    if (loop.kind == Loop::Kind::question && !review)
        return detail;
    const QString tool = loop.agent->tool.value_or(QString());
    detail.text = *loop.agent->detail;
    // Tool names are matched exactly and together with the kind; a missing or unlisted tool, also
    // on a review request, ends in the command form, the one form that carries a risk.
    if (loop.kind == Loop::Kind::approval && tool == u"ExitPlanMode") {
        detail.form = AgentDetailForm::plan;
        detail.lines = 14;
    } else if (loop.kind == Loop::Kind::approval && (tool == u"Edit" || tool == u"MultiEdit" || tool == u"Write")) {
        detail.form = AgentDetailForm::diff;
        detail.lines = 12;
    } else if (loop.kind == Loop::Kind::question && tool == u"request_review") {
        detail.form = AgentDetailForm::plan;
        detail.lines = 14;
    } else {
        detail.form = AgentDetailForm::command;
        detail.lines = 6;
        detail.cutAtStart = loop.kind == Loop::Kind::waiting;
        if (glance && glance->risk)
            detail.risk = *glance->risk;
    }
    detail.shown = detail.text;
    if (detail.cutAtStart) {
        const QStringList lines = detail.text.split(u'\n');
        if (lines.size() > detail.lines)
            detail.shown = QStringLiteral("\u2026") + lines.mid(lines.size() - detail.lines).join(u'\n');
    }
    return detail;
}

SimpleHeader simpleHeader(const AppModel& model, const Loop& loop, const std::optional<AgentGlance>& glance) {
    SimpleHeader header;
    const bool forMe = loop.promiseForMe();
    // A connector changes the avatar only; the name line below still follows the counterpart or
    // "You".
    if (loop.connector) {
        header.avatarName = loop.connector->name;
        header.avatarSymbol = loop.connector->symbol;
    } else {
        header.avatarName = forMe ? coreState(model).prefs().firstName : loop.counterpart;
        header.avatarPhoto = loop.photo ? loop.photo->text : QString();
    }
    header.name = forMe ? QStringLiteral("You") : loop.counterpart;
    if (glance && glance->place)
        header.place = QStringLiteral(" in ") + *glance->place;
    if (glance && glance->task)
        header.task = *glance->task;
    // The heading must be built just as the card's title is, or a message equal to the title would
    // no longer be recognised as a repeat.
    header.message = simpleMessageText(loop, shortenAsk(askText(loop), loop.counterpart));
    header.detail = simpleAgentDetail(loop, glance);
    header.workLine = glance && (!glance->notes.empty() || !glance->files.empty());
    return header;
}

QString lookFirstLabel(const QString& text) {
    return QStringLiteral("Look first: ") + text;
}

} // namespace brx::windows
