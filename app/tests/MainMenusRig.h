#pragma once
// The main window shown with the program's lexer library and dialogs, for the tests that use
// its menus and tool bar as a user does: items are found by the captions on the screen, every
// modal window that opens is recorded by its class and closed again (or answered by the
// test), and the print, preview and save windows are recorded by a stand-in.

#include "app/tests/DocumentAreaRig.h"
#include "editing/actions/EditorDialogs.h"
#include "editing/commands/KeyMappingServices.h"
#include "editing/actions/ecActionDialogs.h"
#include "editing/print/ecSyntPrinter.h"
#include "editing/search/ecAutoReplaceDlg.h"
#include "editor/ecEditorServices.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/Action.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Every modal window that opens while it lives: its class (for a dialog made around one
// control, "QDialog/" and the control's class), then closed, unless Answer took it.
class ModalCatcher {
public:
    QStringList shown;
    // Gets each new modal window first; true when it answered the window itself.
    std::function<bool(QWidget*)> Answer;

    ModalCatcher()
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, &FTimer, [this] { Look(); });
        FTimer.start();
    }

    static QString Signature(QWidget* w)
    {
        QString signature = QString::fromLatin1(w->metaObject()->className());
        if (signature == QLatin1String("QDialog"))
            for (QWidget* child : w->findChildren<QWidget*>())
                if (QString::fromLatin1(child->metaObject()->className()).startsWith(u'T'))
                    return signature + u'/' + QString::fromLatin1(child->metaObject()->className());
        return signature;
    }

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == FLast)
            return;
        FLast = modal;
        shown << Signature(modal);
        if (Answer && Answer(modal))
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer FTimer;
    QPointer<QWidget> FLast;
};

// The print, preview and save windows of the editor actions, recorded and cancelled.
class RecordedActionDialogs : public ActionDialogs {
public:
    QStringList shown;
    TOpenOptions saveOptions;

    RecordedActionDialogs() : FPrevious(RegisterActionDialogs(this)) {}
    ~RecordedActionDialogs() override { RegisterActionDialogs(FPrevious); }

    bool ExecutePrintDialog(TPrintDialog&) override
    {
        shown << QStringLiteral("print");
        return false;
    }
    bool ExecuteSaveDialog(TSaveDialog& Dialog) override
    {
        shown << QStringLiteral("save");
        saveOptions = Dialog.Options();
        return false;
    }
    void ExecutePreview(TecCustomPrinter*) override { shown << QStringLiteral("preview"); }

private:
    ActionDialogs* FPrevious;
};

struct MainMenusRig : DocumentAreaRig {
    TCustomizeAutoReplace previousAutoReplace = nullptr;
    QStringList startedPrograms;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        // The windows the program registers at start.
        RegisterEditorDialogWindows();
        previousAutoReplace = RegisterCustomizeAutoReplace(nullptr);
        RegisterAutoReplaceDialog();
        window->SyntaxManager->LoadFromFile(QStringLiteral(TALDRIX_SOURCE_DATA "/LexLib.lxl"));
        window->resize(1100, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        // The tools menu's terminal and calculator are noted, never started: a test walking
        // the menus with Enter would otherwise leave real windows open on the display, and
        // which calculator is installed would decide what the test sees.
        window->StartProgram = [this](const QString& program, const QString&) { startedPrograms << program; };
        window->FindProgram = [](const QString&) { return QString(); };
    }
    void TearDown() override
    {
        RegisterEditorDialogs(nullptr);
        RegisterSyntPreviewForm(nullptr);
        RegisterKeyMappingServices(nullptr);
        TecSyntPrinter::RegisterSetupDialogClass({});
        RegisterCustomizeAutoReplace(previousAutoReplace);
        DocumentAreaRig::TearDown();
    }

    // A PHP file in the temporary folder, opened as the program opens files.
    TfOkno* openPhp(const QString& name = QStringLiteral("sklep.php"))
    {
        return openFile(name, "<?php\nfunction alfa($x) {\n    return $x + 1;\n}\n$beta = alfa(2);\necho $beta;\n");
    }
    // A file of the temporary folder holding `bytes`, opened as the program opens files and
    // made the active document.
    TfOkno* openFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        TfOkno* okno = window->OtworzPlik(path);
        if (okno) {
            window->lastOkno = okno;
            window->ActivateLastWindow();
        }
        settle();
        return okno;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void update() { window->ActionList->UpdateActions(); }
    TAction* action(const char* name) { return window->EditorAction(QString::fromLatin1(name)); }

    // The item at the end of a path of captions as the screen shows them ("Edycja/Kopiuj").
    QAction* item(const QString& path) const
    {
        QList<QAction*> items = window->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& part : path.split(u'/')) {
            found = nullptr;
            for (QAction* a : items)
                if (QString(a->text()).remove(u'&') == part)
                    found = a;
            if (!found)
                return nullptr;
            items = found->menu() ? found->menu()->actions() : QList<QAction*>{};
        }
        return found;
    }
};
