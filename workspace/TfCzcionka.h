#pragma once
// "Czcionka": the installed font families, each drawn in its own face after an empty first
// item. A double click puts the family's name in place of the active document's selection
// (the empty item removes the selection); the window stays until Escape.

#include <QDialog>

class QListWidget;

class TfCzcionka : public QDialog {
    Q_OBJECT

public:
    explicit TfCzcionka(QWidget* Owner = nullptr);

    // Replaces the active document's selection with the current item's text.
    void ListBoxDblClick();

    QListWidget* ListBox = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
