#pragma once
// The documentation links of the Help menu: web addresses opened by the desktop, local
// files opened by the desktop, and pages shown inside the program ("@" + file, optionally
// followed by "^" + the page within it).

#include <QList>
#include <QString>

struct HelpLink {
    bool inside = false;  // shown by the program's own preview window
    QString target;       // the address or file, placeholders expanded
    QString page;         // of an inside link: the page after "^"; empty when none
};

// Link with its placeholders already expanded.
HelpLink ParseHelpLink(const QString& Link);

struct HelpMenuLink {
    const char* caption;
    const char* link;
};
// The Help menu's documentation items in menu order; a null caption stands for a separator.
const QList<HelpMenuLink>& HelpMenuLinks();
