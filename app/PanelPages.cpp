/*
 * Makes a page's window on its first show and hands back the same one afterwards, keyed by the
 * page's object name.
 */
#include "app/PanelPages.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

void PanelPages::Register(const QString& PageName, Factory Make) { FFactories.insert(PageName, std::move(Make)); }

QWidget* PanelPages::Show(QWidget* Page)
{
    if (!Page)
        return nullptr;
    const QString name = Page->objectName();
    // FWindows holds guarded pointers, so a window deleted elsewhere reads as null here and the
    // factory makes a new one.
    if (QWidget* window = FWindows.value(name))
        return window;
    const auto factory = FFactories.constFind(name);
    if (factory == FFactories.constEnd())
        return nullptr;
    QWidget* window = (*factory)(Page);
    if (!window)
        return nullptr;
    window->hide();
    window->setParent(Page);
    QLayout* layout = Page->layout();
    if (!layout) {
        layout = new QVBoxLayout(Page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(window);
    window->show();
    FWindows.insert(name, window);
    return window;
}
