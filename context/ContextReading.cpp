/*
 * Answers a request for one item's full text by going from its key to a known result, from that to
 * a reference, and from that to the connected source of the same kind. The index is asked first
 * and the results remembered from live searches stand in for it. The source's read then runs
 * against a time limit, and each outcome becomes a text. Once the item is known, every failure
 * sentence ends with the fallback, so the agent still gets what is held about it.
 */
#include "context/ContextReading.h"

#include "context/ContextLayer.h"
#include "context/ContextRefs.h"
#include "context/ContextSourceList.h"
#include "context/ContextStore.h"
#include "context/EntityDossier.h"
#include "context/ToolText.h"
#include "foundation/Clock.h"
#include "foundation/TaskGroup.h"
#include "foundation/TextCharacters.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <cmath>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using Source = ContextItem::Source;
using ReadAnswer = std::expected<ContextBody, ContextSourceError>;

// The most characters of a snippet in the sentence's fallback.
constexpr qsizetype kFallbackSnippet = 600;
// The highest offset worth passing on: beyond any text.
constexpr double kMaxOffset = 1e15;

QString fallback(const ContextResult& result) {
    QString text = QStringLiteral(" What Brenvix has of it:\n") + context::summaryLine(result, kFallbackSnippet);
    // For these two sources the summary may be thin, so the text says why.
    if (result.source == Source::slack || result.source == Source::granola)
        text += QStringLiteral("\nBrenvix keeps only where it is, when, and who for ") + displayName(result.source) +
                u'.';
    return text;
}

// Anything not finite, infinity included, starts at 0, and a fraction is cut off: 12.7 gives 12.
// The cap comes before the cast because converting a double outside qint64's range is undefined.
qint64 startOf(double offset) {
    if (!std::isfinite(offset) || offset <= 0) return 0;
    return qint64(std::min(offset, kMaxOffset));
}

} // namespace

QCoro::Task<QString> context::readItem(AppModel& model, QString id, double offset, double timeoutSeconds) {
    const QString key = id.trimmed();
    // The model may go away while this coroutine is suspended, so the layer and the source list
    // are fetched before the first wait, and this pointer is tested before the notice is added.
    ModelPointer self(&model);
    const std::shared_ptr<ContextLayer> layer = agentsState(model).contextLayer;
    const ContextSourceList sources = contextSources(model);
    Clock& clock = *envOf(model).clock;
    std::optional<ContextResult> remembered;
    // Copied out, because the pointer leads into the layer's own memory, which can change during
    // the waits below.
    if (layer)
        if (const ContextResult* found = layer->remembered(key)) remembered = *found;
    if (key.isEmpty()) co_return QStringLiteral("Send the id of an item from search_context or get_context.");

    std::optional<ContextHit> hit;
    if (layer && layer->store) hit = co_await layer->store->hit(key);
    // An indexed item wins over a remembered one with the same key.
    std::optional<ContextResult> chosen = hit ? std::optional(context::resultOfHit(*hit)) : remembered;
    if (!chosen)
        co_return QStringLiteral("Brenvix has no item \u201c") + cleanToolText(key) +
            QStringLiteral("\u201d. Use an id from search_context or get_context.");
    const ContextResult result = std::move(*chosen);
    const QString name = displayName(result.source);
    // The item's own ref is the most exact. If it can't be decoded, the key may imply one, as
    // "card:42" gives loop 42; failing that, an empty reference goes to the source, which then
    // answers for it.
    std::optional<ContextRef> ref = ContextRef::fromText(result.ref);
    if (!ref) ref = ContextRef::fromKey(key);
    if (!ref) ref = ContextRef();

    std::shared_ptr<const ContextSource> source;
    for (const auto& s : sources)
        if (s->id() == result.source) {
            source = s;
            break;
        }
    if (!source) co_return name + QStringLiteral(" isn't connected, so its full text can't be read.") + fallback(result);

    const qint64 start = startOf(offset);
    QCoro::Task<std::optional<ReadAnswer>> racing = withTimeLimit<ReadAnswer>(
        clock, timeoutSeconds, [source, ref = *ref, start](CancelToken token) -> QCoro::Task<ReadAnswer> {
            return source->read(ref, kReadLimit, start, token);
        });
    // Two layers of result: the outer optional is empty when time ran out, the inner value is
    // either the body or the source's error.
    const std::optional<ReadAnswer> answer = co_await std::move(racing);
    if (!answer)
        co_return name + QStringLiteral(" didn't answer in time. Try read_item again in a moment.") + fallback(result);
    if (*answer) {
        ContextBody body = **answer;
        // The limit is enforced here too, so a source that returns more than it was asked for
        // can't lengthen the answer.
        if (characterCount(body.text) > kReadLimit) body.text = firstCharacters(body.text, kReadLimit);
        // A title or time the source left out is filled in from the known result before the body
        // is framed.
        if (body.title.isEmpty()) body.title = displayTitle(result);
        if (!body.at) body.at = result.at;
        co_return framedBody(body, key);
    }
    const ContextSourceError& error = answer->error();
    if (const auto* problem = std::get_if<ContextSourceProblem>(&error)) {
        if (problem->kind == ContextSourceProblem::Case::needsReconnecting) {
            if (self && layer) layer->addNotice(problem->message, result.source);
            co_return problem->message + u'.' + fallback(result);
        }
        // Other kinds of problem, and errors that aren't a ContextSourceProblem, fall through to
        // the general sentence at the end.
        if (problem->kind == ContextSourceProblem::Case::notFound)
            co_return name + QStringLiteral(" doesn't have it any more.") + fallback(result);
    }
    co_return name + QStringLiteral(" couldn't be read (") + describeSourceError(error) + QStringLiteral(").") +
        fallback(result);
}

} // namespace brx
