#pragma once
// The windows of the docked panels' pages (the places list, the database window, the hints,
// the help...): each is made the first time its page shows, from the maker its part of the
// program registered under the page's object name. A page nobody registered stays empty.

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

class PanelPages {
public:
    // Makes the window of a page; the registry puts it on the page, filling it.
    using Factory = std::function<QWidget*(QWidget* Page)>;

    void Register(const QString& PageName, Factory Make);
    bool IsRegistered(const QString& PageName) const { return FFactories.contains(PageName); }

    // The window of Page, made now when it has none yet; null for an unregistered page.
    // A maker that raises leaves the page empty and is asked again next time.
    QWidget* Show(QWidget* Page);
    // The window made for that page so far; null before its first show.
    QWidget* Window(const QString& PageName) const { return FWindows.value(PageName); }

private:
    QHash<QString, Factory> FFactories;
    QHash<QString, QPointer<QWidget>> FWindows;
};
