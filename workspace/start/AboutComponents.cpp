/*
 * Supplies the fixed table of third-party libraries, with each row giving a name, its authors, the
 * licence and a web address in that order.
 */
#include "workspace/start/AboutComponents.h"

// The list is built on the first call and shared by later ones, so the returned reference stays
// good until the program's static objects are destroyed. Callers get it const and cannot alter it
// for others.
const QList<AboutComponent>& AboutComponents()
{
    // Fields are filled by position, and as all four are string literals a swapped pair would
    // still compile. Rows keep the order written here.
    static const QList<AboutComponent> rows{
        {QStringLiteral("Qt 6"), QStringLiteral("The Qt Company i społeczność Qt"), QStringLiteral("LGPL 3"),
         QStringLiteral("https://www.qt.io/")},
        {QStringLiteral("SQLite"), QStringLiteral("D. Richard Hipp i inni"), QStringLiteral("domena publiczna"),
         QStringLiteral("https://www.sqlite.org/")},
        {QStringLiteral("ICU"), QStringLiteral("Unicode, Inc."), QStringLiteral("licencja Unicode"),
         QStringLiteral("https://icu.unicode.org/")},
        {QStringLiteral("libcurl"), QStringLiteral("Daniel Stenberg i inni"), QStringLiteral("licencja curl (MIT)"),
         QStringLiteral("https://curl.se/libcurl/")},
        {QStringLiteral("OpenSSL"), QStringLiteral("The OpenSSL Project"), QStringLiteral("Apache 2.0"),
         QStringLiteral("https://www.openssl.org/")},
        {QStringLiteral("libzip"), QStringLiteral("Dieter Baron, Thomas Klausner"), QStringLiteral("BSD 3"),
         QStringLiteral("https://libzip.org/")},
        {QStringLiteral("libxml2"), QStringLiteral("Daniel Veillard i inni"), QStringLiteral("MIT"),
         QStringLiteral("https://gitlab.gnome.org/GNOME/libxml2")},
        {QStringLiteral("uchardet"), QStringLiteral("społeczność freedesktop.org"), QStringLiteral("MPL 1.1 / GPL / LGPL"),
         QStringLiteral("https://www.freedesktop.org/wiki/Software/uchardet/")},
        {QStringLiteral("libsecret"), QStringLiteral("projekt GNOME"), QStringLiteral("LGPL 2.1"),
         QStringLiteral("https://gitlab.gnome.org/GNOME/libsecret")},
    };
    return rows;
}
