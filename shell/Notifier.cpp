#include "shell/Notifier.h"

namespace brx {

// Still missing: posting over the desktop's notification service (with the
// default sound for needsYou, passively for news), removing the delivered
// notifications of the other identifiers of the group and remembering the
// group under the identifier. Until then nothing reaches the desktop.
void Notifier::post(const QString& identifier, const std::vector<QString>& group, const QString& title,
                    const QString& body, Weight weight, std::optional<NotifierKind> kind, std::optional<Url> link) {
    if (kind && muted && muted().contains(*kind))
        return;
    if (weight != Weight::news && inMeeting && inMeeting()) {
        const bool aboutNow =
            identifier.startsWith(QLatin1String("agent:")) || identifier.startsWith(QLatin1String("meeting:"));
        weight = aboutNow ? Weight::needsYou : Weight::news;
    }
    if (deliver)
        deliver(Notification{identifier, group, title, body, weight, kind, std::move(link)});
}

} // namespace brx
