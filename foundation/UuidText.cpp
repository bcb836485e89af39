#include "foundation/UuidText.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace brx {

QString uuidText(const QUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toUpper(); }

QString uuidText(QStringView id) {
    const QUuid uuid = QUuid::fromString(id);
    return uuid.isNull() ? id.toString().toUpper() : uuidText(uuid);
}

namespace {

// Random bytes from the kernel's generator, read many ids' worth at a time:
// Qt draws each new UUID from the processor's own instruction, which costs
// microseconds an id on some processors, and a start that writes a year of
// history makes thousands. Each thread keeps its own (nothing to clean up).
struct RandomPool {
    unsigned char bytes[512];
    std::size_t used = sizeof(bytes);
};
thread_local RandomPool pool;

bool fill(RandomPool& p) {
    std::size_t got = 0;
    while (got < sizeof(p.bytes)) {
        const ssize_t n = getrandom(p.bytes + got, sizeof(p.bytes) - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    p.used = 0;
    return true;
}

} // namespace

QString newUuidText() {
    if (pool.used + 16 > sizeof(pool.bytes) && !fill(pool))
        return uuidText(QUuid::createUuid());
    unsigned char b[16];
    std::memcpy(b, pool.bytes + pool.used, sizeof(b));
    pool.used += sizeof(b);
    // Version 4 (random), RFC 4122's variant.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    return uuidText(QUuid::fromRfc4122(QByteArrayView(b, sizeof(b))));
}

bool sameUuidText(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace brx
