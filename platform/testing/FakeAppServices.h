#pragma once
// Records what lower layers ask of the main window and answers from a script, so tests
// can check messages and drive questions without a window.

#include "platform/AppServices.h"
#include "platform/testing/FakeFeedback.h"

#include <QStringList>
#include <deque>

class FakeAppServices : public AppServices {
public:
    struct Message {
        QString kind;  // "show", "error", "box"
        QString body;
        QString title;
        int flags = 0;
        bool html = true;  // a box's text read as mark-up
    };

    std::vector<Message> messages;
    // The feedback role handed out to code made without a host.
    FakeFeedback feedback;
    QStringList commands;
    std::deque<int> answers;  // returned by MyMessageBox in turn; mrCancel when empty
    SettingsStore* config = nullptr;
    QString syntaxManagerFileName;
    QStringList variantNames;  // the variant box as last shown
    int variantSelected = -2;

    FakeAppServices() { RegisterAppServices(this); }
    ~FakeAppServices() override { RegisterAppServices(nullptr); }

    void MyShowMessage(const QString& body, const QString& title, int icon) override
    {
        messages.push_back({QStringLiteral("show"), body, title, icon});
    }
    void ShowMessageError(const QString& body, const QString& title) override
    {
        messages.push_back({QStringLiteral("error"), body, title, MB_ICONERROR});
    }
    int MyMessageBox(const QString& text, const QString& title, int flags, const QString&, bool html, bool) override
    {
        messages.push_back({QStringLiteral("box"), text, title, flags, html});
        if (answers.empty())
            return mrCancel;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // Answers from `answers` too: the index of the button.
    int MyChoiceBox(const QString& text, const QString& title, const QStringList& buttons) override
    {
        messages.push_back({QStringLiteral("choice"), text + QStringLiteral("\n[") + buttons.join(QStringLiteral("|")) + QLatin1Char(']'), title, 0});
        if (answers.empty())
            return -1;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    FeedbackRole& Feedback() override { return feedback; }
    void RunCommand(const QString& command) override { commands << command; }
    void RegisterCreateWindow(QWidget*) override {}
    void DefaultFormKeyDown(QWidget*, QKeyEvent*) override {}
    SettingsStore* Config() override { return config; }
    QString SyntaxManagerFileName() override { return syntaxManagerFileName; }
    void SetSyntaxManagerFileName(const QString& FileName) override { syntaxManagerFileName = FileName; }
    void ShowVariants(const QStringList& names, int selected) override
    {
        variantNames = names;
        variantSelected = selected;
    }
};
