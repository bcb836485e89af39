// Feeds arbitrary bytes to the agents' stream parsers, line by line, to the
// citation markers and to the answer Markdown: none may crash; taking
// markers out never lengthens a text, every kept key is non-empty and on one
// line, and every list item's level is 0 to 3.
#include "chat/AgentStream.h"
#include "chat/ChatMarkdown.h"
#include "chat/Citations.h"
#include "fuzz/FuzzCheck.h"

#include <QString>

using brx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    for (const brx::ChatAgent agent : brx::kChatAgents) {
        const auto parser = brx::chat::makeStreamParser(agent);
        for (const QString& line : lines)
            (void)parser->parse(line);
    }
    const brx::chat::CitedAnswer cited = brx::chat::stripCitations(text);
    check(cited.text.size() <= text.size());
    for (const QString& key : cited.keys)
        check(!key.isEmpty() && !key.contains(u'\n') && !key.contains(u'['));
    for (const auto& block : brx::chat::ChatMarkdown::parse(text))
        for (const auto& item : block.items)
            check(item.level >= 0 && item.level <= 3);
    return 0;
}
