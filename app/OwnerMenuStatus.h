#pragma once
// The menu entries, buttons and toolbars of the definition files that carry conditions, and
// the refresh that shows, hides, enables and disables them for the current document.

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class TOwnerMenuStatusItem {
public:
    QPointer<QObject> fC;  // an action, a menu, a toolbar; anything else is listed and left alone
    QString fVisibled;     // lower case
    QString fEnabled;      // lower case
};

class TOwnerMenuStatus {
public:
    void Add(QObject* C, const QString& Visibled, const QString& Enabled);
    void Clear() { fList.clear(); }
    int Count() const { return int(fList.size()); }
    const TOwnerMenuStatusItem& Item(int Index) const { return fList.at(Index); }

    // Applies every item's conditions for the current document (none: HasDocument false),
    // then runs AfterRun (the toolbars' re-layout).
    void Run(bool HasDocument, const QString& Syntax);
    std::function<void()> AfterRun;

private:
    QList<TOwnerMenuStatusItem> fList;
};
