#pragma once
// The dialog that manages the word lists of a dictionary: one row per list with its title
// (editable), a box for Active, its file and its number of words; a toolbar adds a list
// from a file, saves the selected one and deletes it.

#include <QDialog>
#include <QPointer>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TecDictionary;
class TecDictionaryWords;

class TDictionariesDlg : public QDialog {
    Q_OBJECT

public:
    explicit TDictionariesDlg(QWidget* Parent = nullptr);

    TecDictionary* Dictionary() const { return FDictionary; }
    // Fills the list with the dictionary's word lists.
    void SetDictionary(TecDictionary* Value);

    QTreeWidget* List = nullptr;
    QAction* actAddDict = nullptr;
    QAction* actSaveDict = nullptr;
    QAction* actDelDict = nullptr;
    QAction* actExit = nullptr;

    // The actions' work, with the file already chosen (the file dialogs ask for it).
    void AddDictionaryFrom(const QString& FileName);
    void SaveSelectedTo(const QString& FileName);
    void DeleteSelected();
    TecDictionaryWords* SelectedList() const;

    static QString FileFilter();

private:
    void Fill();
    void FillRow(QTreeWidgetItem* Item, TecDictionaryWords* List);
    void AppendRow(TecDictionaryWords* List);
    void UpdateActions();
    void ItemChanged(QTreeWidgetItem* Item, int Column);

    QPointer<TecDictionary> FDictionary;
    bool FFilling = false;
};
