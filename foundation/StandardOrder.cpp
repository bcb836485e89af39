/*
 * Walks both texts together, taking a run of digits in each as one number and anything else one
 * UTF-16 unit at a time.
 */
#include "foundation/StandardOrder.h"

namespace brx {

int standardCompare(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            QStringView na = a.sliced(i, ei - i), nb = b.sliced(j, ej - j);
            while (na.size() > 1 && na.front() == u'0') na = na.sliced(1);
            while (nb.size() > 1 && nb.front() == u'0') nb = nb.sliced(1);
            // With leading zeros gone the longer run is the larger number, so nothing is converted
            // or can overflow: "10" against "2" gives 1.
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            if (const int c = na.compare(nb))
                return c;
            i = ei;
            j = ej;
            continue;
        }
        if (const int c = a.sliced(i, 1).compare(b.sliced(j, 1), Qt::CaseInsensitive))
            return c;
        ++i;
        ++j;
    }
    return (a.size() - i > 0) - (b.size() - j > 0);
}

} // namespace brx
