/*
 * Offers the replace groups that are enabled on one editor, narrowed by category, and executes the
 * chosen one there. The editor and the set have to be assigned before the window is shown, because
 * showing it starts the chain that fills the category list, then the group list, then the notes. A
 * later choice by the user re-enters that chain at the matching step. While a list is being
 * rebuilt, a shared flag mutes the change signals, so each fill calls the next step itself.
 */
#include "editing/search/ecMultiReplaceSelectDlg.h"

#include "editing/search/ecMultiReplace.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecGutter.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TMultiReplaceSelectDlg::TMultiReplaceSelectDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MultiReplaceSelectDlg"));
    setWindowTitle(QStringLiteral("Multi-Replace Select"));
    auto* grid = new QGridLayout(this);

    CategorieComboBox = new QComboBox(this);
    CategorieComboBox->setObjectName(QStringLiteral("CategorieComboBox"));
    auto* categoryLabel = new QLabel(QStringLiteral("K&ategoria"), this);
    categoryLabel->setBuddy(CategorieComboBox);
    MultiReplaceComboBox = new QComboBox(this);
    MultiReplaceComboBox->setObjectName(QStringLiteral("MultiReplaceComboBox"));
    MultiReplaceComboBox->setMinimumWidth(260);
    auto* groupLabel = new QLabel(QStringLiteral("&Multi-Replace"), this);
    groupLabel->setBuddy(MultiReplaceComboBox);
    HintMemo = new TSyntaxMemo(this);
    HintMemo->setObjectName(QStringLiteral("HintMemo"));
    // Notes are prose: wrapped, without a gutter.
    HintMemo->SetWordWrap(true);
    HintMemo->Gutter()->SetVisible(false);
    HintMemo->LineNumbers()->SetVisible(false);
    HintMemo->SetReadOnly(true);
    HintMemo->setEnabled(false);
    HintMemo->setMinimumHeight(90);

    ExecuteButton = new QPushButton(QStringLiteral("&Wykonaj"), this);
    ExecuteButton->setObjectName(QStringLiteral("ExecuteButton"));
    ExecuteButton->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(ExecuteButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button2, QDialogButtonBox::RejectRole);

    grid->addWidget(categoryLabel, 0, 0);
    grid->addWidget(CategorieComboBox, 0, 1);
    grid->addWidget(groupLabel, 1, 0);
    grid->addWidget(MultiReplaceComboBox, 1, 1);
    grid->addWidget(HintMemo, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    // Choosing another category or group shows its groups and notes at once; the lists
    // would otherwise keep what the first category showed.
    connect(CategorieComboBox, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing and refilling a combo box also emits this signal; without the flag the groups
        // would be rebuilt from a half-filled category list.
        if (!FFilling)
            FillGroups();
    });
    connect(MultiReplaceComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            ShowNotes();
    });
    // The clicks are connected directly, and the button box's own accepted and rejected signals
    // are left unconnected, so one press runs the group once.
    connect(ExecuteButton, &QPushButton::clicked, this, [this] { ExecuteClick(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    App().RegisterCreateWindow(this);
}

TecReplaceGroup* TMultiReplaceSelectDlg::CurrentReplaceGroup() const
{
    if (MultiReplaceComboBox->count() == 0)
        return nullptr;
    // A combo box without a selection reports index -1, which becomes 0 here, so a filled list
    // yields its first group.
    const int index = std::max(0, MultiReplaceComboBox->currentIndex());
    // Items carry the group as a plain QObject pointer, so the groups must stay alive as long as
    // they are listed.
    return qobject_cast<TecReplaceGroup*>(MultiReplaceComboBox->itemData(index).value<QObject*>());
}

void TMultiReplaceSelectDlg::FillCategories()
{
    FFilling = true;
    CategorieComboBox->clear();
    if (FMultiReplace && FSyntaxMemo) {
        QStringList categories;
        TecReplaceGroups* groups = FMultiReplace->Items();
        for (int i = 0; i < groups->Count(); ++i) {
            TecReplaceGroup* group = groups->Items(i);
            // A category is listed once, and only if at least one of its groups is enabled: three
            // enabled groups in two categories give two entries.
            if (group->IsEnabled(FSyntaxMemo) && !categories.contains(group->Category()))
                categories << group->Category();
        }
        categories.sort();
        CategorieComboBox->addItems(categories);
        if (!categories.isEmpty())
            CategorieComboBox->setCurrentIndex(0);
    }
    CategorieComboBox->setEnabled(CategorieComboBox->count() > 0);
    FFilling = false;
    // Called after the flag is cleared, since the muted signals have not refreshed the groups; it
    // also empties the group list when no category was found.
    FillGroups();
    // With at most one category there is nothing to choose above, so the keyboard starts in the
    // group list.
    if (CategorieComboBox->count() <= 1)
        MultiReplaceComboBox->setFocus();
}

void TMultiReplaceSelectDlg::FillGroups()
{
    FFilling = true;
    MultiReplaceComboBox->clear();
    const QString category = CategorieComboBox->currentText();
    if (FMultiReplace && FSyntaxMemo && !category.isEmpty()) {
        QList<std::pair<QString, TecReplaceGroup*>> found;
        TecReplaceGroups* groups = FMultiReplace->Items();
        for (int i = 0; i < groups->Count(); ++i) {
            TecReplaceGroup* group = groups->Items(i);
            if (group->Category() == category && group->IsEnabled(FSyntaxMemo))
                found.append({group->GetDisplayName(), group});
        }
        // Sorted by display name in the user's locale; groups with equal names keep their order in
        // the set.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
        for (const auto& [name, group] : found)
            MultiReplaceComboBox->addItem(name, QVariant::fromValue<QObject*>(group));
        if (!found.isEmpty())
            MultiReplaceComboBox->setCurrentIndex(0);
    }
    // An empty list leaves nothing to run, so only cancelling remains possible.
    ExecuteButton->setEnabled(MultiReplaceComboBox->count() > 0);
    FFilling = false;
    ShowNotes();
}

void TMultiReplaceSelectDlg::ShowNotes()
{
    const TecReplaceGroup* group = CurrentReplaceGroup();
    HintMemo->SetLinesStrings(group ? group->Notes() : QStringList());
}

void TMultiReplaceSelectDlg::ExecuteClick()
{
    TecReplaceGroup* group = CurrentReplaceGroup();
    // Asks again whether the group is enabled, because the list shows the state at the time it was
    // filled. The editor pointer turns null if the editor is destroyed meanwhile.
    if (group && FSyntaxMemo && group->IsEnabled(FSyntaxMemo))
        group->Execute(FSyntaxMemo);
    // Closes as accepted even if nothing was run, so a true result from SelectExecute means the
    // user confirmed, not that text changed.
    accept();
}

void TMultiReplaceSelectDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; refilling then would throw away the user's choice.
    if (!Event->spontaneous())
        FillCategories();
}

bool TecMultiReplace::SelectExecute(TSyntMemoCore* Memo)
{
    TMultiReplaceSelectDlg dialog;
    dialog.SetMultiReplace(this);
    dialog.SetSyntaxMemo(Memo);
    return dialog.exec() == QDialog::Accepted;
}
