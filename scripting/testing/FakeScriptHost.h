#pragma once
// A script host for tests and the command-line runner: one document window over the fake
// main window of the document tests, a settings store in a temporary config.db, private
// user and temporary folders, and Write/WriteLn collected in Output (and passed to Print
// when set). Config, ActiveWindowEditor, ActiveEditor and ActiveHomeEditor are answered
// anew at every use, as the main window does; a test that closes the window or drops the
// store sees what a script then gets.

#include "document/Okno.h"
#include "document/encoding/CharacterSets.h"
#include "document/encoding/EncodingDetection.h"
#include "document/testing/FakeDocumentHost.h"
#include "document/testing/FakeXmlFiles.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppFolders.h"
#include "platform/UserPrompt.h"
#include "platform/testing/FakeAppServices.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptHost.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/pascal/PascalEvaluator.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "storage/LumFMXMLReader.h"
#include "storage/database/LumConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class FakeScriptHost final : public ScriptHost, public FakeXmlFiles {
public:
    FakeScriptHost() : FSaved(Folders())
    {
        AppFolders folders = FSaved;
        folders.dataFolder = FDir.filePath(QStringLiteral("user/"));
        folders.tempFolder = FDir.filePath(QStringLiteral("tmp/"));
        // The registry store lives there too: scripts under test never reach the user's own.
        folders.configFolder = FDir.filePath(QStringLiteral("config/"));
        QDir().mkpath(folders.dataFolder);
        QDir().mkpath(folders.tempFolder);
        SetFolders(folders);
        Config = std::make_shared<TLumConfig>(FDir.filePath(QStringLiteral("config.db")), false);
        App.config = Config.get();
        Host = std::make_unique<FakeDocumentHost>();
        XmlCache = &XmlFiles;
        Host->XmlCache = &XmlFiles;
        Okno = new TfOkno(*Host, &Host->Window, true, TfOkno::TypDokument);
        // Files are read with the coding the main window's detection finds.
        InstallDetectEncoding(*Okno->TextSource->Lines(),
                              [this](TSyntMemoStrings* sender, TStream& stream, TTextCoding& coding) {
                                  DetectEncoding(FCharsets, Host->LockCodePage, sender, stream, coding);
                              });
        FBefore = RegisterScriptHost(this);
        RegisterUserPrompt(&FPrompt);
    }

    ~FakeScriptHost() override
    {
        RegisterUserPrompt(nullptr);
        RegisterScriptHost(FBefore);
        Interp.reset();
        Host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        App.config = nullptr;
        Config.reset();
        SetFolders(FSaved);
    }
    FakeScriptHost(const FakeScriptHost&) = delete;
    FakeScriptHost& operator=(const FakeScriptHost&) = delete;

    QString Folder() const { return FDir.path(); }

    // An interpreter over the program's units asking this host.
    std::unique_ptr<PascalInterpreter> NewInterpreter()
    {
        auto interp = std::make_unique<PascalInterpreter>();
        interp->SetAdapter(&InitProgramScriptAdapter());
        ConnectScriptHost(*interp, *this);
        return interp;
    }

    // Runs "begin <body> end." ("<body>." when it starts with declarations) on Interp and
    // gives what it wrote, or "!<class>: <message>" of the error that ended it.
    QString Run(const QString& body)
    {
        if (!Interp)
            Interp = NewInterpreter();
        Output.clear();
        Interp->SetSource(body.startsWith(u"var ") ? body + u'.'
                                                   : QStringLiteral("begin\n") + body + QStringLiteral("\nend."));
        try {
            Interp->Run();
        } catch (const PascalRunError& e) {
            return Output + QStringLiteral("!%1: %2").arg(e.ClassName(), e.Message());
        }
        return Output;
    }

    // ScriptHost
    void PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done) override
    {
        // Asked at every use of a name: compared in place, no lower-cased copy each time.
        const auto is = [&Identifier](QStringView name) { return Identifier.compare(name, Qt::CaseInsensitive) == 0; };
        const TScriptAdapter& a = InitProgramScriptAdapter();
        Done = true;
        if (is(u"config"))
            Value = a.WrapPlain(Config, QStringLiteral("TLumConfig"), PascalObject::Owner::Program);
        else if (is(u"activewindoweditor"))
            Value = a.WrapObject(Okno.data(), PascalObject::Owner::Program);
        else if (is(u"activeeditor") || is(u"activehomeeditor"))
            Value = a.WrapObject(Okno ? Okno->Edytor : nullptr, PascalObject::Owner::Program);
        else if (is(u"write") || is(u"writeln")) {
            QString line;
            for (const PascalValue& v : Args.Values)
                line += v.ToString();
            if (is(u"writeln"))
                line += u'\n';
            Write(line);
        } else
            Done = false;
    }
    void PASGetUnitSource(const QString& UnitName, QString& Source, bool& Done) override
    {
        Done = UnitSources.contains(UnitName.toLower());
        if (Done)
            Source = UnitSources.value(UnitName.toLower());
    }
    void PASStatement(PascalStatementEvent& Event) override
    {
        ++Statements;
        if (OnStatement)
            OnStatement(Event);
    }
    QString LoadScript(const QString& F, const QString&) override
    {
        QFile f(F);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void Write(const QString& text)
    {
        Output += text;
        if (Print)
            Print(text);
    }

private:
    // Messages a script shows are written like its output, each on a line; questions get
    // the cautious answer.
    class Prompt final : public UserPrompt {
    public:
        explicit Prompt(FakeScriptHost& host) : FHost(host) {}
        int Ask(const QString& message, TMsgDlgType, TMsgDlgButtons buttons) override
        {
            FHost.Write(message + u'\n');
            return CautiousAnswer(buttons);
        }

    private:
        FakeScriptHost& FHost;
    };

    QTemporaryDir FDir;
    TCharsetList FCharsets;
    Prompt FPrompt{*this};
    AppFolders FSaved;
    ScriptHost* FBefore = nullptr;

public:
    FakeAppServices App;
    std::shared_ptr<TLumConfig> Config;
    TXMLBuffers XmlFiles;
    std::unique_ptr<FakeDocumentHost> Host;
    QPointer<TfOkno> Okno;
    QHash<QString, QString> UnitSources;  // lower-cased unit name -> source
    QString Output;
    std::function<void(const QString&)> Print;
    std::function<void(PascalStatementEvent&)> OnStatement;
    qint64 Statements = 0;
    std::unique_ptr<PascalInterpreter> Interp;  // made by the first Run
};
