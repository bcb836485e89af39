/*
 * Turns Drive files into text for a prompt and gives the order to sort them in. promptLines writes
 * each file's line with the label that kindLabel finds for its MIME type, and newestFirst is a
 * comparison for sorting. None of them changes a file or keeps state.
 */
#include "model/records/DriveFile.h"

#include "foundation/CodecImpl.h"

#include <limits>

namespace brx {

BRX_RECORD_IMPL(DriveFile, BRX_DRIVEFILE_FIELDS)

QString DriveFile::kindLabel(const QString& mimeType) {
    struct Kind {
        std::initializer_list<const char16_t*> types;
        const char16_t* label;
    };
    static const Kind kinds[] = {
        {{u"application/vnd.google-apps.document"}, u"Google Doc"},
        {{u"application/vnd.google-apps.spreadsheet"}, u"Google Sheet"},
        {{u"application/vnd.google-apps.presentation"}, u"Google Slides"},
        {{u"application/vnd.google-apps.form"}, u"Google Form"},
        {{u"application/vnd.google-apps.folder"}, u"Drive folder"},
        {{u"application/pdf"}, u"PDF"},
        {{u"application/msword", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
         u"Word doc"},
        {{u"application/vnd.ms-excel", u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
          u"text/csv"},
         u"Spreadsheet"},
        {{u"application/vnd.ms-powerpoint",
          u"application/vnd.openxmlformats-officedocument.presentationml.presentation"},
         u"Slides"},
    };
    // Types are compared whole and with case, so an unlisted variant falls through to the image
    // prefix and then to "file".
    for (const Kind& kind : kinds)
        for (const char16_t* type : kind.types)
            if (mimeType == QStringView(type)) return QString::fromUtf16(kind.label);
    if (mimeType.startsWith(u"image/")) return QStringLiteral("Image");
    return QStringLiteral("file");
}

QStringList DriveFile::promptLines(const std::vector<DriveFile>& files) {
    QStringList lines;
    for (const DriveFile& file : files)
        lines.append(file.name + QStringLiteral(" (") + kindLabel(file.mimeType) + QStringLiteral("): ") +
                     file.link.text);
    return lines;
}

// Strictly greater, as std::sort requires: equal times, or two files without one, put neither
// first. Minus infinity places an undated file after each file with a finite time.
bool DriveFile::newestFirst(const DriveFile& a, const DriveFile& b) {
    constexpr double distantPast = -std::numeric_limits<double>::infinity();
    const double ta = a.modified ? a.modified->seconds : distantPast;
    const double tb = b.modified ? b.modified->seconds : distantPast;
    return ta > tb;
}

} // namespace brx
