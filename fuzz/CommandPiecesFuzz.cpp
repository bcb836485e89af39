// Feeds arbitrary command lines to the command splitter and the safety tests:
// they must never crash, each piece must be one simple command (lower-cased,
// words joined by single blanks, no separator left), and a line that sends a
// message or holds a piece that cannot be judged must count as dangerous.
#include "agents/CommandSafety.h"
#include "foundation/Text.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QString command = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextList pieces = ClaudeHooks::commandPieces(command);
    bool unjudged = false;
    for (const QString& piece : pieces) {
        fuzz::check(!piece.isEmpty() && !piece.startsWith(u' ') && !piece.endsWith(u' '));
        fuzz::check(!piece.contains(QLatin1String("  ")));
        fuzz::check(lowercased(piece) == piece);
        for (const QChar c : piece)
            fuzz::check(c == u' ' || !c.isSpace());
        for (const char16_t separator : u"&|;(){}`")
            fuzz::check(separator == 0 || !piece.contains(QChar(separator)));
        unjudged = unjudged || piece == u"eval" || piece == u"git -c";
    }
    const bool dangerous = ClaudeHooks::isDangerous(command);
    fuzz::check(!unjudged || dangerous);
    fuzz::check(!ClaudeHooks::sendsMessage(command) || dangerous);
    return 0;
}
