#pragma once
// "Właściwości pliku": the name, size, digest and dates of the active document's file with
// the statistics of its text (workspace/DocumentStatistics.h), computed once when the window
// is made. Without an active document the window stays empty.

#include <QDialog>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TfOkno;

class TfWlasciwosci : public QDialog {
    Q_OBJECT

public:
    // The grids of characters and words show at most this many rows below their header.
    static constexpr int GridRows = 256;

    explicit TfWlasciwosci(QWidget* owner = nullptr);

    // Fills every page from Okno; done by the constructor when there is a document.
    void PobierzDane();
    // The desktop's properties dialog of the document's file.
    void btnWlasciwosciClick();

    QPointer<TfOkno> Okno;

    QTabWidget* PageControl = nullptr;
    QWidget* tsOgolne = nullptr;
    QWidget* tsZnaki = nullptr;
    QWidget* tsWyrazy = nullptr;
    QTableWidget* Lista1 = nullptr;
    QTableWidget* Lista2 = nullptr;
    QTableWidget* Lista3 = nullptr;
    QLineEdit* ePN = nullptr;
    QLineEdit* eN = nullptr;
    QLineEdit* eK = nullptr;
    QPushButton* btnWlasciwosci = nullptr;
    QPushButton* btnZamknij = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
