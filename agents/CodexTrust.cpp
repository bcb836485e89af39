/*
 * Writes the hook entries for Codex and works out whether Codex will run them. entryHashes walks
 * the hooks file and gives each entry of ours a position key and a hash from trustHash; isTrusted
 * looks those keys up in config.toml and compares the hashes. hooksTurnedOff reads the same
 * config.toml for the feature switch. The texts made by command and snippet are themselves hashed,
 * so a change to their wording, port or timeouts makes a recorded trust stop matching.
 */
#include "agents/CodexTrust.h"

#include "platform/SmallFile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace brx::agents::CodexTrust {

namespace {

// Limits both the hooks file and config.toml, at 4,194,304 bytes.
constexpr qint64 kMaxConfigSize = 4 * 1024 * 1024;
// Used in two files: for the top object and each group's list in the hooks file, and for table and
// switch names in config.toml.
const QString kHooks = QStringLiteral("hooks");

OrderedJSON entry(quint16 port, const QString& headerFile, int maxTime, int timeout,
                  const std::optional<QString>& statusMessage) {
    std::vector<std::pair<QString, OrderedJSON>> members{
        {QStringLiteral("type"), OrderedJSON::string(QStringLiteral("command"))},
        {QStringLiteral("command"), OrderedJSON::string(command(port, headerFile, maxTime))},
        {QStringLiteral("timeout"), OrderedJSON::number(QString::number(timeout))},
    };
    if (statusMessage)
        members.emplace_back(QStringLiteral("statusMessage"), OrderedJSON::string(*statusMessage));
    return OrderedJSON::makeObject(std::move(members));
}

// An event's value is a list of groups, so the single group is wrapped in an array. Without a
// matcher the key is left out, not written as null.
OrderedJSON group(const std::optional<QString>& matcher, OrderedJSON hook) {
    std::vector<std::pair<QString, OrderedJSON>> members;
    if (matcher)
        members.emplace_back(QStringLiteral("matcher"), OrderedJSON::string(*matcher));
    members.emplace_back(kHooks, OrderedJSON::array({std::move(hook)}));
    return OrderedJSON::array({OrderedJSON::makeObject(std::move(members))});
}

// A missing value and one that is not a string both give none.
std::optional<QString> stringAt(const TOMLReader::Document& config, const QStringList& path) {
    const auto found = config.find(path);
    if (found == config.end())
        return std::nullopt;
    if (const QString* text = std::get_if<QString>(&found->second))
        return *text;
    return std::nullopt;
}

} // namespace

// The label goes into both the position key and the hash. For example, "Stop" becomes "stop" and
// its matcher is ignored, while "SessionEnd" keeps its matcher but has its timeout capped.
const std::map<QString, Event>& events() {
    static const std::map<QString, Event> table{
        {QStringLiteral("PreModelRequest"), {QStringLiteral("pre_model_request"), false, false}},
        {QStringLiteral("PostModelRequest"), {QStringLiteral("post_model_request"), false, false}},
        {QStringLiteral("PreToolUse"), {QStringLiteral("pre_tool_use"), true, false}},
        {QStringLiteral("PermissionRequest"), {QStringLiteral("permission_request"), true, false}},
        {QStringLiteral("PostToolUse"), {QStringLiteral("post_tool_use"), true, false}},
        {QStringLiteral("PreCompact"), {QStringLiteral("pre_compact"), true, false}},
        {QStringLiteral("PostCompact"), {QStringLiteral("post_compact"), true, false}},
        {QStringLiteral("SessionStart"), {QStringLiteral("session_start"), true, false}},
        {QStringLiteral("SessionEnd"), {QStringLiteral("session_end"), true, true}},
        {QStringLiteral("UserPromptSubmit"), {QStringLiteral("user_prompt_submit"), false, false}},
        {QStringLiteral("SubagentStart"), {QStringLiteral("subagent_start"), true, false}},
        {QStringLiteral("SubagentStop"), {QStringLiteral("subagent_stop"), true, false}},
        {QStringLiteral("Stop"), {QStringLiteral("stop"), false, false}},
        {QStringLiteral("Interrupt"), {QStringLiteral("interrupt"), false, true}},
    };
    return table;
}

QString command(quint16 port, const QString& headerFile, int maxTime) {
    return QStringLiteral("curl -sS --max-time ") + QString::number(maxTime) +
           QStringLiteral(" -X POST -H 'Content-Type: application/json' ") +
           HookInstaller::curlHeaderArgument(headerFile) + QStringLiteral(" --data-binary @- http://127.0.0.1:") + QString::number(port) +
           QStringLiteral("/hooks/codex || true");
}

QString snippet(quint16 port, const QString& headerFile) {
    const QString answer = QStringLiteral("Waiting for your answer in Brenvix");
    const QString next = QStringLiteral("Waiting for your next prompt in Brenvix");
    // In each entry curl's limit is below the hook's timeout (590 under 600, 5 under 10, 1 under
    // 2), so curl gives up before the hook's time is out. The two events that wait for the user
    // get the long limits.
    const OrderedJSON hooks = OrderedJSON::makeObject({
        {QStringLiteral("PermissionRequest"), group(QStringLiteral(".*"), entry(port, headerFile, 590, 600, answer))},
        {QStringLiteral("Stop"), group(std::nullopt, entry(port, headerFile, 590, 600, next))},
        {QStringLiteral("UserPromptSubmit"), group(std::nullopt, entry(port, headerFile, 5, 10, std::nullopt))},
        {QStringLiteral("Interrupt"), group(std::nullopt, entry(port, headerFile, 1, 2, std::nullopt))},
    });
    return OrderedJSON::render(QStringLiteral("  "), {}, OrderedJSON::makeObject({{kHooks, hooks}}));
}

std::optional<QString> trustHash(const QString& eventKey, const std::optional<QString>& matcher,
                                 const OrderedJSON& entry) {
    const auto found = events().find(eventKey);
    if (found == events().end())
        return std::nullopt;
    const Event& event = found->second;
    const std::optional<OrderedJSON> type = entry.member(QStringLiteral("type"));
    const std::optional<OrderedJSON> commandValue = entry.member(QStringLiteral("command"));
    if (!type || type->asString() != u"command" || !commandValue || !commandValue->asString() ||
        entry.member(QStringLiteral("additionalContextLimit")))
        return std::nullopt;
    // The timeout assumed when the entry gives none.
    quint64 timeout = event.capped ? 1 : 600;
    if (const std::optional<OrderedJSON> given = entry.member(QStringLiteral("timeout"))) {
        const std::optional<QString> text = given->asNumber();
        bool ok = false;
        const quint64 n = text ? text->toULongLong(&ok) : 0;
        // A fraction such as 1.5 fails the conversion. A leading plus would pass it, so it is
        // refused separately; text is set whenever ok is true.
        if (!ok || text->startsWith(u'+'))
            return std::nullopt;
        timeout = n;
    }
    // Zero counts as 1. For a capped event 10 becomes 3 and 2 stays 2; for the others 10 stays 10.
    timeout = std::max<quint64>(timeout, 1);
    if (event.capped)
        timeout = std::min<quint64>(timeout, 3);
    bool async = false;
    if (const std::optional<OrderedJSON> given = entry.member(QStringLiteral("async"))) {
        if (!given->asBool())
            return std::nullopt;
        async = *given->asBool();
    }
    std::optional<QString> status;
    if (const std::optional<OrderedJSON> given = entry.member(QStringLiteral("statusMessage"))) {
        if (!given->asString())
            return std::nullopt;
        status = given->asString();
    }
    // The hash covers these exact bytes, so key order and the lack of spaces matter. Our Interrupt
    // entry gives
    // {"event_name":"interrupt","hooks":[{"async":false,"command":"...","timeout":2,"type":"command"}]}.
    // A missing async is written as false, but a missing status message is left out.
    QString text = QStringLiteral("{\"event_name\":") + OrderedJSON::quote(event.label) +
                   QStringLiteral(",\"hooks\":[{\"async\":") + (async ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(",\"command\":") + OrderedJSON::quote(*commandValue->asString());
    if (status)
        text += QStringLiteral(",\"statusMessage\":") + OrderedJSON::quote(*status);
    text += QStringLiteral(",\"timeout\":") + QString::number(timeout) + QStringLiteral(",\"type\":\"command\"}]");
    if (event.matches && matcher)
        text += QStringLiteral(",\"matcher\":") + OrderedJSON::quote(*matcher);
    text += u'}';
    return QStringLiteral("sha256:") + hex(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256));
}

QString hex(const QByteArray& digest) { return QString::fromLatin1(digest.toHex()); }

std::expected<TOMLReader::Document, QString> config(const QString& hooksFile) {
    const QString path = QFileInfo(hooksFile).absolutePath() + QStringLiteral("/config.toml");
    const auto bytes = readSmallFile(path, kMaxConfigSize);
    if (!bytes) {
        // No file means nothing is configured, which isTrusted can answer with false; other read
        // failures stay errors and make its answer none.
        if (bytes.error().kind == SmallFileFailure::Kind::missing)
            return TOMLReader::Document{};
        return std::unexpected(bytes.error().reason);
    }
    const auto parsed = TOMLReader::parse(QString::fromUtf8(*bytes));
    if (!parsed)
        return std::unexpected(QStringLiteral("config.toml does not read as TOML at %1").arg(parsed.error().offset));
    return *parsed;
}

std::optional<EntryHashes> entryHashes(const HookInstaller::Target& target) {
    const auto bytes = readSmallFile(target.file, kMaxConfigSize);
    if (!bytes)
        return std::nullopt;
    const auto document = OrderedJSON::parse(QByteArrayView(*bytes));
    if (!document)
        return std::nullopt;
    const std::optional<OrderedJSON> hooks = document->member(kHooks);
    if (!hooks || !hooks->asObject())
        return std::nullopt;
    const QString path = QFileInfo(target.file).absoluteFilePath();
    EntryHashes out;
    for (const OrderedJSON::Member& event : *hooks->asObject()) {
        const std::vector<OrderedJSON>* groups = event.value.asArray();
        if (!groups)
            continue;
        const auto known = events().find(event.key);
        // g and h count other programs' groups and entries too, because the key names the place in
        // the file. Our entry, first in the second group under "Stop" of /h/hooks.json, gets
        // "/h/hooks.json:stop:1:0"; putting a group before it changes the key.
        for (std::size_t g = 0; g < groups->size(); ++g) {
            const std::optional<OrderedJSON> inner = (*groups)[g].member(kHooks);
            if (!inner || !inner->asArray())
                continue;
            const std::optional<OrderedJSON> matcherValue = (*groups)[g].member(QStringLiteral("matcher"));
            const std::optional<QString> matcher = matcherValue ? matcherValue->asString() : std::nullopt;
            for (std::size_t h = 0; h < inner->asArray()->size(); ++h) {
                const OrderedJSON& hook = (*inner->asArray())[h];
                if (!target.isBrenvix(hook))
                    continue;
                // Kept without a hash instead of skipped, so that isTrusted answers none and not
                // true.
                if (known == events().end()) {
                    out.emplace_back(QString(), std::nullopt);
                    continue;
                }
                out.emplace_back(path + u':' + known->second.label + u':' + QString::number(g) + u':' +
                                     QString::number(h),
                                 trustHash(event.key, matcher, hook));
            }
        }
    }
    return out;
}

std::optional<bool> isTrusted(const HookInstaller::Target& target) {
    const std::optional<EntryHashes> entries = entryHashes(target);
    if (!entries)
        return std::nullopt;
    const auto configuration = config(target.file);
    if (!configuration)
        return std::nullopt;
    // The first entry that decides ends the walk: one without a hash gives none, one whose
    // recorded hash is missing or different gives false, even if later entries would say
    // otherwise.
    for (const auto& [key, hash] : *entries) {
        if (!hash)
            return std::nullopt;
        if (configuration->empty() ||
            stringAt(*configuration, {kHooks, QStringLiteral("state"), key, QStringLiteral("trusted_hash")}) != *hash)
            return false;
    }
    // With no entries the loop checks nothing, and the answer would otherwise be true.
    if (entries->empty())
        return std::nullopt;
    return true;
}

bool hooksTurnedOff(const HookInstaller::Target& target) {
    const auto configuration = config(target.file);
    if (!configuration)
        return false;
    std::vector<QStringList> candidates;
    if (const std::optional<QString> profile = stringAt(*configuration, {QStringLiteral("profile")})) {
        candidates.push_back({QStringLiteral("profiles"), *profile, QStringLiteral("features"), kHooks});
        candidates.push_back({QStringLiteral("profiles"), *profile, QStringLiteral("features"), QStringLiteral("codex_hooks")});
    }
    candidates.push_back({QStringLiteral("features"), kHooks});
    candidates.push_back({QStringLiteral("features"), QStringLiteral("codex_hooks")});
    // The first path present decides, even against later ones: with profile "work" setting hooks
    // to true, a false in the general features table is not reached. A value that is not a boolean
    // also ends the search and counts as not switched off.
    for (const QStringList& path : candidates) {
        const auto found = configuration->find(path);
        if (found == configuration->end())
            continue;
        const bool* on = std::get_if<bool>(&found->second);
        return on && !*on;
    }
    return false;
}

} // namespace brx::agents::CodexTrust
