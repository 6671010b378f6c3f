#pragma once
// "Plugin": the modal tool window a plug-in describes in an XML definition file. Its
// controls are built from a "form" element, its behaviour is the Pascal script the same
// definition carries, run by an interpreter of the window's own: the event functions
// foncreate, fonshow, fonclose, fonbtnok and fonbtncancel at their moments, and the
// function a control names when it is clicked. The script's globals live from one call to
// the next, so the functions of one window share them.
//
// Names a script uses are asked of the main window first (through the registered script
// host), then of the window's components by name, without case.
//
// A function that never ends is stopped by the run's time limit; Escape or closing the
// window stops it too, and the window closes once the function has returned. A click
// while a function runs is ignored.

#include "scripting/pascal/PascalInterpreter.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class IXMLNode;
class QKeyEvent;
class QShowEvent;
class TFormButton;
class TFormControl;
class TFormHeader;
class TFormNames;
class TFormPanel;
class TXMLBuffers;

// How deep containers may nest in a definition; a deeper branch is left out with a message.
inline constexpr int kFormMaxDepth = 64;
// The time one script function of a window may run.
inline constexpr qint64 kFormFunctionTimeLimitMs = 60000;

class TfRekord : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TfRekord(QWidget* Owner = nullptr);
    ~TfRekord() override;

    // Builds the window from the forms named FormName (without case) in SRCFile, or in
    // XMLFile when SRCFile is empty, and runs foncreate. False when the file does not
    // exist or defines no such form (the second said in a message). Script errors of
    // foncreate are passed on.
    bool CreateForm(const QString& XMLFile, const QString& SRCFile, const QString& FormName);
    // CreateForm without foncreate: builds the window and runs no script.
    bool BuildForm(const QString& XMLFile, const QString& SRCFile, const QString& FormName);
    // Applies one "form" element to the window.
    void CreateForm_XML_Form(const IXMLNode* Node);
    // Builds the component Node describes inside Container, and its children; Height is
    // the height of what was built (unchanged when nothing was).
    void CreateComponent(QWidget* Container, const IXMLNode* Node, int DefaultLeft, int DefaultTop, int& Height,
                         int Depth = 1);
    // Runs the script function Name without arguments and gives its result as text; a
    // missing function is reported only when Report is set. Script errors are passed on.
    QString WykonajKod(const QString& Name, bool Report);
    // Runs every click function listed for Sender.
    void ClickComponent(QObject* Sender);

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // The window's component of that name (designed or built), without case.
    QObject* FindComponentByName(const QString& Name) const;

    // The script's interpreter; tests drive its clock and limits.
    PascalInterpreter& Interpreter() { return PAS; }

    QString fXMLFile;
    QString fSRCFile;
    QString fFormName;
    struct ClickEntry {
        QString function;
        QPointer<QObject> control;
    };
    std::vector<ClickEntry> fClickList;
    QString ScriptBody;

    TFormHeader* Naglowek = nullptr;
    TFormPanel* panelBottom = nullptr;
    TFormButton* btnOK = nullptr;
    TFormButton* btnAnuluj = nullptr;

public Q_SLOTS:
    void done(int Result) override;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void btnOKClick();
    void btnAnulujClick();
    // Runs an event or click function from the window's own events: script errors are
    // reported here, as nothing above an event may see them.
    QString RunFromEvent(const QString& Name, bool Report, bool* Failed = nullptr);
    void PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done);
    TXMLBuffers* XMLBuffers();
    QString NextGeneratedName();
    void AddName(QObject* Component);

    PascalInterpreter PAS;
    int FTag = 0;
    TFormNames* FNames;
    std::unique_ptr<TXMLBuffers> FOwnXML;  // without a script host only
    bool FCloseWhenStopped = false;
    bool FInClose = false;
    int FCloseResult = 0;
    bool FDepthReported = false;
};
