#pragma once

// The files shared in a mail thread: attachments, and Google Docs and Drive
// files linked from the messages, newest first and each listed once.

#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "model/records/ThreadBrief.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct EmailMessage;

namespace triage {

// At most this many files are kept for a thread.
inline constexpr std::size_t kThreadFilesKept = 6;

// The files of a thread (messages in any order), newest message first, at
// most six. `ownAddresses` are the user's addresses, in any case: files of
// the user's own messages are "from" "You". An attachment is known by its
// file name in any case, a linked file by its Google file id; each is taken
// from the newest message that carries it, attachments of a message before
// its links.
ThreadFileList threadFiles(const std::vector<EmailMessage>& messages, const TextSet& ownAddresses);

// A Google file linked from one message.
struct LinkedFile {
    QString id;
    QString name;
    QString mimeType;
    Url link;
    friend bool operator==(const LinkedFile&, const LinkedFile&) = default;
};

// The Google files one message links to: "[label](address)" links of its
// rich text first (named by their label when it reads as a name, else by
// the kind of file), then addresses written out in its plain text (named by
// the kind). A file linked twice in the message is listed once.
std::vector<LinkedFile> linkedFiles(const EmailMessage& message);

// The Google file an address points to: a Docs document, sheet, deck, form
// or drawing, a Drive file or a Drive folder. Only the start of the address
// has to fit; what follows the file id is ignored.
struct GoogleFileRef {
    QString id;
    QString mimeType;
    friend bool operator==(const GoogleFileRef&, const GoogleFileRef&) = default;
};
std::optional<GoogleFileRef> googleFile(const QString& address);

// Whether a link's label can stand as the file's name: not empty, at most
// 120 characters, not an address, and not a stock phrase such as "click here".
bool isNameLike(const QString& label);

} // namespace triage
} // namespace brx
