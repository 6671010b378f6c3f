// Saving a document: the text to its file, the names and recent files after a save, the
// save dialog, temporary copies, and the side data kept in the document's side folder.

#include "document/DocumentHost.h"
#include "document/FtpUpload.h"
#include "document/Okno.h"
#include "document/SideFolder.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecEmbObj.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/DialogFilter.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>

#include <unistd.h>

namespace {

const QString kSettings = QStringLiteral("Ustawienia");
const QString kUntitledPrefix = QStringLiteral("Bez nazwy");

bool programSetting(const char* name, bool defaultValue)
{
    SettingsStore* config = App().Config();
    return config ? config->GetValueBool(QStringLiteral("Program"), QString::fromLatin1(name), defaultValue)
                  : defaultValue;
}

bool isUntitled(const QString& name) { return name.isEmpty() || name.left(9) == kUntitledPrefix; }

// Whether the user may write the file or folder. For what the user owns the owner's write
// bit decides, whoever runs the program: a file the user made read-only stays protected
// even for an administrator's process.
bool userMayWrite(const QFileInfo& info)
{
    if (info.ownerId() == ::geteuid())
        return info.permissions().testFlag(QFile::WriteOwner);
    return info.isWritable();
}

// Clears the status message on every way out of a save.
class StatusMessage {
public:
    StatusMessage(DocumentHost& host, const QString& text) : FHost(host) { FHost.ShowStatusMessage(text); }
    ~StatusMessage() { FHost.ShowStatusMessage(QString()); }

private:
    DocumentHost& FHost;
};

}  // namespace

bool TfOkno::SaveFile(const QString& lFileName)
{
    const QString name = lFileName.isEmpty() ? fFileName : lFileName;
    if (isUntitled(name))
        return SaveAsFile(false);

    const StatusMessage status(FHost, QStringLiteral("Zapisywanie dokumentu..."));
    TimerAutoSaveTag = 0;
    if (!SavePhysicsFile(name))
        return false;

    // The analysis starts over on the whole text once it was saved.
    if (TClientSyntAnalyzer* analysis = TextSource->SyntObj())
        analysis->Clear();
    DataModyfikacji = QFileInfo(name).lastModified();
    FHost.MRU1Add(fShowName.isEmpty() ? name : fShowName);
    SetFileName(name, fShowName);

    // The text is on disk whatever happens to the side data: a side file that cannot be
    // written is told apart and does not turn the save into a failure.
    try {
        SaveAddons(name, true);
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Dokument został zapisany, ale nie udało się zapisać jego danych "
                                              "dodatkowych (ustawień lub kopii bezpieczeństwa).\r\n") +
                               EscapeMarkup(e.Message()));
    }
    OdswiezBackupy();

    if (!fShowName.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        return true;
    // A remote document is saved only once the server has it: a closing window must not take
    // the local copy for the user's file.
    auto* uploader = dynamic_cast<FtpUpload*>(FHost.fFTP());
    int connection = -1;
    if (!uploader)
        App().ShowMessageError(QStringLiteral("Utracono dostęp do klienta FTP!"));
    else
        connection = uploader->FindOrOpenURL(fShowName, -1);
    if (connection < 0 || !uploader->PutFile(connection, fShowName, fFileName)) {
        App().ShowMessageError(
            QStringLiteral("Nie udało się nawiązać połączenia z serwerem FTP. Dokument nie został zapisany!"));
        TextSource->Lines()->SetModified(true);
        return false;
    }
    return true;
}

bool TfOkno::SaveAsFile(bool Rename)
{
    QFileDialog* dialog = FHost.SaveDialog();
    if (!dialog)
        return false;
    TSyntaxManager* library = FHost.SyntaxManager();
    // Offered lexers (those with extensions) sit after the two general entries of the filter.
    int lexerEntries = 0;
    if (library) {
        if (dialog->nameFilters().size() <= 1)
            dialog->setNameFilters(DialogNameFilters(FHost.GenFilter()));
        lexerEntries = library->GetFilterIndex(nullptr) - 1;
        const int index = library->GetFilterIndex(TextSource->SyntaxAnalyzer()) + 2;
        const QStringList filters = dialog->nameFilters();
        if (index >= 1 && index <= filters.size())
            dialog->selectNameFilter(filters.at(index - 1));
    }
    const QFileInfo current(fFileName);
    if (!fFileName.isEmpty() && current.isFile()) {
        dialog->setDirectory(current.absolutePath());
        dialog->setDefaultSuffix(current.suffix());
    } else if (QFileDialog* open = FHost.OpenDialog(); open && !open->directory().path().isEmpty()) {
        dialog->setDirectory(open->directory());
    }
    dialog->selectFile(fFileName);
    const QString chosenName = RunSaveDialog ? RunSaveDialog(*dialog)
                               : dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0)
                                                                     : QString();
    fWarianty->SetModified(true);
    if (chosenName.isEmpty())
        return false;
    QString chosen = chosenName;

    KonsolaFolder = QFileInfo(chosen).absolutePath();
    FHost.KonsolaUstawFolder(KonsolaFolder);

    // A name typed without extension under a lexer's own filter entry takes the document's
    // lexer's first extension; a page the PHP interpreter runs is named for it.
    const int entry = int(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1 - 2;
    TSyntAnalyzer* lexer = TextSource->SyntaxAnalyzer();
    if (entry >= 1 && entry <= lexerEntries && QFileInfo(chosen).suffix().isEmpty() && lexer) {
        QString extension = lexer->Extentions().trimmed();
        extension = extension.left(extension.indexOf(u' ') < 0 ? extension.size() : extension.indexOf(u' '));
        if (extension == QStringLiteral("htm") && Edytor->Text().contains(QStringLiteral("<?php")))
            extension = QStringLiteral("php");
        if (!extension.isEmpty())
            chosen += u'.' + extension;
    }

    if (!Rename) {
        fShowName = chosen;
        return SaveFile(chosen);
    }
    if (chosen.compare(fFileName, Qt::CaseInsensitive) == 0)
        return false;
    const QString oldName = fFileName;
    fShowName = chosen;
    const bool saved = SaveFile(chosen);
    if (saved && QFileInfo::exists(chosen) && QFileInfo::exists(oldName))
        QFile::remove(oldName);
    return saved;
}

bool TfOkno::SavePhysicsFile(const QString& lFileName)
{
    const QFileInfo info(lFileName);
    if (info.exists() && info.isFile() && !userMayWrite(info)) {
        if (App().MyMessageBox(
                QStringLiteral("Próbujesz nadpisać plik z atrybutem Tylko do odczytu. Na pewno chcesz kontynuować?"),
                QStringLiteral("Uwaga"), MB_YESNO | MB_ICONWARNING) != mrYes)
            return false;
        if (!QFile::setPermissions(lFileName, info.permissions() | QFile::WriteOwner) ||
            !userMayWrite(QFileInfo(lFileName))) {
            App().ShowMessageError(QStringLiteral("Nie udało się zmienić atrybutu. Nie można zapisać tego pliku."));
            return false;
        }
    }
    // The new text goes to a temporary file beside the target: a folder the user may not
    // write to cannot take the file at all.
    const QString folder = info.absolutePath();
    const QFileInfo folderInfo(folder);
    if (folderInfo.isDir() && !userMayWrite(folderInfo)) {
        App().ShowMessageError(QStringLiteral("Nie można zapisać pliku w folderze ") + EscapeMarkup(folder));
        return false;
    }
    TSyntMemoStrings& lines = *TextSource->Lines();
    try {
        try {
            Edytor->Core()->SaveToFile(lFileName);
        } catch (const ELostCharsError& lost) {
            // Nothing was written yet: the user chooses between UTF-8 and no save at all.
            const QString question =
                QStringLiteral("Dokument zawiera znaki, których nie da się zapisać w wybranym kodowaniu (%1). "
                               "Zapisać go w UTF-8?")
                    .arg(lost.LostChars());
            if (App().MyMessageBox(question, QStringLiteral("Uwaga!"), MB_YESNO | MB_ICONWARNING) != mrYes)
                return false;
            const TTextCoding coding = lines.TextCoding;
            lines.TextCoding = tcUTF8;
            try {
                Edytor->Core()->SaveToFile(lFileName);
            } catch (...) {
                lines.TextCoding = coding;
                throw;
            }
            FHost.AktualizujPasekStatusu(this, true);
        }
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Nie udało się zapisać pliku.\r\n") + EscapeMarkup(e.Message()));
        return false;
    }
    return true;
}

QString TfOkno::SaveAsTemp(const QString& defE)
{
    const QFileInfo info(fFileName);
    const QString extension = info.suffix().isEmpty() ? defE : u'.' + info.suffix();
    const QString path = Folders().tempFolder + QStringLiteral("temp") + extension;
    // Written from the store without going through the editor's save: the document keeps its
    // name, its modified mark and its undo list, so unsaved edits are still asked about.
    const TSyntMemoStrings& lines = *TextSource->Lines();
    try {
        try {
            TFileStream stream(path, TFileStream::fmCreate);
            lines.SaveToStream(stream);
            stream.Commit();
        } catch (const ELostCharsError&) {
            // A copy must hold the whole text: what the document's coding cannot hold goes
            // into a marked UTF-8 copy, which reads back as such.
            TFileStream stream(path, TFileStream::fmCreate);
            lines.SaveToStream(stream, QStringConverter::Utf8);
            stream.Commit();
        }
    } catch (const Exception& e) {
        App().ShowMessageError(QStringLiteral("Nie udało się zapisać pliku.\r\n") + EscapeMarkup(e.Message()));
    }
    return path;
}

void TfOkno::ClearNameFile()
{
    const QString caption = QStringLiteral("Bez nazwy ") + QString::number(UntitledCounter());
    if (QTabWidget* tabs = FHost.MDITabSet(); tabs && fPage) {
        const int index = tabs->indexOf(fPage);
        if (index >= 0)
            tabs->setTabText(index, caption);
    }
    fFileName.clear();
    fShowName.clear();
    SetFileName(caption);
    // The copy must not carry the formatting of the file it came from. The window names its
    // own editor: the focus may be anywhere while a copy is made.
    FHost.FormattingClearAll(Edytor);
}

void TfOkno::SaveAddons(const QString& lFileName, bool AllData)
{
    const QString name = lFileName.isEmpty() ? fFileName : lFileName;
    if (isUntitled(name) || fBackupPath.isEmpty() || fBackupPath == QStringLiteral("@"))
        return;
    MakePrivateFolder(fBackupPath);
    if (!QFileInfo(fBackupPath).isDir())
        return;
    if (programSetting("FileSaveAdd", true))
        SaveFormattingFile();
    // The editor state and the script and notes pages are written here once the window has
    // them.
    WriteSideSettings();
    if (AllData && !trybBigFile && programSetting("FileSaveBackup", true))
        RecordBackup(name);
}

void TfOkno::SaveFormattingFile()
{
    // The ranges belong to this text: a file left from formatting since removed would
    // come back over text it no longer fits.
    const QString file = fBackupPath + QStringLiteral("format.ecfrm");
    auto* formatted = qobject_cast<TecEmbeddedObjects*>(TextSource);
    if (formatted && formatted->HasFormatting())
        formatted->SaveFormatting(file);
    else if (QFileInfo::exists(file) && !QFile::remove(file))
        throw Exception(QStringLiteral("Nie można usunąć pliku ") + file);
}

void TfOkno::WriteSideSettings()
{
    // Keys of other versions and of the pages not shown in this run stay in the file.
    TMemIniFile ini(fBackupPath + QStringLiteral("config.ini"));
    const TSyntMemoStrings& lines = *TextSource->Lines();
    ini.WriteInteger(kSettings, QStringLiteral("CodePage"), lines.TextCoding == tcAnsi ? lines.CodePage : -1);
    ini.WriteInteger(kSettings, QStringLiteral("RighPanel"), panelPC->width());
    ini.WriteInteger(kSettings, QStringLiteral("Compiler"), fWarianty ? fWarianty->Wariant() : -1);
    TSyntMemoCore* core = Edytor->Core();
    const struct {
        const char* key;
        QAction* item;
        bool value;
    } overrides[] = {
        {"WordWrap", mnZawijanieLinii, core->WordWrap()},
        {"DisableFolding", mnMechanizmFoldow, core->DisableFolding()},
        {"NonPrintedVisible", mnWyswietlanieZnakowSpecjalnych, core->NonPrinted()->Visible()},
        {"LineNumbersVisible", mnNumerowanieLinii, core->LineNumbers()->Visible()},
        {"CurrentLineEnabled", mnPodswietlanieLinii, core->DefaultStyles()->CurrentLine()->Enabled()},
        {"soKeepCaretInText", mnLuznyKursor, !core->Options().testFlag(soKeepCaretInText)},
    };
    for (const auto& o : overrides)
        if (o.item && o.item->data().toInt() == 1)
            ini.WriteBool(kSettings, QString::fromLatin1(o.key), o.value);
    if (panelPCTag == 1) {
        const bool shown = !panelPC->isHidden();
        ini.WriteInteger(kSettings, QStringLiteral("RightPanels"), shown ? PC->currentIndex() : -2);
        if (shown)
            ini.WriteInteger(kSettings, QStringLiteral("RightPanelsWidth"), panelPC->width());
    }
    ini.UpdateFile();
}
