#pragma once
// "Paleta kolorów": a stay-on-top tool window for choosing a colour from the palette files'
// swatches, two pickers, the screen, or typed numbers, and inserting it into the active
// document as an HTML code (a colour command in LaTeX documents) or copying it.
//
// The window frees itself when closed. Global() is the one window the main window and the
// hints panel show and raise; it is set when a window is made and cleared when it closes.

#include "platform/Color.h"
#include "workspace/ColorPalettes.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class THexaColorPicker;
class TPaletteSwatches;
class TSaturationBar;

class TfPaletaKolorow : public QDialog {
    Q_OBJECT

public:
    explicit TfPaletaKolorow(QWidget* Owner = nullptr);
    ~TfPaletaKolorow() override;

    // The open palette window, or null.
    static TfPaletaKolorow* Global();
    // Shows and raises the open window, or makes one for Owner and shows it; never waits.
    static TfPaletaKolorow* ShowShared(QWidget* Owner);
    // Frees any open window and shows a new one for Owner, waiting until it is closed; Exec
    // shows it (the window's own exec when not given).
    static void ShowModal(QWidget* Owner, const std::function<int(QDialog&)>& Exec = {});

    // Selects and highlights the colour the text names (a "#rrggbb" code, a colour name).
    void WybierzKolor(const QString& S);
    // Makes the colours current (a negative value keeps the present one) and updates every
    // control.
    void UstawKolory(qint32 Wybrany, qint32 Podswietlony);
    // Shows the palette chosen in the list.
    void listaPaletChange();
    // Inserts the selected colour into the active document; the window stays.
    void WybranoKolorClick();
    void mnKopiujDoSchowkaClick();
    void PodgladImgDblClick();
    // Escape and the title bar close the window the same way: settings written, freed.
    void reject() override;

    TColor Wybrany() const { return fWybrany; }
    TColor Podswietlony() const { return fPodswietlony; }
    const QString& KolorS() const { return globalKolorS; }

    QTabWidget* pc = nullptr;
    QWidget* ts1 = nullptr;
    QWidget* ts2 = nullptr;
    QWidget* ts3 = nullptr;
    QWidget* TabSheet1 = nullptr;
    TPaletteSwatches* Shapes = nullptr;
    QColorDialog* SLHColorPicker = nullptr;
    THexaColorPicker* HexaColorPicker = nullptr;
    TSaturationBar* SColorPicker = nullptr;
    QPushButton* mbDeskPickerButton1 = nullptr;
    QCheckBox* cbMinimalizuj = nullptr;
    QWidget* Image1 = nullptr;
    QSpinBox* seR = nullptr;
    QSpinBox* seG = nullptr;
    QSpinBox* seB = nullptr;
    QLineEdit* mbH = nullptr;
    QComboBox* listaPalet = nullptr;
    QWidget* PodgladImg = nullptr;
    QPushButton* ArButton2 = nullptr;

    // The palettes listed: slots 0..IlP are filled.
    std::array<TPaletteSlot, PaletteSlotCount> Palety{};
    int IlP = -1;

    // The screen picker: pressing hides the program's other windows when "Minimalizuj
    // program" is ticked, releasing brings them back and selects the colour at Global.
    void DeskPickerPressed();
    void DeskPickerReleased(QPoint Global);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void Select(TColor Color) { UstawKolory(Color.Value(), -1); }
    void SelectAndHighlight(TColor Color) { UstawKolory(Color.Value(), Color.Value()); }
    void Highlight(TColor Color) { UstawKolory(-1, Color.Value()); }
    void seRChange();
    void mbHChange();
    void pcChange();
    void GrowToSwatches();

    TColor fWybrany = clBlack;
    TColor fPodswietlony = clBlack;
    bool Blokuj = false;
    QString globalKolorS = QStringLiteral("#000000");
    QList<QPointer<QWidget>> FMinimised;  // the windows the screen picker hid
};
