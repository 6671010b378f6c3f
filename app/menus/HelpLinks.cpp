/*
 * Splits an expanded help link into target and page, and holds the fixed table of documentation
 * links. Table links still carry %%SELF_PATH%%, which has to be expanded before ParseHelpLink sees
 * them.
 */
#include "app/menus/HelpLinks.h"

HelpLink ParseHelpLink(const QString& Link)
{
    HelpLink result;
    if (!Link.startsWith(u'@')) {
        result.target = Link;
        return result;
    }
    result.inside = true;
    result.target = Link.mid(1);
    // Cuts at the first "^" and copies the page before truncating: "@a.chm^index.htm" gives target
    // "a.chm" and page "index.htm". A link without "@" has returned already, so a "^" in it stays
    // in the target.
    if (const qsizetype cut = result.target.indexOf(u'^'); cut >= 0) {
        result.page = result.target.mid(cut + 1);
        result.target.truncate(cut);
    }
    return result;
}

const QList<HelpMenuLink>& HelpMenuLinks()
{
    static const QList<HelpMenuLink> links = {
        {"Dokumentacja PHP", "https://www.php.net/manual/pl/"},
        {"Dokumentacja MySQL", "https://dev.mysql.com/doc/refman/5.6/en/"},
        {"Dokumentacja PostgreSQL", "https://www.postgresql.org/docs/9.1/"},
        {"MSDN Library", "https://learn.microsoft.com/pl-pl/windows/"},
        {nullptr, nullptr},
        // The manuals below are not installed with the program; their items show once the
        // files are in place.
        {"Dokumentacja PHP", "@%%SELF_PATH%%data/sfiles/php/php_manual_pl.chm^/res/index.html"},
        {"Kurs HTML/XHTML/CSS", "@%%SELF_PATH%%data/sfiles/html/kurs_html.chm^index.htm"},
        {"Kurs PHP", "@%%SELF_PATH%%data/sfiles/php/KursPHP.chm^index.html"},
        {"Kurs LaTeX", "%%SELF_PATH%%data/sfiles/latex/kurs_latexa.pdf"},
    };
    return links;
}
