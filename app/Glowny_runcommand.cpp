// Command strings of the menus, toolbars and keys carried out: opening an address, inserting
// a snippet into the active document, the colour palette, a plug-in's window, the XML check
// of a document, and a plug-in's script functions and snippets.
//
// A command string comes from a menu file or a plug-in, and a menu click is no place for
// an error to leave: whatever fails is shown to the user and goes no further.

#include "app/Glowny.h"
#include "app/menus/CommandString.h"

#include "document/Okno.h"
#include "document/run/LumMicrosoftAnaliseXML.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecStrUtils_text.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/ExceptionReport.h"
#include "scripting/pascal/PascalInterpreter.h"
#include "storage/LumFMUtilsOpen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kXmlTitle = QStringLiteral("Analiza XML");
const QString kXmlFine = QStringLiteral("Analiza XML przebiegła poprawnie.");

}  // namespace

void TfGlowny::RunCommand(const QString& Code)
{
    try {
        RunCommandString(Code);
    } catch (const std::exception& e) {
        ShowMessageError(ExceptionMessage(e));
    } catch (...) {
        ShowMessageError(QStringLiteral("Nieznany błąd polecenia."));
    }
}

void TfGlowny::RunCommandString(const QString& Code)
{
    const CommandString parsed = ParseCommandString(Code);
    if (parsed.command.isEmpty())
        return;
    auto* okno = qobject_cast<TfOkno*>(ActiveOkno());
    TCustomSyntaxMemo* edytor = ActiveEdytor();
    const CommandAction action = ClassifyCommand(parsed.command);
    switch (action.kind) {
    case CommandKind::Nothing:
        return;
    case CommandKind::Open:
        OpenCommandTarget(action.argument);
        return;
    case CommandKind::Function:
        RunFromXML(parsed.definitionFile, parsed.scriptFile, action.argument);
        return;
    case CommandKind::Component:
        RunComponent(action.argument);
        return;
    case CommandKind::Insert:
        if (okno && edytor)
            InsertCommandText(*okno, action.argument);
        return;
    case CommandKind::ShowColors:
        if (acPaletaKolorow)
            acPaletaKolorow->Execute();
        return;
    case CommandKind::ShowForm:
        ShowFormXML(parsed.definitionFile, parsed.scriptFile, action.argument);
        return;
    case CommandKind::AnaliseXml:
        if (okno) {
            AnaliseXmlCommand(*okno, action.argument);
            return;
        }
        break;
    case CommandKind::Script:
        break;
    }
    RunFromXML(parsed.definitionFile, parsed.scriptFile, parsed.command);
}

void TfGlowny::OpenCommandTarget(const QString& Target)
{
    // Only addresses and files that open in a viewer: a command string never starts a program.
    const QUrl url = OpenableUrl(Target.trimmed());
    if (!url.isValid()) {
        qWarning("command target refused: %s", qUtf8Printable(Target));
        return;
    }
    OpenAddress(url);
}

void TfGlowny::RunComponent(const QString& Name)
{
    QObject* found = Name.isEmpty() ? nullptr : ActionList->findChild<TAction*>(Name);
    if (!found && !Name.isEmpty())
        found = findChild<QObject*>(Name);
    if (!found) {
        ShowMessageError(QStringLiteral("Nie odnaleziono wywoływanej funkcji."));
        return;
    }
    if (auto* action = qobject_cast<TAction*>(found)) {
        action->Execute();
        return;
    }
    if (auto* item = qobject_cast<QAction*>(found)) {
        if (item->isEnabled() && !item->isSeparator())
            item->trigger();
        return;
    }
    ShowMessageError(QStringLiteral("Nie rozpoznano wywoływanej funkcji."));
}

void TfGlowny::InsertCommandText(TfOkno& Okno, const QString& Text)
{
    if (Text.isEmpty())
        return;
    QString text = Text;
    if (IsIncludeText(text)) {
        const QString file = ResolveIncludeFile(Folders().programFolder, text.mid(QStringLiteral("@include@").size()));
        if (file.isEmpty())
            return;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return;
        text = DecodeIncludeText(f.readAll());
    }
    // Menu files and included snippets are written with CR LF; the document keeps its own.
    const QString lineBreak = Okno.NewLine();
    Okno.ApplyMultiSelectSel(WithLineBreaks(ReplaceInsertMarkers(text, lineBreak), lineBreak));
}

void TfGlowny::AnaliseXmlCommand(TfOkno& Okno, const QString& Flag)
{
    const QString error = TLumMicrosoftAnaliseXML::AnaliseXML(Okno.Edytor->Text());
    if (Flag == QLatin1String("true")) {
        if (error.isEmpty()) {
            MyShowMessage(kXmlFine, kXmlTitle, MB_ICONINFORMATION);
            return;
        }
        // The error quotes the document's line: it is shown as the text it is, never read
        // as mark-up of the message.
        QString body = QStringLiteral("Problem z dokumentem XML. <br>") + EscapeMarkup(error);
        body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        MyShowMessage(body, kXmlTitle, MB_ICONERROR);
        return;
    }
    if (error.isEmpty()) {
        ShowStatusMessage(kXmlFine);
        return;
    }
    ShowStatusMessage(error);
    if (SystemBeep)
        SystemBeep();
    else
        QApplication::beep();
}

void TfGlowny::RunFromXML(const QString& XMLFileName, const QString& SRCFileName, const QString& Code)
{
    QString file;
    for (const QString& candidate : ScriptCandidates(XMLFileName, SRCFileName, Folders().programFolder))
        if (QFileInfo(candidate).isFile()) {
            file = candidate;
            break;
        }
    if (file.isEmpty() || !PAS)
        return;
    SelfPasFile = file;
    const QStringList pieces = SplitCommand(Code);
    const QString script = LoadScript(file, QString()).trimmed();
    if (script.isEmpty()) {
        RunSnippet(Code);
        return;
    }
    // Calling several functions of one plug-in compiles its script once.
    if (PAS->Source().trimmed() != script || !PAS->IsCompiled()) {
        PAS->SetSource(script);
        PAS->Compile();
    }
    if (!pieces.isEmpty() && PAS->FunctionExists(QString(), pieces.first())) {
        std::vector<PascalValue> arguments;
        for (qsizetype i = 1; i < pieces.size(); ++i)
            arguments.push_back(PascalValue::String(pieces[i]));
        PAS->CallFunction(pieces.first(), arguments);
        return;
    }
    try {
        RunSnippet(Code);
    } catch (const std::exception& e) {
        ShowMessageError(QStringLiteral("Nie odnaleziono funkcji:") + WrapSnippet(Code) + QStringLiteral(", Msg: ") +
                         ExceptionMessage(e));
    }
}

void TfGlowny::RunSnippet(const QString& Code)
{
    PAS->SetSource(WrapSnippet(Code));
    PAS->Compile();
    PAS->Run();
}

void TfGlowny::ShowFormXML(const QString& XMLFileName, const QString& SRCFileName, const QString& FormName)
{
    // The plug-in windows register how they are made; until then a form shows nothing.
    if (FFormXmlOpener)
        FFormXmlOpener(this, XMLFileName, SRCFileName, FormName);
}

void TfGlowny::RegisterFormXmlOpener(FormXmlOpener Opener) { FFormXmlOpener = std::move(Opener); }
