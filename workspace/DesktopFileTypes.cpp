/*
 * Settles which MIME type stands for a file extension and builds the definition and icon for types
 * the program supplies itself. IsOwnType makes the choice that MimeTypeOf follows: the program's
 * own name or the one the system's database gives. The package text, its icon reference and the
 * icon's file name all derive from OwnMimeType, so they agree. The builders insert the extension
 * as given and expect one that IsValidExtension accepts.
 */
#include "workspace/DesktopFileTypes.h"

#include <QMimeDatabase>
#include <QRegularExpression>

namespace {

const QList<AssociationEntry> kEntries = {
    {"tx3", 5}, {"htm", 1},  {"html", 1}, {"tpl", 1},  {"xml", 2},  {"xsl", 3},  {"wml", 4},  {"sql", 5},
    {"asm", 8}, {"tex", 9},  {"php", 10}, {"php3", 10}, {"css", 11}, {"js", 12}, {"cpp", 16},
};

// Kinds no MIME database describes: the program's own documents, templates and
// assembler sources.
const char* const kOwnKinds[] = {"tx3", "tpl", "asm"};

// An extension that is not offered gets 0, which OwnMimeIcon turns into the first colour.
int IconOf(const QString& Ext)
{
    for (const AssociationEntry& e : kEntries)
        if (Ext.compare(QLatin1String(e.ext), Qt::CaseInsensitive) == 0)
            return e.icon;
    return 0;
}

}  // namespace

const QList<AssociationEntry>& AssociationEntries() { return kEntries; }

bool IsValidExtension(const QString& Ext)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    return valid.match(Ext).hasMatch();
}

QString OwnMimeType(const QString& Ext) { return QStringLiteral("text/x-taldrix-") + Ext.toLower(); }

bool IsOwnType(const QString& Ext)
{
    // Asked before the database, so these stay the program's own even where the system knows the
    // extension as something else.
    for (const char* own : kOwnKinds)
        if (Ext.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    const QMimeType known = QMimeDatabase().mimeTypeForFile(QStringLiteral("a.") + Ext, QMimeDatabase::MatchExtension);
    // Once the package is installed the database does know the extension, under our name.
    // Comparing the names keeps it an own type, so that it can still be updated or removed.
    return known.isDefault() || known.name() == OwnMimeType(Ext);
}

QString MimeTypeOf(const QString& Ext)
{
    if (IsOwnType(Ext))
        return OwnMimeType(Ext);
    // Extensions of one type meet here: "htm" and "html" both give "text/html". Only the name is
    // matched; no file "a.htm" has to exist.
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("a.") + Ext, QMimeDatabase::MatchExtension).name();
}

QString OwnMimePackageName(const QString& Ext) { return QStringLiteral("taldrix-") + Ext.toLower() + QStringLiteral(".xml"); }

// The name also serves as a file name, so the slash must go: "text/x-taldrix-tx3" becomes
// "text-x-taldrix-tx3".
QString OwnMimeIconName(const QString& Ext) { return OwnMimeType(Ext).replace(u'/', u'-'); }

QByteArray OwnMimePackage(const QString& Ext)
{
    const QByteArray ext = Ext.toLower().toLatin1();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + OwnMimeType(Ext).toLatin1() + "\">\n"
           "    <comment>Dokument " + ext.toUpper() + "</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <icon name=\"" + OwnMimeIconName(Ext).toLatin1() + "\"/>\n"
           "    <glob pattern=\"*." + ext + "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QByteArray OwnMimeIcon(const QString& Ext)
{
    // The band's colour tells the kinds apart at a glance; one colour per picture number.
    static const char* const colours[] = {"#5c6b7a", "#d9622b", "#2f7d32", "#1565c0", "#6a1b9a", "#00838f",
                                          "#795548", "#455a64", "#ad1457", "#558b2f", "#4e5ba6", "#0277bd",
                                          "#f9a825", "#37474f", "#8d6e63", "#c62828", "#283593"};
    const int icon = IconOf(Ext);
    // There are 17 colours for the numbers 0 to 16, the highest in use being that of "cpp". A new
    // entry with a higher number needs a colour added, or it falls back to the first.
    const char* colour = colours[icon >= 0 && icon < int(std::size(colours)) ? icon : 0];
    // Cut to four characters for the band: "php3" shows whole, a longer extension only its
    // beginning.
    const QByteArray label = Ext.toUpper().left(4).toLatin1();
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n"
           "  <path d=\"M9 3h21l9 9v33H9z\" fill=\"#fafafa\" stroke=\"#7a7a7a\" stroke-width=\"1.5\"/>\n"
           "  <path d=\"M30 3v9h9\" fill=\"#dcdcdc\" stroke=\"#7a7a7a\" stroke-width=\"1.5\"/>\n"
           "  <path d=\"M14 18h20M14 22h16M14 26h20\" stroke=\"#b0b0b0\" stroke-width=\"1.5\"/>\n"
           "  <rect x=\"5\" y=\"30\" width=\"38\" height=\"13\" rx=\"2\" fill=\"" + QByteArray(colour) + "\"/>\n"
           "  <text x=\"24\" y=\"40.5\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"10\" font-weight=\"bold\""
           " fill=\"#ffffff\" text-anchor=\"middle\">" + label + "</text>\n"
           "</svg>\n";
}
