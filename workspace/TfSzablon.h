#pragma once
// "Nowy z szablonu": a new, unnamed document whose text comes from a file template. The
// templates are INI files in the category folders under data/templates/ext; each names in
// `Global`/`Plik` the document file beside it. The window hands that file to the main
// window as a template, so the new document is not bound to it and a save asks for a name.

#include <QDialog>

class DocumentsRole;
class QLabel;
class QPushButton;
class TemplateBrowser;

class TfSzablon : public QDialog {
    Q_OBJECT

public:
    // Documents: where the new document is made. Root: the template store; empty takes the
    // one in the program's data folder.
    explicit TfSzablon(DocumentsRole& Documents, QWidget* owner = nullptr, const QString& Root = {});

    // Creates the document from the selected template; nothing without one. A template
    // whose file is missing, empty or outside its folder gets a message and the window stays.
    void btnUtworzClick();

    TemplateBrowser* Browser = nullptr;
    QLabel* lNaglowek = nullptr;
    QLabel* lPodtytul = nullptr;
    QPushButton* btnUtworz = nullptr;
    QPushButton* btnZamknij = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DocumentsRole& FDocuments;
};
