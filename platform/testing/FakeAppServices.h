#pragma once
// Records what lower layers ask of the main window and answers from a script, so tests
// can check messages and drive questions without a window.

#include "platform/AppServices.h"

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

    // What OtworzDokument was asked, every argument.
    struct Document {
        QString fileName;
        bool linkedTab = false;
        QString showName;
        bool isTemplate = false;
        int place = 0;
    };

    std::vector<Message> messages;
    std::vector<Document> documents;
    QStringList statusMessages;
    QStringList openedFiles;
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
    void ShowStatusMessage(const QString& text) override { statusMessages << text; }
    QObject* OtworzPlik(const QString& fileName, qint64, int) override
    {
        openedFiles << fileName;
        return nullptr;
    }
    QObject* OtworzDokument(const QString& fileName, bool linkedTab, const QString& showName, bool isTemplate,
                            int place) override
    {
        openedFiles << fileName;
        documents.push_back({fileName, linkedTab, showName, isTemplate, place});
        return nullptr;
    }
    QObject* ActiveOkno() override { return nullptr; }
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
