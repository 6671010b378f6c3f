#pragma once
// The buttons and menu items of a document window's side pages: an action whose data is
// its command's tag, which Click receives.

#include <QString>

#include <functional>

class QAction;
class QWidget;

QAction* AddPageItem(QWidget* Owner, const char* Name, const QString& Caption, int Tag,
                     const std::function<void(QAction*)>& Click);
// The command of a page's button or item (its tag); anything else is no command (0).
int PageItemTag(QObject* Sender);
