#pragma once
// The file types the program can be made the handler of: the extensions offered, the MIME
// type each one is known by, and for the types no MIME database knows, the type definition
// and icon the program installs itself.

#include <QList>
#include <QString>

struct AssociationEntry {
    const char* ext;
    // Which of the program's document pictures the type shows; entries sharing a number
    // share a picture.
    int icon;
};

// The extensions offered for association, in no particular order.
const QList<AssociationEntry>& AssociationEntries();

// An extension the desktop files can carry: letters and digits only, as the offered ones are.
bool IsValidExtension(const QString& Ext);
// The program's own type name for Ext ("text/x-taldrix-" and the extension in lower case).
QString OwnMimeType(const QString& Ext);
// Whether the program defines Ext's type itself: its own document kinds, and any
// extension the MIME database of this system does not know.
bool IsOwnType(const QString& Ext);
// The MIME type files named "*." Ext have here.
QString MimeTypeOf(const QString& Ext);

// The type definition of an own type, for $XDG_DATA_HOME/mime/packages: "Dokument " and
// the extension in upper case as its description, plain text as its parent.
QByteArray OwnMimePackage(const QString& Ext);
// The package's file name, and the icon's name for the icon theme.
QString OwnMimePackageName(const QString& Ext);
QString OwnMimeIconName(const QString& Ext);
// A scalable document picture with the extension on it, in the colour of its entry's picture.
QByteArray OwnMimeIcon(const QString& Ext);
