#pragma once
// The settings group " Skojarzenie plików z Taldrix ": the extensions the program can open
// by default, the ones associated now selected, and the four buttons that select all,
// select none, show the current associations again and write the selection. Extensions of
// one file type (".htm" and ".html", ".php" and ".php3") are one choice and go together.

#include "workspace/DesktopIntegration.h"

#include <QGroupBox>

class QItemSelection;
class QLabel;
class QListWidget;
class QPushButton;

class AssociationsPage : public QGroupBox {
    Q_OBJECT
public:
    // ProgramPath: the program the associations start. The current associations are shown
    // at once, as when the settings window opens.
    explicit AssociationsPage(const QString& ProgramPath, QWidget* Parent = nullptr);

    // The four buttons' shared handler, by the sender's "Tag": 0 selects every entry, 1
    // none, 2 the ones associated now, 3 associates the selected and removes the others.
    // Any other sender does nothing.
    void ExtClick(QObject* Sender);

    // The extensions selected, without "*.", in list order.
    QStringList SelectedExtensions() const;

    QLabel* lblWybierz = nullptr;
    QListWidget* listExt = nullptr;
    QPushButton* btnZaznacz = nullptr;
    QPushButton* btnOdznacz = nullptr;
    QPushButton* btnPokaz = nullptr;
    QPushButton* btnSkojarz = nullptr;

private:
    void MirrorPartners(const QItemSelection& Selected, bool Select);

    DesktopIntegration FDesktop;
    bool FMirroring = false;
};
