#pragma once
// The libraries this program is built on, as the About box lists them.

#include <QList>
#include <QString>

struct AboutComponent {
    QString name;
    QString author;
    QString licence;  // the "Status" column
    QString homePage;
};

const QList<AboutComponent>& AboutComponents();
