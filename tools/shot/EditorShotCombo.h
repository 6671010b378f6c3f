#pragma once
// The combo box of the single-line edits picture: a row with a combo box, its list dropped
// down, and the popup windows drawn into the picture where the screen shows them (they
// are windows of their own, outside any window's picture).

class QFormLayout;
class QWidget;
class TSyntaxComboBox;

// Adds a row holding a combo box with Polish entries, one of them indented and one of two
// lines.
TSyntaxComboBox* AddComboBoxRow(QFormLayout* Form);
// Once the window is shown: gives the combo box the focus (the list closes when it loses
// it) and drops its list down with the two-line entry selected, so the tool hint shows it.
void OpenComboBoxList(TSyntaxComboBox* Combo);
// A label holding the picture of Window with every open popup window (lists, tool hints)
// painted over it; the label owns Window.
QWidget* PictureWithPopups(QWidget* Window);
