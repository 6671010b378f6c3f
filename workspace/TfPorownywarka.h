#pragma once
// "Narzędzie do porównywania plików": two texts side by side, aligned line by line, with the
// added, modified and deleted lines coloured and counted. Each side is filled from a file,
// from the active document, from any open document or from the clipboard.
//
// The comparison runs in time slices from the event loop, so the window stays responsive
// with large texts; a load or comparison started meanwhile ends the running one, and a
// result is shown only for the texts it was computed from. A file that cannot be read (a
// missing name, a folder, no permission, not a text) leaves its side as it was and says why
// in the status bar, so the window never shows an old text as if it were the new one.

#include "workspace/TDiff.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;
class TSyntMemoCore;
class TSyntStyles;
class TSyntTextSource;
class TSyntaxFormat;
class TSyntaxMemo;

class TfPorownywarka : public QDialog {
    Q_OBJECT

public:
    explicit TfPorownywarka(QWidget* Owner = nullptr);
    ~TfPorownywarka() override;

    // ---- filling a side ----
    // A file into the left (right) side, then the comparison; a name that cannot be loaded
    // leaves the side as it was and puts the reason into the status bar. An empty name
    // loads nothing and says nothing.
    void Plik1AfterDialog(const QString& Name);
    void Plik2AfterDialog(const QString& Name);
    // A split button or an item of its menu: by the item's tag the active document (0), the
    // clipboard (1) or an open document (100 + page of the first tab set, 200 + page of the
    // second) into the button's side.
    void btnZaladujDoPaneluClick(QObject* Sender);
    // The start: both file fields loaded, then compared. Runs once, from Timer.
    void TimerTimer();

    // ---- comparing ----
    // Ends a running comparison and starts one over both sides' lines, when both have any.
    void btnAnalizaClick();
    // "Analizuj pliki": a name typed into a file field and not loaded yet is loaded first;
    // with a side still empty the status bar says what is missing.
    void btnAnalizaButtonClick();
    // One time slice of the running comparison; the slice timer calls it. The result is shown
    // once the comparison is complete.
    void CompareSlice();
    bool Comparing() const;
    // Work done per step of a slice, and how long a slice goes on stepping; 0 ms makes every
    // slice one step (tests drive the slices one by one).
    qint64 SliceBudget = 1 << 16;
    int SliceMilliseconds = 12;

    // ---- the result ----
    // Both editors filled from the rows of the last result, and the totals in the status bar.
    void DisplayDiffs();
    // Next (btnDalej) or previous (btnWstecz) difference from the left editor's caret line.
    void SzukajZmian(QObject* Sender);
    const TDiff& Diff() const { return *FDiff; }
    const QStringList& Lines1() const { return FLines1; }
    const QStringList& Lines2() const { return FLines2; }
    // The status bar's text.
    QString StatusText() const;

    // The line styles, by index: 0 "Dodano", 1 "Zmodyfikowano", 2 "Usunięto".
    TSyntStyles* SyntStyles = nullptr;

    QLabel* lNaglowek = nullptr;
    QLabel* lPodtytul = nullptr;
    QToolButton* btnZaladujDoPanelu1 = nullptr;
    QToolButton* btnZaladujDoPanelu2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QPushButton* btnWstecz = nullptr;
    QPushButton* btnDalej = nullptr;
    QCheckBox* mnuIgnoreCase = nullptr;
    QCheckBox* mnuIgnoreBlanks = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* panelLeft = nullptr;
    QWidget* panelRight = nullptr;
    QLabel* sLabel1 = nullptr;
    QLabel* sLabel2 = nullptr;
    TSyntaxMemo* CodeEdit1 = nullptr;
    TSyntaxMemo* CodeEdit2 = nullptr;
    QLineEdit* Plik1 = nullptr;
    QLineEdit* Plik2 = nullptr;
    QToolButton* btnPlik1 = nullptr;
    QToolButton* btnPlik2 = nullptr;
    QPushButton* btnAnaliza = nullptr;
    QPushButton* btnZamknij = nullptr;
    QStatusBar* Status = nullptr;
    // The start, 25 ms after the window is made.
    QTimer* Timer = nullptr;
    // The comparison's slices.
    QTimer* TimerAnaliza = nullptr;

    void done(int Result) override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void CreateControls();
    void CreateEditor(TSyntaxMemo*& Edit, TSyntTextSource*& Source, QWidget* Parent, const char* Name);
    QWidget* CreateSide(int Side, QLabel*& Caption, const QString& Text, TSyntaxMemo*& Edit, TSyntTextSource*& Source,
                        QLineEdit*& Field, QToolButton*& Browse);
    void CreateStyles();
    void FillDocumentItems();
    void AddDocumentItem(const QString& Caption, int Tag);
    void BrowseFile(int Side);

    // Reads a file as the documents read theirs; empty with the reason in Error.
    bool ReadFile(const QString& Name, QString& Text, QString& Error) const;
    // Puts Text into a side: its editor, its lines and its caption. Ends the running
    // comparison and drops the result first.
    void SetSide(int Side, const QString& Text, const QString& Caption);
    void LoadFileIntoSide(int Side, const QString& Name);
    // A field left with a name that is not its side's file loads it.
    void LoadTypedName(int Side);
    void ShowStatus(const QString& Text);

    // Ends the running comparison and drops the result.
    void ClearResult();
    void EndWait();

    // The row of the result shown on an editor line, or null.
    const TDiff::TCompareRec* RowAt(int Line) const;
    void LineNumber(TSyntMemoCore* Sender, int Line, QString& Number) const;
    void LineStyle(int Line, TSyntaxFormat*& Style) const;
    void CoupleScroll(TSyntMemoCore* From, TSyntMemoCore* To);

    std::unique_ptr<TDiff> FDiff;
    QStringList FLines1, FLines2;
    // The file each side shows; empty for a document, the clipboard or nothing.
    QString FFile1, FFile2;
    TSyntTextSource* FSource1 = nullptr;
    TSyntTextSource* FSource2 = nullptr;
    // The generation of the comparison the slices work for.
    quint64 FSliceGeneration = 0;
    // The wait cursor is shown for the running comparison.
    bool FWaiting = false;
    bool FCoupling = false;
};
