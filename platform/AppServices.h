#pragma once
// Services of the main window that lower layers call: messages, questions and running
// command strings. The main window registers its implementation at
// start-up; until then (and in tests without one) a quiet default answers, writing messages
// to the error stream. What a window asks beyond messages and questions belongs to a role
// it takes when it is made (platform/FeedbackRole.h), not to this global.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class QKeyEvent;
class SettingsStore;
class FeedbackRole;

// Button results of MyMessageBox, as the Windows message-box values.
enum MessageResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrAll = 12 };

// Flag words of MyMessageBox / MyShowMessage, as the Windows message-box flags.
enum MessageFlags : int {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

class AppServices {
public:
    virtual ~AppServices() = default;

    // Shows a message and waits until it is closed; an empty title becomes "Uwaga!".
    virtual void MyShowMessage(const QString& body, const QString& title = {}, int icon = 0) = 0;
    virtual void ShowMessageError(const QString& body, const QString& title = {}) = 0;
    // Asks in the program's message box; returns mrYes, mrNo, mrCancel or mrOk.
    virtual int MyMessageBox(const QString& text, const QString& title, int flags, const QString& heading = {},
                             bool html = true, bool showDontAsk = false) = 0;
    // Asks with buttons of the caller's own captions; the index of the one chosen, -1 when the
    // box was closed otherwise (and where no box can be shown).
    virtual int MyChoiceBox(const QString& text, const QString& title, const QStringList& buttons)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
        Q_UNUSED(buttons);
        return -1;
    }
    // The main window's feedback role, for code below the document windows that is made
    // without a host (a view factory, an editor's transform); the quiet role until the main
    // window is registered. Windows take the role when they are made instead.
    virtual FeedbackRole& Feedback();

    virtual void RunCommand(const QString& command) = 0;

    // Prepares a dialog just created; closes `form` on Escape.
    virtual void RegisterCreateWindow(QWidget* form) = 0;
    virtual void DefaultFormKeyDown(QWidget* form, QKeyEvent* event) = 0;

    // The program's settings: null until the main window is registered; while the store
    // has no usable file it answers defaults and writes nothing.
    virtual SettingsStore* Config() { return nullptr; }
    // The lexer library file in use: the library dialog shows it and sets it after
    // opening, saving or restoring a library.
    virtual QString SyntaxManagerFileName() { return {}; }
    virtual void SetSyntaxManagerFileName(const QString& FileName) { Q_UNUSED(FileName); }
    // Fills the main window's tool-variant box with `names`, `selected` chosen (-1: none).
    virtual void ShowVariants(const QStringList& names, int selected) { Q_UNUSED(names); Q_UNUSED(selected); }
};

// The registered services, or the quiet default.
AppServices& App();
// Registers `services` (not owned; null restores the default); returns what was
// registered before (null for the default).
AppServices* RegisterAppServices(AppServices* services);
