/*
 * Builds a form of single-line edits, each row showing a different kind or state, and returns a
 * picture of it with a popup open. The last row is an empty placeholder whose rectangle, known
 * once the layout has run, tells the combo box where to go. The form is shown, focused and
 * analysed before it is handed to WithOpenComboBox, which takes ownership of it, so the caller
 * gets the picture's label and not the form.
 */
#include "tools/shot/EditorShotEdits.h"
#include "tools/shot/EditorShotCombo.h"

#include "editor/ecEditsRes.h"
#include "editor/ecEdits.h"
#include "engine/ecSyntAnal.h"
#include "tools/shot/ShotAnalysis.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

namespace {

void WaitForAnalysis(TCustomSyntaxMemo* Edit)
{
    // The repaint is requested after the wait, so that it draws the finished analysis.
    AwaitAnalysis(Edit->Core());
    Edit->viewport()->update();
}

}  // namespace

QWidget* EditsShot()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Pola jednowierszowe"));
    auto* form = new QFormLayout(window);

    auto* regex = new TSyntaxEdit(window);
    regex->SetSyntaxAnalyzer(GetSyntaxEditsRes()->Lex_RegExpressions());
    regex->SetText(QStringLiteral(R"(^(\d{4})-(\d{2})\s+[a-ząćęłńóśźż_]\w*\.txt$)"));
    form->addRow(QStringLiteral("Wyrażenie regularne:"), regex);

    auto* file = new TCustomBtnSyntaxEdit(window);
    TButtonProps* ellipsis = file->Buttons()->Add();
    ellipsis->SetGlyphKind(bgEllipsis);
    ellipsis->SetHint(QStringLiteral("Wybierz plik"));
    file->SetText(QStringLiteral("/home/użytkownik/Dokumenty/zażółć gęślą jaźń.txt"));
    form->addRow(QStringLiteral("Plik:"), file);

    auto* hex = new TSpinSyntaxEdit(window);
    hex->SetValueType(vtHex);
    // This also makes the edit the one the radix picture opens, as the search there skips spin
    // edits without a selector.
    hex->SetShowTypeSelector(true);
    hex->SetValue(0xC0FFEE);
    form->addRow(QStringLiteral("Wartość szesnastkowa:"), hex);

    auto* date = new TSpinSyntaxEdit(window);
    date->SetValueType(vtDate);
    // The text goes in before the limit is taken from Value() below, so the maximum is this very
    // date.
    date->SetText(QStringLiteral("2024-02-29"));
    date->SetFlat(true);
    // At its maximum: the up arrow is disabled.
    date->SetMaxValue(date->Value());
    date->SetUseMaxValue(true);
    form->addRow(QStringLiteral("Data (płaskie strzałki):"), date);

    // Button states: checked box, radio, a pressed captioned button, and buttons drawn
    // without the desktop style (one of them disabled).
    auto* states = new TCustomBtnSyntaxEdit(window);
    TButtonPropsCollection* buttons = states->Buttons();
    TButtonProps* check = buttons->Add();
    check->SetGlyphKind(bgCheckBox);
    check->SetChecked(true);
    buttons->Add()->SetGlyphKind(bgRadioButton);
    TButtonProps* search = buttons->Add();
    search->SetCaption(QStringLiteral("Szukaj"));
    search->SetWidth(56);
    TButtonProps* plain = buttons->Add();
    plain->SetGlyphKind(bgEllipsis);
    plain->SetThemeUsing(tuDoNotUse);
    TButtonProps* disabled = buttons->Add();
    disabled->SetGlyphKind(bgScrollDown);
    disabled->SetThemeUsing(tuDoNotUse);
    disabled->SetEnabled(false);
    states->SetText(QStringLiteral("stany przycisków"));
    form->addRow(QStringLiteral("Stany przycisków:"), states);

    // The row the combo box takes, and room below it for its list.
    auto* comboPlace = new QWidget(window);
    // An empty widget has no height of its own to offer, so the row borrows that of a real edit.
    comboPlace->setFixedHeight(hex->sizeHint().height());
    form->addRow(QStringLiteral("Lista rozwijana:"), comboPlace);
    form->addItem(new QSpacerItem(0, 140, QSizePolicy::Minimum, QSizePolicy::Fixed));

    // The height comes from the layout's hint, so this has to follow the last row added.
    window->resize(520, window->sizeHint().height());
    window->show();
    regex->setFocus();
    regex->Core()->ResetSelection();
    WaitForAnalysis(regex);
    // The text was set while the field was still narrow: show it from its start.
    states->Core()->SetCaretPos(TCaretPos{0, 0});
    // Buttons count from 0 in the order they were added: the check box is 0, the radio button 1,
    // so 2 is "Szukaj".
    states->StartTrack(2, 0, 0);
    // The placeholder is a direct child of the window, so its geometry is already in the
    // coordinates the combo box needs.
    return WithOpenComboBox(window, comboPlace->geometry());
}
