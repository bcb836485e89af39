/*
 * Works out what to show at a glance on a coding agent's card by reading it together with the
 * other cards of the same session. agentGlance gathers the facts, agentGlanceLines flattens them
 * into ordered lines, and AgentGlanceModel runs both again whenever the model's cards change. It
 * keeps only the last lines, to tell whether QML needs to hear of a change. The session id is the
 * link between cards, so a card without one gets no task and no files from others.
 */
#include "agents/AgentGlance.h"

#include "foundation/Codec.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/TurnSummary.h"
#include "model/records/FirstName.h"
#include "model/records/TitleVoice.h"

#include <QVariantMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The title of an approval to edit one file, before the file's name.
constexpr QLatin1StringView kEditPrefix("Wants to edit ");

// The last component of a folder path ("/a/b/" gives "b").
QString folderName(QString folder) {
    // Stops at one character so that "/" survives and is then turned into an empty name, which
    // agentGlance takes as no place to show.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder == QStringLiteral("/") ? QString() : folder.section(u'/', -1);
}

// What the session's agent works on for the user: the ask of the promise
// card tied to the same session, with whom it is for.
std::optional<QString> taskLine(const AppModel& model, const Loop& card) {
    const QString& session = card.agent->sessionId;
    // An empty id would otherwise match a promise whose session id is empty too, and tie unrelated
    // cards together.
    if (session.isEmpty())
        return std::nullopt;
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto promise = std::find_if(loops.begin(), loops.end(), [&](const Loop& l) {
        return l.kind == LoopKind::promise && l.promise && l.promise->agentSession &&
               l.promise->agentSession->sessionId == session;
    });
    if (promise == loops.end())
        return std::nullopt;
    const QString ask = askText(*promise);
    const QString name = firstName(promise->counterpart, QString());
    // The name is added only where the ask lacks it, so "Call Sam" does not become "Call Sam for
    // Sam".
    if (name.isEmpty() || containsWord(ask, name))
        return ask;
    return ask + QStringLiteral(" for ") + name;
}

// allowedFiles cuts the file's name out of the title of a card that passes, so the title must have
// the prefix and a real name after it. "Wants to edit a file" has the prefix but names no file,
// and would put "a file" in the list.
bool isAllowedEdit(const Loop& l) {
    static const TextList editors = {QStringLiteral("Edit"), QStringLiteral("MultiEdit"), QStringLiteral("Write")};
    const QString tool = l.agent && l.agent->tool ? *l.agent->tool : QString();
    return l.kind == LoopKind::approval && l.status == LoopStatus::done && l.resolution &&
           l.resolution->startsWith(QLatin1StringView("Allowed")) &&
           std::find(editors.begin(), editors.end(), tool) != editors.end() && l.title.startsWith(kEditPrefix) &&
           l.title != QStringLiteral("Wants to edit a file");
}

// The files the session changed in its finished turn, then those it was
// allowed to edit, in the order they were allowed.
TextList allowedFiles(const AppModel& model, const Loop& card) {
    const QString& session = card.agent->sessionId;
    if (session.isEmpty())
        return {};
    // These point into the model's card list, so they hold only while that list is unchanged; none
    // leaves this function.
    std::vector<const Loop*> others;
    for (const Loop& l : coreState(model).loops())
        if (l.id != card.id && l.source == card.source && l.agent && l.agent->sessionId == session)
            others.push_back(&l);
    TextList files;
    const auto turn = std::find_if(others.begin(), others.end(), [](const Loop* l) { return l->kind == LoopKind::waiting; });
    // The filter above kept only cards with an agent reference, so it is followed here without a
    // test.
    if (turn != others.end() && (*turn)->agent->work)
        files = (*turn)->agent->work->files;
    std::vector<const Loop*> edits;
    std::copy_if(others.begin(), others.end(), std::back_inserter(edits), [](const Loop* l) { return isAllowedEdit(*l); });
    // An edit without a closing time is placed by when it was received; the stable sort keeps card
    // order for equal times.
    std::stable_sort(edits.begin(), edits.end(), [](const Loop* a, const Loop* b) {
        return a->closedAt.value_or(a->receivedAt) < b->closedAt.value_or(b->receivedAt);
    });
    for (const Loop* edit : edits) {
        const QString file = edit->title.mid(kEditPrefix.size());
        // Keeps the first mention only: a turn that changed a.cpp, followed by allowed edits of
        // b.cpp and a.cpp, gives a.cpp, b.cpp.
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

} // namespace

std::optional<AgentGlance> agentGlance(const AppModel& model, const Loop& loop) {
    // The helpers below follow loop.agent without testing it, so a card without one must leave
    // here.
    if (!loop.isCodingAgentTurn() || !loop.agent)
        return std::nullopt;
    AgentGlance glance;
    const QString name = folderName(loop.agent->cwd);
    if (!name.isEmpty() && !shortenAsk(askText(loop), loop.counterpart).endsWith(QStringLiteral(" in ") + name))
        glance.place = name;
    glance.task = taskLine(model, loop);
    // The reasons come through a wired-in function that may be unset; the glance then has no risk.
    const auto& lookFirst = appWiring().lookFirstReasons;
    const TextList reasons = lookFirst ? lookFirst(loop, model) : TextList{};
    if (!reasons.empty())
        glance.risk = QStringList(reasons.begin(), reasons.end()).join(QStringLiteral(", "));
    // A card that is not a finished turn takes its files from the session's other cards and has no
    // notes or failing tests. A waiting card goes on and reads its own work record.
    if (loop.kind != LoopKind::waiting) {
        glance.files = allowedFiles(model, loop);
        return glance;
    }
    if (!loop.agent->work)
        return glance;
    const TurnWork& work = *loop.agent->work;
    glance.files = work.files;
    // The "Changed …" entry is dropped because the files get a line of their own from work.files.
    for (const TurnEntry& entry : turnSummary(work))
        if (!entry.text.startsWith(QLatin1StringView("Changed ")) && entry.text != QStringLiteral("Waiting for your next step"))
            glance.notes.push_back({entry.text, entry.failure});
    glance.failingTests = work.failingTests.value_or(TextList{});
    return glance;
}

// A part that is unset or empty adds no line, so a bare glance gives an empty list. Each note has
// its own line, while the files share one and the failing tests another.
std::vector<AgentGlanceLine> agentGlanceLines(const AgentGlance& glance) {
    std::vector<AgentGlanceLine> lines;
    if (glance.place)
        lines.push_back({QStringLiteral("in ") + *glance.place, false});
    if (glance.task)
        lines.push_back({*glance.task, false});
    if (glance.risk)
        lines.push_back({*glance.risk, true});
    for (const AgentGlance::Note& note : glance.notes)
        lines.push_back({note.text, note.pressing});
    const auto joined = [](const TextList& texts) { return QStringList(texts.begin(), texts.end()).join(QStringLiteral(", ")); };
    if (!glance.files.empty())
        lines.push_back({joined(glance.files), false});
    if (!glance.failingTests.empty())
        lines.push_back({joined(glance.failingTests), true});
    return lines;
}

AgentGlanceModel::AgentGlanceModel(AppModel& model, QString cardId, QObject* parent)
    : QObject(parent), model_(model), cardId_(std::move(cardId)) {
    connect(&coreState(model_), &CoreState::loopsChanged, this, &AgentGlanceModel::refresh);
    // Fills the lines before the view first reads them; nothing can be connected to the changed
    // signal yet.
    refresh();
}

// A card that has left the model, or no longer has a glance, gives no lines, which clears the
// view.
void AgentGlanceModel::refresh() {
    const Loop* card = findLoop(model_, cardId_);
    const std::optional<AgentGlance> glance = card ? agentGlance(model_, *card) : std::nullopt;
    std::vector<AgentGlanceLine> lines = glance ? agentGlanceLines(*glance) : std::vector<AgentGlanceLine>{};
    // loopsChanged also fires for other cards; without this test each such change would make QML
    // rebuild the same lines.
    if (lines == lines_)
        return;
    lines_ = std::move(lines);
    emit changed();
}

QVariantList AgentGlanceModel::lines() const {
    QVariantList out;
    for (const AgentGlanceLine& line : lines_)
        out.push_back(QVariantMap{{QStringLiteral("text"), line.text}, {QStringLiteral("pressing"), line.pressing}});
    return out;
}

} // namespace brx
