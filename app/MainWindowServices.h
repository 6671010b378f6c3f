#pragma once
// The services lower layers reach the main window through, registered for as long as this
// object lives. Messages, questions and dialog preparation go to the main window once it
// is set (plain message boxes before); documents open in that window. The window's settings
// store is handed out as the settings of App().Config() and, to storage and the layers
// above it, as the store itself (MainConfig()).

#include "platform/AppServices.h"
#include "platform/MessageForms.h"
#include "storage/database/MainConfig.h"

#include <QPointer>

class TfGlowny;

class MainWindowServices final : public AppServices {
public:
    MainWindowServices();
    ~MainWindowServices() override;
    MainWindowServices(const MainWindowServices&) = delete;
    MainWindowServices& operator=(const MainWindowServices&) = delete;

    // The window whose settings store, lexer library name and document the services answer.
    void SetWindow(TfGlowny* Window);

    void MyShowMessage(const QString& body, const QString& title = {}, int icon = 0) override;
    void ShowMessageError(const QString& body, const QString& title = {}) override;
    int MyMessageBox(const QString& text, const QString& title, int flags, const QString& heading = {},
                     bool html = true, bool showDontAsk = false) override;
    int MyChoiceBox(const QString& text, const QString& title, const QStringList& buttons) override;
    FeedbackRole& Feedback() override;
    void RunCommand(const QString& command) override;
    void RegisterCreateWindow(QWidget* form) override;
    void DefaultFormKeyDown(QWidget* form, QKeyEvent* event) override;
    SettingsStore* Config() override;
    QString SyntaxManagerFileName() override;
    void SetSyntaxManagerFileName(const QString& FileName) override;
    void ShowVariants(const QStringList& names, int selected) override;

private:
    QPointer<TfGlowny> FWindow;
    AppServices* FPrevious = nullptr;
    MainConfigSource FPreviousConfig;
    MessageForms FPreviousForms;
};
