#pragma once
// The hints panel on the main window's page "Podpowiedzi": for the caret of the current
// document it shows the picture an img or body tag refers to, the colour a tag's colour
// attribute names, or a live preview of the style block the caret stands in; otherwise a
// general page. The document window's refresh timer decides what to show and calls one of
// the Show operations; each answers false when it cannot show its hint, and the page
// shown stays as it was.

#include <QColor>
#include <QString>
#include <QWidget>

class DocumentHost;
class QLabel;
class QObject;
class QTabWidget;
class TfOkno;
class WebView;

class TfPodpowiedzi : public QWidget {
public:
    // Host opens pictures and the colour palette; without one, double-clicks do nothing.
    explicit TfPodpowiedzi(DocumentHost* Host, QWidget* Parent = nullptr);
    ~TfPodpowiedzi() override;

    bool ShowInfo(QObject* O);
    // FileName is a full path.
    bool ShowImage(QObject* O, const QString& FileName);
    // Color is the value of a colour attribute.
    bool ShowColor(QObject* O, const QString& Color);
    // CSS is the text of a style block, DSC its selector. Picture references are taken
    // relative to the document's folder when O is a document window.
    bool ShowCSS(QObject* O, const QString& CSS, const QString& DSC);

    void ImageDblClick();
    void ShapeDblClick();

    // The folder of the document's file and of the open project's home file, ending with
    // "/"; empty for an untitled document and without a project.
    static QString DocumentFolder(const TfOkno& Okno);
    static QString ProjectFolder(const TfOkno& Okno);
    // Where the preview page is written: one file for every document.
    static QString PreviewFile();

    QTabWidget* PC = nullptr;
    QWidget* pgOgolne = nullptr;
    QWidget* pgIMG = nullptr;
    QWidget* pgCOLOR = nullptr;
    QWidget* pgCSS = nullptr;
    QLabel* sLabel1 = nullptr;
    QLabel* imgLabel1 = nullptr;
    QLabel* Image = nullptr;
    QLabel* imgLabel2 = nullptr;
    QLabel* colorLabel1 = nullptr;
    QWidget* Shape = nullptr;
    // Made by the first style block; null before, and when the program has no web view
    // (style blocks cannot be previewed then).
    WebView* IECSS = nullptr;
    // 0 until the preview file was first loaded into IECSS, then 1: later previews reload.
    int IECSSTag = 0;

    QString lastImage;
    QString lastColor;
    QString lastCSS;
    // The colour the swatch is filled with.
    QColor ShapeColor;

private:
    bool MakeBrowser();

    DocumentHost* FHost;
};
