#pragma once
// The web links along the bottom of the start window: the references a web and document
// author reaches for most.

#include <QList>
#include <QString>

struct StartWebLink {
    QString caption;
    QString address;
};

const QList<StartWebLink>& StartWebLinks();
