// "Styles Collection" over the shipped user styles: it edits a copy, the list drives the style
// frame, OK hands back exactly the edited copy and Cancel nothing; without list editing no
// style can be added or deleted; empty and large collections.

#include "WhenShown.h"
#include "editing/dialogs/ecColorBox.h"
#include "editing/dialogs/ecStylesColEdit.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "engine/ecSyntAnal_styles.h"

#include <QBuffer>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The user styles the program ships.
void LoadShipped(TSyntStyles& Styles) { Styles.LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DIR "/data/Data.ecs")); }

// Every stored property of every style, as the styles file holds them.
QByteArray TextForm(const TStylesCollection* Styles)
{
    // The stream is written by TSyntStyles and not by the collection, so the styles are first
    // copied into a holder of their own. The collection passed in is only read, which lets a test
    // take its text form while a dialog is open on it.
    TSyntStyles holder;
    holder.Styles()->Assign(Styles);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    holder.SaveToStream(buffer);
    return buffer.data();
}

// Picks a colour as a user would. QComboBox emits activated only for a user's choice and not for
// setCurrentIndex, so the signal is sent by hand after the index is set. A colour missing from the
// box gives an index below 0 and is refused, as is row 0. The assertion leaves this helper alone,
// and the calling test goes on after recording the failure.
void ChooseColor(TColorBox* Box, TColor Color)
{
    const int index = Box->IndexOfColor(Color);
    ASSERT_GT(index, 0);
    Box->setCurrentIndex(index);
    Q_EMIT Box->activated(index);
}

}  // namespace

TEST(StylesCollection, OkAssignsExactlyTheEditedCopy)
{
    TSyntStyles given;
    LoadShipped(given);
    // The edits below use rows 3 and 1, so four styles are the least that will do.
    ASSERT_GE(given.Styles()->Count(), 4);
    const QByteArray before = TextForm(given.Styles());

    // An assertion that fails inside the callback leaves the callback and not the test. The flag
    // is set after the last edit, so it tells the test body that all the edits were made.
    bool checked = false;
    WhenShown<TStylesColEdit>([&](TStylesColEdit& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Styles Collection"));
        TSyntColFrame* list = dlg.SyntColFrame1;
        TSyntStyleFrame* style = dlg.SyntStyleFrame1;
        EXPECT_EQ(list->Collection(), dlg.SyntStyles1->Styles());
        EXPECT_NE(list->Collection(), given.Styles()) << "works on a copy";
        EXPECT_EQ(style->Style(), dlg.SyntStyles1->Styles()->Items(0)) << "the first style is shown";
        EXPECT_FALSE(list->ButtonBar->isHidden());

        // Selecting drives the style frame; edits go to the copy only.
        list->ListBox->setCurrentRow(3);
        // The edits that follow go through the style frame, so they would land on another style if
        // the frame had not followed the selection.
        ASSERT_EQ(style->Style(), dlg.SyntStyles1->Styles()->Items(3));
        ChooseColor(style->cbBgColor, clYellow);
        style->chItalic->setCheckState(Qt::Checked);
        EXPECT_EQ(TextForm(given.Styles()), before);
        list->ListBox->setCurrentRow(1);
        list->DeleteItem();
        list->NewItem();
        list->edName->setText(QStringLiteral("Żółte tło"));
        list->CommitName();
        ChooseColor(style->cbBgColor, clYellow);
        checked = true;
        dlg.btnOK->click();
    });
    EXPECT_TRUE(TStylesColEdit::Execute(given.Styles(), true));
    ASSERT_TRUE(checked);

    // The same edits made on a collection of its own.
    TSyntStyles expected;
    // Loading the same file again gives the same starting point, so a difference at the end can
    // come only from the edits.
    LoadShipped(expected);
    TStylesCollection* e = expected.Styles();
    e->Items(3)->SetBgColor(clYellow);
    // Ticking italic in the frame changes two things, the font's style and the ffItalic flag, so
    // both are set here. Leaving one out would make the text forms differ.
    e->Items(3)->Font()->SetStyle(e->Items(3)->Font()->Style() | fsItalic);
    e->Items(3)->SetFormatFlags(e->Items(3)->FormatFlags() | ffItalic);
    // The deletion comes after the edits of item 3, because it moves that style down to index 2.
    // The new style is added last and so stands at the end of the collection, as it does after
    // NewItem.
    e->Delete(1);
    TSyntaxFormat* added = e->Add();
    added->SetDisplayName(QStringLiteral("Żółte tło"));
    added->SetBgColor(clYellow);
    EXPECT_EQ(QString::fromUtf8(TextForm(given.Styles())), QString::fromUtf8(TextForm(e)));
}

TEST(StylesCollection, CancelLeavesTheCollectionByteIdentical)
{
    TSyntStyles given;
    LoadShipped(given);
    const QByteArray before = TextForm(given.Styles());
    WhenShown<TStylesColEdit>([&](TStylesColEdit& dlg) {
        TSyntStyleFrame* style = dlg.SyntStyleFrame1;
        // The enum value serves as the row number, so this relies on the box listing its types in
        // the order of the enum.
        style->cbFormatType->setCurrentIndex(ftCustomFont);
        // A font chosen in the font dialog, then the whole list thrown away.
        WhenShown<QFontDialog>([](QFontDialog& fonts) {
            QFont font(QStringLiteral("DejaVu Serif"), 21);
            font.setBold(true);
            fonts.setCurrentFont(font);
            fonts.accept();
        });
        // The callback for the font dialog has to be in place before this click, since it is what
        // accepts that dialog. The size is read on the next line, once the click has returned.
        style->btnFont->click();
        // Shows that the copy did change, so that the unchanged bytes after Cancel mean something.
        EXPECT_EQ(style->Style()->Font()->Size(), 21);
        dlg.SyntColFrame1->DeleteAllItems();
        dlg.btnCancel->click();
    });
    EXPECT_FALSE(TStylesColEdit::Execute(given.Styles(), true));
    EXPECT_EQ(TextForm(given.Styles()), before);
}

TEST(StylesCollection, DeletingTheOnlyStyleShowsNoneAndSwitchesThePageOffButOkAndCancel)
{
    TStylesCollection given;
    given.Add()->SetDisplayName(QStringLiteral("Jedyny"));
    WhenShown<TStylesColEdit>([&](TStylesColEdit& dlg) {
        TSyntStyleFrame* style = dlg.SyntStyleFrame1;
        ASSERT_NE(style->Style(), nullptr);
        EXPECT_TRUE(style->cbBgColor->isEnabled());
        dlg.SyntColFrame1->DeleteItem();
        EXPECT_EQ(style->Style(), nullptr);
        // Asks for the two states together, so it holds whether the whole frame is switched off or
        // just the colour box.
        EXPECT_FALSE(style->isEnabled() && style->cbBgColor->isEnabled());
        EXPECT_FALSE(style->chMultiLineBorder->isEnabled()) << "the page around the list is off";
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        EXPECT_TRUE(dlg.btnCancel->isEnabled());
        // A new style switches the page on again.
        dlg.SyntColFrame1->NewItem();
        EXPECT_NE(style->Style(), nullptr);
        EXPECT_TRUE(style->chMultiLineBorder->isEnabled());
        // The collection goes from one style to none, to one and back to none. OK therefore hands
        // back an empty collection, which must count as a result and not as a cancel.
        dlg.SyntColFrame1->DeleteAllItems();
        dlg.btnOK->click();
    });
    EXPECT_TRUE(TStylesColEdit::Execute(&given, true));
    EXPECT_EQ(given.Count(), 0);
}

TEST(StylesCollection, WithoutListEditingStylesAreEditedButNeitherAddedNorDeleted)
{
    TSyntStyles given;
    LoadShipped(given);
    const int count = given.Styles()->Count();
    WhenShown<TStylesColEdit>([&](TStylesColEdit& dlg) {
        TSyntColFrame* list = dlg.SyntColFrame1;
        EXPECT_FALSE(list->AllowListEdit());
        EXPECT_TRUE(list->ButtonBar->isHidden());
        EXPECT_TRUE(list->edName->isHidden());
        // isVisible is false also when a parent is hidden, so these two checks hold whether the
        // button itself or something around it was hidden. isHidden, used above, tells of the
        // widget's own state.
        EXPECT_FALSE(list->tbNew->isVisible());
        EXPECT_FALSE(list->tbDelete->isVisible());
        // The last row is chosen so that the edit can be found again by the same index once the
        // dialog has closed.
        list->ListBox->setCurrentRow(count - 1);
        ChooseColor(dlg.SyntStyleFrame1->cbBgColor, clAqua);
        dlg.btnOK->click();
    });
    EXPECT_TRUE(TStylesColEdit::Execute(given.Styles(), false));
    ASSERT_EQ(given.Styles()->Count(), count);
    EXPECT_EQ(given.Styles()->Items(count - 1)->BgColor(), clAqua);
}

TEST(StylesCollection, EmptyAndLargeCollections)
{
    // Nothing to show: the style frame shows no style, and OK still closes.
    TStylesCollection empty;
    WhenShown<TStylesColEdit>([](TStylesColEdit& dlg) {
        EXPECT_EQ(dlg.SyntColFrame1->ListBox->count(), 0);
        EXPECT_EQ(dlg.SyntStyleFrame1->Style(), nullptr);
        EXPECT_FALSE(dlg.SyntStyleFrame1->cbBgColor->isEnabled());
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        dlg.btnOK->click();
    });
    EXPECT_TRUE(TStylesColEdit::Execute(&empty, true));
    EXPECT_EQ(empty.Count(), 0);

    TStylesCollection large;
    // The names run from "Styl 0" to "Styl 1999", so a row's number can be read from its text and
    // a shifted list would show at once.
    for (int i = 0; i < 2000; ++i)
        large.Add()->SetDisplayName(QStringLiteral("Styl %1").arg(i));
    WhenShown<TStylesColEdit>([](TStylesColEdit& dlg) {
        QListWidget* list = dlg.SyntColFrame1->ListBox;
        ASSERT_EQ(list->count(), 2000);
        list->setCurrentRow(1999);
        EXPECT_EQ(dlg.SyntStyleFrame1->Style(), dlg.SyntStyles1->Styles()->Items(1999));
        EXPECT_EQ(list->item(1999)->text(), QStringLiteral("Styl 1999"));
        ChooseColor(dlg.SyntStyleFrame1->cbBgColor, clLime);
        dlg.btnOK->click();
    });
    EXPECT_TRUE(TStylesColEdit::Execute(&large, true));
    ASSERT_EQ(large.Count(), 2000);
    EXPECT_EQ(large.Items(1999)->BgColor(), clLime);
    // The neighbour of the edited style must still have no background, which shows that the edit
    // reached one style and did not spill over.
    EXPECT_EQ(large.Items(1998)->BgColor(), clNone);

    // No collection: nothing to show, nothing confirmed.
    EXPECT_FALSE(TStylesColEdit::Execute(nullptr, true));
}
