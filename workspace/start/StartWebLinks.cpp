/*
 * Supplies a fixed, ordered list of captions and addresses, built once on the first call and
 * handed out by const reference, so callers can iterate over it without copying.
 */
#include "workspace/start/StartWebLinks.h"

const QList<StartWebLink>& StartWebLinks()
{
    static const QList<StartWebLink> links{
        {QStringLiteral("Dokumentacja HTML"), QStringLiteral("https://developer.mozilla.org/pl/docs/Web/HTML")},
        {QStringLiteral("Dokumentacja CSS"), QStringLiteral("https://developer.mozilla.org/pl/docs/Web/CSS")},
        {QStringLiteral("Podręcznik PHP"), QStringLiteral("https://www.php.net/manual/pl/")},
        {QStringLiteral("Dokumentacja LaTeX"), QStringLiteral("https://www.latex-project.org/help/documentation/")},
    };
    return links;
}
