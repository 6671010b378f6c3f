// The active document and the document tabs: which document the window's commands act on,
// bringing documents forward, the two tab sets and their visibility, the nested redraw lock,
// the panel-moving menu and the caption.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/Action.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// The editor control that has the focus: the focus sits on the control or on its viewport.
TCustomSyntaxMemo* focusedEditor()
{
    QWidget* focus = QApplication::focusWidget();
    for (int up = 0; focus && up < 2; ++up, focus = focus->parentWidget())
        if (auto* memo = qobject_cast<TCustomSyntaxMemo*>(focus))
            return memo;
    return nullptr;
}

// The document an editor stands for when it is placed in a document window: the window whose
// own editor it is, or, for an embedded script or notes editor, the document that owns it.
TfOkno* documentOfEditor(const TCustomSyntaxMemo* memo)
{
    for (QWidget* w = memo ? memo->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* okno = qobject_cast<TfOkno*>(w)) {
            if (okno->Edytor != memo)
                return nullptr;
            return okno->fParent ? okno->fParent.data() : okno;
        }
    return nullptr;
}

QMdiSubWindow* subWindowOf(QWidget* form)
{
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

// Held for the length of a block: the redraw lock is released also when the block throws.
struct RedrawLock {
    TfGlowny& window;
    explicit RedrawLock(TfGlowny& w) : window(w) { window.MLockWindowUpdate(true); }
    ~RedrawLock() { window.MLockWindowUpdate(false); }
};

}  // namespace

QWidget* TfGlowny::FormOfPage(QWidget* Page) const
{
    if (!Page)
        return nullptr;
    if (auto* okno = Page->findChild<TfOkno*>(QString(), Qt::FindDirectChildrenOnly))
        return okno;
    // In MDI mode a document window lives in the MDI area and its page stays empty.
    if (FDocumentHost)
        for (TfOkno* okno : FDocumentHost->Windows())
            if (okno->fPage == Page)
                return okno;
    return Page->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

QObject* TfGlowny::ActiveOkno() const
{
    if (TfOkno* okno = documentOfEditor(focusedEditor()))
        return okno;
    if (!FDocumentHost)
        return nullptr;
    if (QMdiSubWindow* sub = FDocumentHost->MdiArea()->currentSubWindow())
        if (auto* okno = qobject_cast<TfOkno*>(sub->widget()))
            return okno;
    for (QTabWidget* tabs : {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()})
        if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->currentWidget())))
            return okno;
    return nullptr;
}

QWidget* TfGlowny::ActiveForm() const
{
    TCustomSyntaxMemo* memo = focusedEditor();
    if (TfOkno* okno = documentOfEditor(memo))
        return okno;
    if (QWidget* parent = memo ? memo->parentWidget() : nullptr) {
        if (auto* okno = qobject_cast<TfOkno*>(parent))
            return okno->fParent ? okno->fParent.data() : okno;
        if (parent->isWindow())
            return parent;
    }
    if (!FDocumentHost)
        return nullptr;
    if (QMdiSubWindow* sub = FDocumentHost->MdiArea()->currentSubWindow())
        return sub->widget();
    for (QTabWidget* tabs : {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()})
        if (QWidget* form = FormOfPage(tabs->currentWidget()))
            return form;
    return nullptr;
}

TCustomSyntaxMemo* TfGlowny::ActiveEdytor() const
{
    if (TCustomSyntaxMemo* memo = focusedEditor())
        return memo;
    if (!FDocumentHost)
        return nullptr;
    if (QMdiSubWindow* sub = FDocumentHost->MdiArea()->currentSubWindow())
        if (auto* okno = qobject_cast<TfOkno*>(sub->widget()))
            return okno->Edytor;
    for (QTabWidget* tabs : {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()})
        if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->currentWidget())))
            return okno->Edytor;
    return nullptr;
}

TCustomSyntaxMemo* TfGlowny::DocumentEditor() const
{
    // A modal window has the user's attention; nothing of the window behind it runs.
    if (QApplication::activeModalWidget())
        return nullptr;
    // The focused editor only when it is a document's: a field that happens to be an editor
    // control too (the box of a find window) is not what the window's commands are for.
    TCustomSyntaxMemo* focused = focusedEditor();
    for (QWidget* w = focused ? focused->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* okno = qobject_cast<TfOkno*>(w)) {
            if (okno->Edytor == focused && !okno->fClosing && isAncestorOf(okno))
                return focused;
            break;
        }
    TfOkno* okno = GetActiveEditor();
    return okno && !okno->fClosing ? okno->Edytor : nullptr;
}

void TfGlowny::SetActiveDocument(TfOkno* O)
{
    if (!O || !FDocumentHost || O->fClosing)
        return;
    for (QTabWidget* tabs : {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()}) {
        for (int i = tabs->count() - 1; i >= 0; --i) {
            if (FormOfPage(tabs->widget(i)) != O)
                continue;
            RedrawLock lock(*this);
            const QPointer<TfOkno> alive(O);
            {
                // The activation below does what the tab change would.
                const QSignalBlocker block(tabs);
                tabs->setCurrentIndex(i);
            }
            if (QMdiSubWindow* sub = subWindowOf(O))
                FDocumentHost->MdiArea()->setActiveSubWindow(sub);
            else if (alive)
                O->raise();
            if (alive)
                O->FormActivate(nullptr);
            // A window that cannot take the focus yet still counts as activated.
            if (alive && !O->fClosing)
                O->Edytor->setFocus();
            return;
        }
    }
}

void TfGlowny::ActivateLastWindow()
{
    QWidget* form = qobject_cast<QWidget*>(lastOkno.data());
    if (!form)
        form = ActiveForm();
    if (auto* okno = qobject_cast<TfOkno*>(form))
        SetActiveDocument(okno);
    else if (form)
        form->raise();
    bool handled = false;
    OdswiezStatusy(nullptr, handled);
}

void TfGlowny::MLockWindowUpdate(bool B)
{
    if (B) {
        if (LockItems++ == 0)
            setUpdatesEnabled(false);
        return;
    }
    if (LockItems > 0)
        --LockItems;
    if (LockItems == 0)
        setUpdatesEnabled(true);
}

void TfGlowny::UstawZakladke(QTabWidget* PC, QWidget* T)
{
    // The look follows the desktop style: no page-change animation to play.
    if (PC && T)
        PC->setCurrentWidget(T);
}

void TfGlowny::MDITabSetChange(QTabWidget* TabSet)
{
    if (!TabSet)
        return;
    RedrawLock lock(*this);
    QWidget* form = FormOfPage(TabSet->currentWidget());
    // A document on its way out is not brought back.
    auto* okno = qobject_cast<TfOkno*>(form);
    if (!form || (okno && okno->fClosing))
        return;
    if (QMdiSubWindow* sub = subWindowOf(form))
        FDocumentHost->MdiArea()->setActiveSubWindow(sub);
    else
        form->raise();
    if (okno)
        okno->FormActivate(nullptr);
}

void TfGlowny::MDITabSetCloseBtnClick(QTabWidget* TabSet, int Index)
{
    // The tab stays: the form's own close query decides, and a closed document takes its
    // tab with it.
    if (QWidget* form = TabSet ? FormOfPage(TabSet->widget(Index)) : nullptr)
        form->close();
}

void TfGlowny::MDITabSetDragDrop(QTabWidget* TabSet, const QPoint& Point)
{
    QTabBar* bar = TabSet ? TabSet->tabBar() : nullptr;
    if (!bar)
        return;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->tabRect(i).contains(Point))
            continue;
        if (i != TabSet->currentIndex())
            bar->moveTab(TabSet->currentIndex(), i);
        return;
    }
}

void TfGlowny::popupZakladkaLeftPopup(QTabWidget* TabSet) { MDITabSetChange(TabSet); }

void TfGlowny::OknoDokumentuClick(QAction* Item)
{
    if (!Item || !FDocumentHost)
        return;
    const int number = Item->data().toInt();
    TfOkno* found = nullptr;
    for (QTabWidget* tabs : {FDocumentHost->MDITabSet(), FDocumentHost->MDITabSet2()})
        for (int i = tabs->count() - 1; i >= 0 && !found; --i)
            if (auto* okno = qobject_cast<TfOkno*>(FormOfPage(tabs->widget(i))); okno && okno->fLP == number)
                found = okno;
    if (!found)
        for (TfOkno* okno : findChildren<TfOkno*>())
            if (okno->fLP == number && okno->fTypOkna == TfOkno::TypDokument) {
                found = okno;
                break;
            }
    if (!found)
        return;
    RedrawLock lock(*this);
    SetActiveDocument(found);
}

void TfGlowny::UpdateTabSetsVisibility()
{
    if (!FDocumentHost)
        return;
    QTabWidget* first = FDocumentHost->MDITabSet();
    QTabWidget* second = FDocumentHost->MDITabSet2();
    const QMdiSubWindow* child = FDocumentHost->MdiArea()->currentSubWindow();
    const bool showFirst = (TrybZakladkowy && first->count() >= 1) ||
                           (first->count() > ShowTabThreshold() && child && child->isMaximized());
    if (showFirst != first->isVisibleTo(this)) {
        first->setVisible(showFirst);
        if (!showFirst)
            SetMCaption();
        MDITabSetChange(first);
    }
    const bool showSecond = second->count() >= 1;
    if (showSecond != second->isVisibleTo(this)) {
        second->setVisible(showSecond);
        if (!showSecond)
            SetMCaption();
        QSplitter* splitter = FDocumentHost->spRight2();
        const int client = splitter->width();
        if (showSecond && splitter->count() == 2 && second->width() * 2 > client * 3) {
            // A width left over from a larger window would hide the rest: half the area.
            splitter->setSizes({client - client / 2, client / 2});
        }
        MDITabSetChange(second);
        panelDockRightResize();
    }
}

void TfGlowny::panelDockRightResize()
{
    // The splitter keeps its handle between the two parts and hides it with the second tab set.
    if (!FDocumentHost)
        return;
    QSplitter* splitter = FDocumentHost->spRight2();
    if (splitter->count() == 2)
        splitter->handle(1)->setVisible(FDocumentHost->MDITabSet2()->count() > 0);
}

void TfGlowny::MoveToSecondTabSet(TfOkno* Okno)
{
    QWidget* sheet = Okno ? Okno->fPage.data() : nullptr;
    if (!sheet || !FDocumentHost)
        return;
    QTabWidget* first = FDocumentHost->MDITabSet();
    QTabWidget* second = FDocumentHost->MDITabSet2();
    const int index = first->indexOf(sheet);
    if (index < 0)
        return;
    const QString caption = first->tabText(index);
    const QIcon icon = first->tabIcon(index);
    {
        const QSignalBlocker block1(first);
        const QSignalBlocker block2(second);
        first->removeTab(index);
        second->addTab(sheet, icon, caption);
    }
    second->setTabToolTip(second->indexOf(sheet), QString());
    // The second tab set docks its documents in both modes: an MDI child leaves the MDI area.
    if (QMdiSubWindow* sub = subWindowOf(Okno)) {
        Okno->hide();
        Okno->setParent(sheet);
        sheet->layout()->addWidget(Okno);
        FDocumentHost->MdiArea()->removeSubWindow(sub);
        sub->deleteLater();
    }
    Okno->show();
}

void TfGlowny::popupNarzedziaPopup()
{
    mnpKatalogi->clear();
    mnpNarzedzia->clear();
    auto fill = [this](QMenu* menu, QTabWidget* pages, int tag) {
        for (int i = 0; i < pages->count(); ++i) {
            QAction* item = menu->addAction(pages->tabText(i));
            item->setData(tag);
            item->setToolTip(pages->widget(i)->objectName());
            connect(item, &QAction::triggered, this, [this, item] { ChangeTabClick(item); });
        }
    };
    fill(mnpKatalogi, PCNarzedzia, 0);
    fill(mnpNarzedzia, PCKatalogi, 1);
}

void TfGlowny::ChangeTabClick(QAction* Item)
{
    auto* page = Item ? findChild<QWidget*>(Item->toolTip()) : nullptr;
    QWidget* stack = page ? page->parentWidget() : nullptr;
    auto* from = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    if (!from || (from != PCKatalogi && from != PCNarzedzia && from != PCWyniki))
        return;
    QTabWidget* to = Item->data().toInt() == 1 ? PCNarzedzia : PCKatalogi;
    if (from == to)
        return;
    const int index = from->indexOf(page);
    const QString caption = from->tabText(index);
    from->removeTab(index);
    to->addTab(page, caption);
}

void TfGlowny::FormShow()
{
    // From the first show on, the tray's restore command restores the application.
    TimerStart->start();
    UpdateMRU();
    FTrayTag = true;
}

void TfGlowny::FormActivate() { OdswiezStatusyGlowne(); }
