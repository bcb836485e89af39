#include "triage/SharedAddressNames.h"

namespace brx {

const std::set<QString>& sharedAddressNames() {
    // The role names of the mail rules, without the no-reply and
    // notification names.
    static const std::set<QString> names = [] {
        std::set<QString> s;
        for (const char* n :
             {"info",     "hello",   "hi",    "hey",     "support",  "help",     "team",
              "sales",    "contact", "admin", "office",  "billing",  "accounts", "accounting",
              "finance",  "hr",      "jobs",  "careers", "mail",     "inbox",    "founders",
              "partners", "press",   "media", "legal",   "security", "ops",      "operations"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

} // namespace brx
