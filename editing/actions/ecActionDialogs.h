#pragma once
// The system dialogs the editor actions open (choosing what to print, choosing the file to
// export to) as components that keep their settings between showings, and the print
// preview. Every showing goes through the registered ActionDialogs: the real windows by
// default, a scripted stand-in in tests, so no test ever waits on a modal window.

#include "platform/Component.h"

#include <QFlags>
#include <QString>

class QFileDialog;
class QPrintDialog;
class QWidget;
class TecCustomPrinter;

namespace ecActionDialogTypes {
Q_NAMESPACE

enum TPrintDialogOption {
    poPrintToFile = 0x1,
    poPageNums = 0x2,  // the page range can be chosen
    poSelection = 0x4,
    poWarning = 0x8,  // tells the user when there is no printer at all
    poHelp = 0x10,
    poDisablePrintToFile = 0x20,
};
Q_DECLARE_FLAGS(TPrintDialogOptions, TPrintDialogOption)
Q_FLAG_NS(TPrintDialogOptions)

// Of these only ofOverwritePrompt changes what the file window does: it never offers a
// read-only box, is always sizable and never changes the working folder.
enum TOpenOption {
    ofReadOnly = 0x1,
    ofOverwritePrompt = 0x2,
    ofHideReadOnly = 0x4,
    ofNoChangeDir = 0x8,
    ofPathMustExist = 0x10,
    ofFileMustExist = 0x20,
    ofEnableSizing = 0x40,
    ofDontAddToRecent = 0x80,
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_FLAG_NS(TOpenOptions)

enum TOpenOptionEx { ofExNoPlacesBar = 0x1 };
Q_DECLARE_FLAGS(TOpenOptionsEx, TOpenOptionEx)
Q_FLAG_NS(TOpenOptionsEx)

}  // namespace ecActionDialogTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(ecActionDialogTypes::TPrintDialogOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecActionDialogTypes::TOpenOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecActionDialogTypes::TOpenOptionsEx)

using ecActionDialogTypes::TOpenOption;
using ecActionDialogTypes::TOpenOptionEx;
using ecActionDialogTypes::TOpenOptions;
using ecActionDialogTypes::TOpenOptionsEx;
using ecActionDialogTypes::TPrintDialogOption;
using ecActionDialogTypes::TPrintDialogOptions;
using enum ecActionDialogTypes::TPrintDialogOption;
using enum ecActionDialogTypes::TOpenOption;
using enum ecActionDialogTypes::TOpenOptionEx;

// Which pages to print, from which range, how many copies; over the process's printer.
class TPrintDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int MinPage READ MinPage WRITE SetMinPage)
    Q_PROPERTY(int MaxPage READ MaxPage WRITE SetMaxPage)
    Q_PROPERTY(int FromPage READ FromPage WRITE SetFromPage)
    Q_PROPERTY(int ToPage READ ToPage WRITE SetToPage)
    Q_PROPERTY(int Copies READ Copies WRITE SetCopies)
    Q_CLASSINFO("default:Copies", "1")
    Q_PROPERTY(ecActionDialogTypes::TPrintDialogOptions Options READ Options WRITE SetOptions)

public:
    Q_INVOKABLE explicit TPrintDialog(QObject* Owner = nullptr);

    int MinPage() const { return FMinPage; }
    void SetMinPage(int Value) { FMinPage = Value; }
    int MaxPage() const { return FMaxPage; }
    void SetMaxPage(int Value) { FMaxPage = Value; }
    int FromPage() const { return FFromPage; }
    void SetFromPage(int Value) { FFromPage = Value; }
    int ToPage() const { return FToPage; }
    void SetToPage(int Value) { FToPage = Value; }
    int Copies() const { return FCopies; }
    void SetCopies(int Value) { FCopies = Value; }
    TPrintDialogOptions Options() const { return FOptions; }
    void SetOptions(TPrintDialogOptions Value) { FOptions = Value; }

    // True when the user confirmed; FromPage, ToPage and Copies then hold his choice.
    bool Execute();

private:
    int FMinPage = 0;
    int FMaxPage = 0;
    int FFromPage = 0;
    int FToPage = 0;
    int FCopies = 1;
    TPrintDialogOptions FOptions;
};

// The name of a file to write.
class TSaveDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(ecActionDialogTypes::TOpenOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("default:Options", "[ofHideReadOnly, ofEnableSizing]")
    Q_PROPERTY(ecActionDialogTypes::TOpenOptionsEx OptionsEx READ OptionsEx WRITE SetOptionsEx)

public:
    Q_INVOKABLE explicit TSaveDialog(QObject* Owner = nullptr);

    // Added to a name typed without an extension (a leading "." is not doubled).
    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& Value) { FDefaultExt = Value; }
    // The proposal on showing, the chosen file after a confirmed one.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value) { FFileName = Value; }
    // "caption|masks|caption|masks", masks separated by ";".
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& Value) { FFilter = Value; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& Value) { FInitialDir = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    TOpenOptionsEx OptionsEx() const { return FOptionsEx; }
    void SetOptionsEx(TOpenOptionsEx Value) { FOptionsEx = Value; }

    // True when the user chose a file (then in FileName).
    bool Execute();

private:
    QString FDefaultExt;
    QString FFileName;
    QString FFilter;
    QString FInitialDir;
    QString FTitle;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
    TOpenOptionsEx FOptionsEx;
};

// What shows the dialogs above. The defaults are the program's windows.
class ActionDialogs {
public:
    virtual ~ActionDialogs() = default;
    // Shows the print window over the process's printer; true when confirmed, with the
    // choice written back into Dialog.
    virtual bool ExecutePrintDialog(TPrintDialog& Dialog);
    virtual bool ExecuteSaveDialog(TSaveDialog& Dialog);
    // Paginates Printer and shows its pages in the preview window.
    virtual void ExecutePreview(TecCustomPrinter* Printer);
};

ActionDialogs& ActionDlgs();
// Registers `Dialogs` (not owned; null restores the windows); returns the previous ones.
ActionDialogs* RegisterActionDialogs(ActionDialogs* Dialogs);

// The windows the default ActionDialogs show, set up from a dialog's settings (the print
// window also sets the process's printer to its page range and copies); not yet shown.
QPrintDialog* CreatePrintWindow(const TPrintDialog& Dialog, QWidget* Parent);
QFileDialog* CreateSaveWindow(const TSaveDialog& Dialog, QWidget* Parent);
