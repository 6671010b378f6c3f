#pragma once
// The welcome wizard: on the first run (and from the Help menu) the few start-up and
// appearance choices that matter most, written to the settings and the registry.

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TfGlowny;

class TfPowitanie : public QDialog {
    Q_OBJECT
public:
    // Main: the window whose settings and panels the choices are for; Owner may be null
    // (the first run, before the window is shown).
    TfPowitanie(QWidget* Owner, TfGlowny& Main);

    QLabel* lb0 = nullptr;
    QCheckBox* mnShowStartForm = nullptr;
    QCheckBox* cbShowToolPanel = nullptr;
    QCheckBox* mnOpcOnlyOneInstance = nullptr;
    QCheckBox* mnOpcOpenNotClosedFiles = nullptr;
    // The skins are not part of this program: their list and boxes stay hidden.
    QCheckBox* cbOpcSkorki = nullptr;
    QListWidget* listSkins = nullptr;
    QCheckBox* cbOpcExtBorders = nullptr;
    QCheckBox* cbOpcDrawNonClientArea = nullptr;
    QCheckBox* cbOpcAnimation = nullptr;
    QRadioButton* R1 = nullptr;
    QRadioButton* R2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnDalej = nullptr;
    QPushButton* btnKonfiguracja = nullptr;

    // The boxes from the settings and the registry; a box whose value is missing keeps its
    // state of the form.
    void FormShow();
    // Writes the choices and closes the wizard.
    void btnOKClick();
    // The settings window in place of the wizard; none of the wizard's choices is written.
    void btnKonfiguracjaClick();

private:
    TfGlowny& FMain;
};
