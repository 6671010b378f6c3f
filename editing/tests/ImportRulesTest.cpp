// "Import Rules/Styles" over the shipped library: the lexers offered for each kind of
// target, ticking and confirming, names resolved in the target lexer, and the collection
// frame's import through a lexer window.

#include "LexerDialogsFixture.h"
#include "WhenShown.h"
#include "editing/dialogs/ecImportRules.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "engine/ecSyntAnal_lexer.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reads the rows from top to bottom, so a comparison with the result checks the order of the rows
// as well as their texts.
QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The names of the shipped lexers whose collection of Target's kind holds items.
QStringList LexersOffering(const TSyntCollection* Target)
{
    // Walks the owner's children in their own order and skips those that are not lexers. The
    // dialog's rows are compared with this list directly, so it must offer the lexers in that same
    // order. A lexer whose collection of the kind is absent or empty is left out.
    QStringList names;
    for (QObject* child : ShippedLibrary::Get().owner.children())
        if (const auto* lexer = qobject_cast<TSyntAnalyzer*>(child))
            if (const TSyntCollection* c = TImportRules::SameKindCollection(Target, lexer); c && c->Count() > 0)
                names << lexer->LexerName();
    return names;
}

void Tick(QListWidget* list, int row) { list->item(row)->setCheckState(Qt::Checked); }

// A lexer window as the lexer properties dialog is one: its frames import from the lexers
// beside the lexer it edits.
class LexerWindow : public QDialog, public TLexerEditorWindow {
public:
    // Not owned, and null until a test sets it. The frame reaches the other lexers through the
    // owner of the lexer returned by EditedLexer().
    TSyntAnalyzer* Lexer = nullptr;
    // The QDialog base is built before this initializer runs, so the window can already be the
    // frame's parent, and Qt deletes the frame together with it.
    TSyntColFrame* Frame = new TSyntColFrame(this);
    LexerWindow() { (new QVBoxLayout(this))->addWidget(Frame); }
    TSyntAnalyzer* EditedLexer() const override { return Lexer; }
};

}  // namespace

TEST(ImportRules, OffersTheLexersWhoseCollectionOfTheTargetsKindHasItems)
{
    TSyntAnalyzer target;
    // Holds plain base-class items, a kind for which the dialog is expected to find no match in a
    // shipped lexer, even though the owner is full of lexers.
    TSyntCollection otherKind(TCollectionItemClass::Of<TSyntCollectionItem>());
    QObject noLexers;
    // Gives the owner a child that is not a lexer, so the "no lexers" case checks that such
    // children are passed over, not just that an empty owner gives an empty list.
    new QObject(&noLexers);
    QObject* owner = &ShippedLibrary::Get().owner;
    struct Case {
        const char* what;
        TSyntCollection* collection;
        QObject* lexOwner;
        QStringList offered;
    } cases[] = {
        {"block rules", target.BlockRules(), owner, LexersOffering(target.BlockRules())},
        {"styles", target.Formats(), owner, LexersOffering(target.Formats())},
        {"token rules", target.TokenRules(), owner, LexersOffering(target.TokenRules())},
        {"sub-lexer rules", target.SubAnalyzers(), owner, LexersOffering(target.SubAnalyzers())},
        {"another kind", &otherKind, owner, {}},
        {"no lexers", target.BlockRules(), &noLexers, {}},
        {"no source", target.BlockRules(), nullptr, {}},
        {"no target", nullptr, owner, {}},
    };
    // Not every lexer has every kind, so the lists differ.
    ASSERT_LT(cases[3].offered.size(), cases[1].offered.size());
    // Together with the line above, this makes the sub-lexer list a non-empty but shorter one than
    // the styles list. If all lists were equal, a dialog that ignored the target's kind could
    // still pass.
    ASSERT_FALSE(cases[3].offered.isEmpty());
    for (const Case& c : cases) {
        TImportRules dlg;
        dlg.SetLexOwner(c.lexOwner);
        dlg.SetCollection(c.collection);
        EXPECT_EQ(Rows(dlg.lbLexers), c.offered) << c.what;
        EXPECT_FALSE(dlg.btnOK->isEnabled()) << c.what;
        // With nothing offered there is no lexer at row 0, so the checks below, which start from
        // LexerAt(0), must not be reached.
        if (c.offered.isEmpty()) {
            EXPECT_EQ(dlg.lvItems->count(), 0) << c.what;
            continue;
        }
        // The first lexer is shown with its items, none ticked.
        EXPECT_EQ(dlg.lbLexers->currentRow(), 0) << c.what;
        // Row 0 of the lexer list is turned back into its lexer, and the items shown are held
        // against that lexer's own collection. An offered lexer has at least one item, so once the
        // counts agree, item 0 exists on both sides.
        const TSyntCollection* source = TImportRules::SameKindCollection(c.collection, dlg.LexerAt(0));
        ASSERT_EQ(dlg.lvItems->count(), source->Count()) << c.what;
        EXPECT_EQ(dlg.lvItems->item(0)->text(), source->Items(0)->DisplayName());
        EXPECT_EQ(dlg.lvItems->item(0)->checkState(), Qt::Unchecked);
    }
}

TEST(ImportRules, TickedItemsAreAppendedInListOrderOnlyOnOK)
{
    TSyntAnalyzer target;
    target.SetLexerName(u"Cel"_qs);
    TImportRules dlg;
    dlg.SetLexOwner(&ShippedLibrary::Get().owner);
    dlg.SetCollection(target.BlockRules());
    // Rows 0 and 2 are used below, so at least three items are needed.
    ASSERT_GT(dlg.lvItems->count(), 2);
    EXPECT_EQ(dlg.windowTitle(), u"Import Rules/Styles"_qs);

    // The OK button follows each change of a tick at once: on with one item ticked, off again when
    // the last tick goes.
    Tick(dlg.lvItems, 2);
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    dlg.lvItems->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    // Row 2 is ticked before row 0 on purpose. The copies must still arrive as row 0, then row 2,
    // which shows that list order counts and not the order of ticking.
    Tick(dlg.lvItems, 2);
    Tick(dlg.lvItems, 0);

    // Cancel copies nothing.
    dlg.done(QDialog::Rejected);
    EXPECT_EQ(target.BlockRules()->Count(), 0);

    // The ticks are still in place after the rejected close, so accepting now copies both items
    // without ticking them again.
    dlg.done(QDialog::Accepted);
    ASSERT_EQ(target.BlockRules()->Count(), 2);
    const auto* first = qobject_cast<TTagBlockCondition*>(dlg.SourceItemAt(0));
    const auto* third = qobject_cast<TTagBlockCondition*>(dlg.SourceItemAt(2));
    EXPECT_EQ(target.BlockRules()->Items(0)->DisplayName(), first->DisplayName());
    EXPECT_EQ(target.BlockRules()->Items(1)->DisplayName(), third->DisplayName());
    // The type and the number of conditions are compared too, because a copy that carried only the
    // name would pass the two checks above.
    EXPECT_EQ(target.BlockRules()->Items(1)->BlockType(), third->BlockType());
    EXPECT_EQ(target.BlockRules()->Items(1)->ConditionList()->Count(), third->ConditionList()->Count());

    // Shown again, every item is unticked.
    dlg.show();
    EXPECT_EQ(dlg.lvItems->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dlg.lvItems->item(2)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dlg.btnOK->isEnabled());
}

TEST(ImportRules, AnImportedRuleNamesItsStyleInTheTargetLexer)
{
    TSyntAnalyzer* php = ShippedLibrary::Get().Lexer(u"Embedded::PHP"_qs);
    ASSERT_NE(php, nullptr);
    // Finds the first token rule that has a style. Its index serves below as the row in the
    // dialog's item list too, since the items are listed in collection order.
    int row = -1;
    for (int i = 0; i < php->TokenRules()->Count() && row < 0; ++i)
        if (php->TokenRules()->Items(i)->Style())
            row = i;
    ASSERT_GE(row, 0);
    const QString styleName = php->TokenRules()->Items(row)->StyleName();

    TSyntAnalyzer target;
    // The target gets a style of the same name before the import, so that the copied rule has
    // something to resolve its style name to.
    TSyntaxFormat* own = target.Formats()->Add();
    own->SetDisplayName(styleName);
    TImportRules dlg;
    dlg.SetLexOwner(&ShippedLibrary::Get().owner);
    dlg.SetCollection(target.TokenRules());
    // Changing the current lexer refills the item list, so the lexer has to be chosen before the
    // row is ticked.
    dlg.lbLexers->setCurrentRow(Rows(dlg.lbLexers).indexOf(u"Embedded::PHP"_qs));
    Tick(dlg.lvItems, row);
    dlg.done(QDialog::Accepted);
    ASSERT_EQ(target.TokenRules()->Count(), 1);
    TTokenRule* imported = target.TokenRules()->Items(0);
    // Compares pointers, not names: the rule must refer to the target's own style object, not to
    // the one in the PHP lexer that has the same name.
    EXPECT_EQ(imported->Style(), own);
    EXPECT_EQ(imported->Expression(), php->TokenRules()->Items(row)->Expression());
}

TEST(ImportRules, TheFrameImportsFromTheLexersBesideTheEditedOneAndKeepsItsDialog)
{
    auto working = CopyOfShippedLexer(u"Embedded::PHP"_qs);
    ASSERT_TRUE(working);
    LexerWindow window;
    // The frame edits the collection of a working copy, while the window names the shipped lexer
    // as the edited one. The lexers to import from are therefore those under the shipped library's
    // owner, as checked inside the dialog below.
    window.Lexer = ShippedLibrary::Get().Lexer(u"Embedded::PHP"_qs);
    window.Frame->SetCollection(working->BlockRules());
    int reorders = 0;
    window.Frame->OnChangeOrder = [&](QObject*) { ++reorders; };
    const int before = working->BlockRules()->Count();

    QString imported;
    // Set up before the click, because the dialog is dealt with while the click is still running.
    // The checks after the click see the state left once it has closed.
    WhenShown<TImportRules>([&](TImportRules& dlg) {
        EXPECT_EQ(dlg.LexOwner(), &ShippedLibrary::Get().owner);
        EXPECT_EQ(dlg.Collection(), working->BlockRules());
        // Row 1 rather than the default row 0, so that the second import can tell a remembered
        // lexer from a freshly reset list.
        dlg.lbLexers->setCurrentRow(1);
        Tick(dlg.lvItems, 0);
        imported = dlg.lvItems->item(0)->text();
        dlg.btnOK->click();
    });
    window.Frame->tbImport->click();
    ASSERT_EQ(working->BlockRules()->Count(), before + 1);
    EXPECT_EQ(window.Frame->ListBox->count(), before + 1);
    // The new item is appended, so its index equals the old count, and the frame must have moved
    // its selection there.
    EXPECT_EQ(window.Frame->ListBox->currentRow(), before);
    EXPECT_EQ(window.Frame->Current(), working->BlockRules()->Items(before));
    EXPECT_EQ(reorders, 1);
    TImportRules* dialog = window.Frame->ImportDialog();
    ASSERT_NE(dialog, nullptr);

    // The next import opens the same dialog on the lexer shown last, nothing ticked.
    WhenShown<TImportRules>([&](TImportRules& dlg) {
        EXPECT_EQ(&dlg, dialog);
        EXPECT_EQ(dlg.lbLexers->currentRow(), 1);
        EXPECT_EQ(dlg.lvItems->item(0)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(dlg.btnOK->isEnabled());
        dlg.btnCancel->click();
    });
    // This import is cancelled, so neither the item count nor the number of order notices may move
    // on from the first import.
    window.Frame->tbImport->click();
    EXPECT_EQ(working->BlockRules()->Count(), before + 1);
    EXPECT_EQ(reorders, 1);

    // A frame on no lexer window has no lexers to offer.
    TSyntColFrame alone;
    // This frame has no parent, so it finds no lexer window around it. The dialog still opens,
    // with an empty lexer list, and has to be dismissed by the callback.
    alone.SetCollection(working->BlockRules());
    WhenShown<TImportRules>([](TImportRules& dlg) {
        EXPECT_EQ(dlg.lbLexers->count(), 0);
        dlg.reject();
    });
    alone.tbImport->click();
}
