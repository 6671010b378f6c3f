/*
 * Shows a lexer's code templates as sorted, tickable rows and lets the user edit the code of the
 * selected one. Selection and tick changes both run through ListChanged, which stores the typed
 * code into FShown, the template shown so far, before it loads the newly selected one. Code is
 * also stored when the editor loses focus, before a dialog to add or edit opens, before another
 * collection is set and on destruction. Code that refills or rewrites rows blocks the list's
 * signals, so that ListChanged does not run on half-made rows. Templates are held through
 * QPointer, because they can vanish with their collection while a dialog is open.
 */
#include "editing/dialogs/ecSyntCodeTemplFrame.h"

#include "editing/dialogs/ecAddTemplateDlg.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A row of the list: it keeps its template, and rows sort by caption as people read names,
// without regard to letter case.
class TTemplateRow : public QTreeWidgetItem {
public:
    explicit TTemplateRow(TCodeTemplate* Template) : FTemplate(Template) {}
    TCodeTemplate* Template() const { return FTemplate; }

    // Equal names apart from case fall back to an exact comparison, which keeps the order fixed.
    // "ĄB" and "ąB" may both exist, as SameTemplateName tells them apart; they fold to the same
    // text here, and "ĄB" comes first by its lower character code.
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        const QString a = text(0);
        const QString b = Other.text(0);
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    }

private:
    // Becomes null when the template is deleted, so a leftover row yields no template instead of a
    // dangling pointer.
    QPointer<TCodeTemplate> FTemplate;
};

// Only a to z are moved: 'b' is 98 and becomes 98 - 32 = 66, which is 'B'. Other characters come
// back unchanged.
char16_t FoldLatin(char16_t C) { return C >= u'a' && C <= u'z' ? char16_t(C - (u'a' - u'A')) : C; }

// Two names are the same when they differ only in the case of A to Z; every other character
// must match exactly, so "ĄB" is a name of its own beside "ąb".
bool SameTemplateName(const QString& A, const QString& B)
{
    // Equal lengths are also what makes indexing B by A's positions valid below.
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (FoldLatin(A[i].unicode()) != FoldLatin(B[i].unicode()))
            return false;
    return true;
}

}  // namespace

TSyntCodeTemplFrame::TSyntCodeTemplFrame(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SyntCodeTemplFrame"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    lvTemplates = new QTreeWidget(this);
    lvTemplates->setObjectName(QStringLiteral("lvTemplates"));
    lvTemplates->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    lvTemplates->setRootIsDecorated(false);
    lvTemplates->setUniformRowHeights(true);
    lvTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    lvTemplates->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvTemplates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTemplates->setAllColumnsShowFocus(true);
    lvTemplates->header()->setSectionsClickable(false);
    lvTemplates->header()->resizeSection(0, 140);
    // The selected row stays marked while the code editor has the focus: it is the template
    // being edited there.
    QPalette palette = lvTemplates->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    lvTemplates->setPalette(palette);
    Label1 = new QLabel(QStringLiteral("Template"), this);
    Label1->setBuddy(lvTemplates);

    btnAdd = new QPushButton(QStringLiteral("&Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnEdit = new QPushButton(QStringLiteral("&Edit"), this);
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAdd, btnDelete, btnEdit})
        buttons->addWidget(b);
    buttons->addStretch(1);

    SyntaxMemo1 = new TSyntaxMemo(this);
    SyntaxMemo1->setObjectName(QStringLiteral("SyntaxMemo1"));
    // Templates are code: Tab types a tab into it instead of moving on to the next field.
    SyntaxMemo1->SetTabMode(tmTabChar);
    // The frame watches the editor for loss of focus, which is when eventFilter stores the typed
    // code.
    SyntaxMemo1->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("Code"), this);
    Label2->setBuddy(SyntaxMemo1);

    layout->addWidget(Label1, 0, 0);
    layout->addWidget(lvTemplates, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(Label2, 2, 0);
    layout->addWidget(SyntaxMemo1, 3, 0, 1, 2);
    layout->setRowStretch(1, 2);
    layout->setRowStretch(3, 3);

    connect(btnAdd, &QPushButton::clicked, this, &TSyntCodeTemplFrame::AddTemplate);
    connect(btnDelete, &QPushButton::clicked, this, &TSyntCodeTemplFrame::DeleteTemplate);
    connect(btnEdit, &QPushButton::clicked, this, &TSyntCodeTemplFrame::EditTemplate);
    // A selection change passes no row, so no template's Advanced flag is touched; a changed row
    // is passed on so that its tick can be read.
    connect(lvTemplates, &QTreeWidget::itemSelectionChanged, this, [this] { ListChanged(nullptr); });
    connect(lvTemplates, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int) { ListChanged(Item); });
    // With nothing selected yet, this leaves the editor empty and read-only and the buttons
    // disabled.
    ListChanged(nullptr);
}

TSyntCodeTemplFrame::~TSyntCodeTemplFrame()
{
    // The editor is a child widget and outlives this destructor's body, so it must stop reporting
    // its events here first.
    SyntaxMemo1->removeEventFilter(this);
    // Typed code not yet stored goes into its template, as leaving the editor would do.
    StoreCode();
}

TCodeTemplate* TSyntCodeTemplFrame::TemplateOfItem(const QTreeWidgetItem* Item) const
{
    const auto* row = dynamic_cast<const TTemplateRow*>(Item);
    return row ? row->Template() : nullptr;
}

TCodeTemplate* TSyntCodeTemplFrame::Selected() const
{
    const QList<QTreeWidgetItem*> selected = lvTemplates->selectedItems();
    return selected.isEmpty() ? nullptr : TemplateOfItem(selected.first());
}

// The null test matters: a row whose template is gone also yields null and would otherwise match a
// search for none.
QTreeWidgetItem* TSyntCodeTemplFrame::ItemOfTemplate(const TCodeTemplate* Template) const
{
    if (!Template)
        return nullptr;
    for (int i = 0; i < lvTemplates->topLevelItemCount(); ++i)
        if (TemplateOfItem(lvTemplates->topLevelItem(i)) == Template)
            return lvTemplates->topLevelItem(i);
    return nullptr;
}

// The order counts: typed code is stored while FShown still names the old template, and the old
// collection is disconnected before FTemplates changes, so that its later destruction cannot clear
// the new list.
void TSyntCodeTemplFrame::SetTemplates(TCodeTemplates* Value)
{
    StoreCode();
    if (FTemplates)
        disconnect(FTemplates, nullptr, this, nullptr);
    FTemplates = Value;
    ClearList();
    // QPointers are already null when destroyed is emitted, so the UpdateButtons call in ClearList
    // finds no collection and disables Add.
    if (Value) {
        // A collection that goes away takes its templates with it: the rows would stand for
        // nothing.
        connect(Value, &QObject::destroyed, this, [this] { ClearList(); });
        QList<QTreeWidgetItem*> rows;
        rows.reserve(Value->Count());
        for (int i = 0; i < Value->Count(); ++i) {
            auto* row = new TTemplateRow(Value->Items(i));
            // The row is filled before it joins the list, so setting its texts and tick raises no
            // itemChanged.
            ShowRow(row, Value->Items(i));
            rows << row;
        }
        {
            const QSignalBlocker quiet(lvTemplates);
            lvTemplates->addTopLevelItems(rows);
            lvTemplates->sortItems(0, Qt::AscendingOrder);
        }
    }
    ListChanged(nullptr);
}

// Empties list and editor without storing anything, so callers that want typed code kept call
// StoreCode first. The list's signals are blocked, which is why the buttons are updated by hand at
// the end.
void TSyntCodeTemplFrame::ClearList()
{
    {
        const QSignalBlocker quiet(lvTemplates);
        lvTemplates->clear();
    }
    FShown = nullptr;
    const QSignalBlocker quiet(SyntaxMemo1);
    SyntaxMemo1->SetLinesStrings({});
    SyntaxMemo1->SetModified(false);
    UpdateButtons();
}

// On a row already in the list, each of these setters can raise itemChanged, and ListChanged would
// then write the old tick back into the template. Callers therefore block the list's signals or
// pass a row not yet inserted.
void TSyntCodeTemplFrame::ShowRow(QTreeWidgetItem* Item, const TCodeTemplate* Template)
{
    Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    Item->setText(0, Template->Name());
    Item->setText(1, Template->Description());
    Item->setCheckState(0, Template->Advanced() ? Qt::Checked : Qt::Unchecked);
}

// Adds the row in its sorted place but does not select it; the caller does that once signals flow
// again.
QTreeWidgetItem* TSyntCodeTemplFrame::AddRow(TCodeTemplate* Template)
{
    auto* row = new TTemplateRow(Template);
    const QSignalBlocker quiet(lvTemplates);
    ShowRow(row, Template);
    lvTemplates->addTopLevelItem(row);
    lvTemplates->sortItems(0, Qt::AscendingOrder);
    return row;
}

void TSyntCodeTemplFrame::UpdateButtons()
{
    const bool selected = !lvTemplates->selectedItems().isEmpty();
    btnAdd->setEnabled(FTemplates != nullptr);
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected);
}

// Moving from template A to B stores the editor's text into A, makes B the shown template and then
// loads B's code. Setting FShown before storing would write A's text into B.
void TSyntCodeTemplFrame::ListChanged(QTreeWidgetItem* Changed)
{
    // Code typed for the template shown before belongs to that template, even when the
    // selection moved without the editor being left (from the keyboard of another control).
    StoreCode();
    // itemChanged does not say what changed, so the tick is simply read again; setting an
    // unchanged value does no harm to the flag.
    if (Changed)
        if (TCodeTemplate* changed = TemplateOfItem(Changed))
            changed->SetAdvanced(Changed->checkState(0) == Qt::Checked);
    UpdateButtons();
    FShown = Selected();
    // Without a template there is nowhere to keep typed code.
    SyntaxMemo1->SetReadOnly(!FShown);
    SyntaxMemo1->SetLinesStrings(FShown ? FShown->Code()->Strings() : QStringList());
    // Loading code is not typing: without this reset the next StoreCode would write the same text
    // back.
    SyntaxMemo1->SetModified(false);
}

// Writes only when something was typed and its template still exists. The flag is cleared in
// either case, so repeated calls, such as on focus loss and then on a selection change, store
// once.
void TSyntCodeTemplFrame::StoreCode()
{
    if (SyntaxMemo1->Modified() && FShown)
        FShown->Code()->SetStrings(SyntaxMemo1->LinesStrings());
    SyntaxMemo1->SetModified(false);
}

bool TSyntCodeTemplFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    // The event is only observed; it still goes on to the editor.
    if (Watched == SyntaxMemo1 && Event->type() == QEvent::FocusOut)
        StoreCode();
    return QWidget::eventFilter(Watched, Event);
}

void TSyntCodeTemplFrame::CheckTemplateName(const TCodeTemplates* Templates, const QString& Name,
                                            const TCodeTemplate* Self)
{
    if (Name.isEmpty())
        throw Exception(QStringLiteral("Shortcut name can not be empty"));
    // Code 32 is the space and the control characters lie below it, so a tab (9) is refused too. A
    // no-break space (160) passes.
    for (QChar c : Name)
        if (c.unicode() <= 32)
            throw Exception(QStringLiteral("Shortcut name can not contain Space charecters"));
    // Without a collection only the text itself is checked.
    if (!Templates)
        return;
    for (int i = 0; i < Templates->Count(); ++i) {
        const TCodeTemplate* other = Templates->Items(i);
        // With "if" present, a new "IF" is refused, while renaming that same template from "if" to
        // "IF" passes because it is Self.
        if (other != Self && SameTemplateName(other->Name(), Name))
            throw Exception(QStringLiteral("Shortcut name \"%1\" is already used").arg(Name));
    }
}

void TSyntCodeTemplFrame::AddTemplate()
{
    if (!FTemplates)
        return;
    StoreCode();
    TAddTemplateDlg dlg(this);
    dlg.setWindowTitle(QStringLiteral("Add Code Template"));
    // The collection is tested again because it may have been destroyed while the dialog ran.
    if (dlg.exec() != QDialog::Accepted || !FTemplates)
        return;
    const QString name = dlg.edName->text();
    // The check comes before Add, so a refused name leaves no empty template behind.
    try {
        CheckTemplateName(FTemplates, name, nullptr);
    } catch (const std::exception& e) {
        ShowException(e);
        return;
    }
    TCodeTemplate* added = FTemplates->Add();
    added->SetName(name);
    added->SetDescription(dlg.edDescription->text());
    // Selecting the new row raises the selection signal, and ListChanged then opens the template's
    // code in the editor.
    lvTemplates->setCurrentItem(AddRow(added));
}

void TSyntCodeTemplFrame::EditTemplate()
{
    StoreCode();
    TCodeTemplate* edited = Selected();
    if (!edited)
        return;
    TAddTemplateDlg dlg(this);
    dlg.setWindowTitle(QStringLiteral("Edit Code Template"));
    dlg.edName->setText(edited->Name());
    dlg.edDescription->setText(edited->Description());
    // The dialog runs its own loop: the template may have gone with its collection meanwhile.
    const QPointer<TCodeTemplate> guard(edited);
    if (dlg.exec() != QDialog::Accepted || !guard)
        return;
    const QString name = dlg.edName->text();
    try {
        CheckTemplateName(FTemplates, name, edited);
    } catch (const std::exception& e) {
        ShowException(e);
        return;
    }
    edited->SetName(name);
    edited->SetDescription(dlg.edDescription->text());
    // Signals stay blocked while the row is rewritten and sorted again. The code has not changed,
    // so the editor needs no reload.
    if (QTreeWidgetItem* row = ItemOfTemplate(edited)) {
        const QSignalBlocker quiet(lvTemplates);
        ShowRow(row, edited);
        lvTemplates->sortItems(0, Qt::AscendingOrder);
        lvTemplates->scrollToItem(row);
    }
}

void TSyntCodeTemplFrame::DeleteTemplate()
{
    TCodeTemplate* doomed = Selected();
    if (!doomed)
        return;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Confirmation"),
                    QStringLiteral("Do you want to Delete this Code Template?"), QMessageBox::Yes | QMessageBox::No,
                    this);
    const QPointer<TCodeTemplate> guard(doomed);
    if (ask.exec() != QMessageBox::Yes || !guard)
        return;
    // The row must be found before the template is deleted: afterwards its pointer is null and the
    // search could not match it.
    QTreeWidgetItem* row = ItemOfTemplate(doomed);
    // Leaving the collection is what removes it from the lexer.
    delete doomed;
    // FShown became null along with the template, so a ListChanged raised by removing the row, or
    // the call below, has nowhere to store the deleted template's code and drops it.
    delete row;
    ListChanged(nullptr);
}
