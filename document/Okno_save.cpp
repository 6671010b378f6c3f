// Saving a document: the text to its file, the names and recent files after a save, the
// save dialog, temporary copies, and the side data kept in the document's side folder.

#include "document/DocumentHost.h"
#include "document/FileMessages.h"
#include "document/FtpUpload.h"
#include "document/Okno.h"
#include "document/OknoNotice.h"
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
#include "platform/FileStamp.h"
#include "platform/IniFile.h"
#include "platform/MessageForms.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextDocumentFragment>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSettings = QStringLiteral("Ustawienia");
const QString kUntitledPrefix = QStringLiteral("Bez nazwy");

bool programSetting(const BoolSetting& key) { return ReadSetting(App().Config(), key); }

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
    return SaveDocument(lFileName, FAutoSaving);
}

bool TfOkno::AskToSave(const QString& Question, const QString& SkipReason, const QString& Title)
{
    if (FQuietSave) {
        FQuietReport = SkipReason;
        return false;
    }
    return App().MyMessageBox(Question, Title, MB_YESNO | MB_ICONWARNING) == mrYes;
}

void TfOkno::SaveError(const QString& Message)
{
    if (FQuietSave) {
        // The status bar shows plain text: the message's mark-up would stand there as written.
        FQuietReport = QTextDocumentFragment::fromHtml(QString(Message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")))
                           .toPlainText();
        return;
    }
    ShowMarkupError(Message);
}

bool TfOkno::SaveDocument(const QString& lFileName, bool Quiet)
{
    // The upload reads the local copy: it is not written over before the server answered.
    if (FUploading) {
        FHost.ShowStatusMessage(QStringLiteral("Trwa zapisywanie dokumentu na serwerze FTP..."));
        return false;
    }
    const QString name = lFileName.isEmpty() ? fFileName : lFileName;
    if (isUntitled(name))
        return !Quiet && SaveAsFile(false);

    FQuietSave = Quiet;
    FQuietReport.clear();
    struct QuietEnd {
        TfOkno& w;
        ~QuietEnd()
        {
            // Shown once the save's own status message is gone.
            if (w.FQuietSave && !w.FQuietReport.isEmpty())
                w.FHost.ShowStatusMessage(QStringLiteral("Nie zapisano automatycznie dokumentu ") +
                                          QFileInfo(w.fFileName).fileName() + QStringLiteral(": ") + w.FQuietReport);
            w.FQuietSave = false;
        }
    } quietEnd{*this};
    const StatusMessage status(FHost, QStringLiteral("Zapisywanie dokumentu..."));
    TimerAutoSaveTag = 0;

    // Writing over the file the text came from: what is on disk now must be what the
    // document last saw there, and its bytes must survive being read as text.
    const bool ownFile = name == fFileName || SameFile(name, fFileName);
    const QString shown = EscapeMarkup(QFileInfo(name).fileName());
    bool keepDiskCopy = ownFile && !FDiskCopyKept;
    if (ownFile && FDiskStamp.Exists) {
        const FileStamp now = FileStamp::Of(name);
        if (now.Exists && now != FDiskStamp) {
            if (!AskToSave(QStringLiteral("Plik <b>") + shown +
                               QStringLiteral("</b> został zmieniony przez inny program. Zapisać mimo to?"),
                           QStringLiteral("plik został zmieniony przez inny program.")))
                return false;
            // The other program's version would be gone with no way back.
            keepDiskCopy = true;
        }
    }
    if (ownFile && TextSource->Lines()->LossyLoad() &&
        !AskToSave(QStringLiteral("Plik <b>") + shown +
                       QStringLiteral("</b> zawiera bajty niepoprawne w swoim kodowaniu. Zapis nie odtworzy ich: "
                                      "w ich miejscu znajdą się znaki zastępcze. Zapisać mimo to?"),
                   QStringLiteral("plik zawiera bajty niepoprawne w swoim kodowaniu.")))
        return false;

    // The file as it is, read once every question is answered; it joins the backup copies
    // once the new text is in its place, so a save that fails adds no copy.
    std::optional<QByteArray> onDisk;
    const auto beforeWrite = [&] {
        if (!keepDiskCopy || trybBigFile || !programSetting(ProgramSettings::FileSaveBackup) || !FileStamp::Of(name).Exists)
            return;
        try {
            TFileStream source(name, TFileStream::fmOpenRead);
            onDisk = source.ReadToEnd();
        } catch (const Exception& e) {
            qWarning("No backup of %s before saving: %s", qPrintable(name), qPrintable(e.Message()));
        }
    };
    if (!WriteText(name, beforeWrite))
        return false;
    FDiskStamp = FileStamp::Of(name);
    FDiskCopyKept = true;
    // The file now holds what the editor shows: nothing of it is lost on the next save.
    TextSource->Lines()->SetLossyLoad(false);
    ShowNotice(*this);

    // The analysis starts over on the whole text once it was saved.
    if (TClientSyntAnalyzer* analysis = TextSource->SyntObj())
        analysis->Clear();
    RecordFileState(name);
    FHost.MRU1Add(fShowName.isEmpty() ? name : fShowName);
    SetFileName(name, fShowName);

    // The text is on disk whatever happens to the side data: a side file that cannot be
    // written is told apart and does not turn the save into a failure.
    // The first failure is told once: a store that cannot take the old file's copy fails
    // the new text's copy as well.
    QString sideError;
    try {
        if (onDisk)
            RecordDiskCopy(name, *onDisk);
    } catch (const Exception& e) {
        sideError = SideDataFailureMessage(fBackupPath, e, true);
    }
    try {
        SaveAddons(name, true);
    } catch (const Exception& e) {
        if (sideError.isEmpty())
            sideError = SideDataFailureMessage(fBackupPath, e, true);
    }
    if (!sideError.isEmpty())
        SaveError(sideError);
    OdswiezBackupy();

    if (!fShowName.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive))
        return true;
    // A remote document is saved only once the server has it: until its answer the document
    // stays modified, so neither a close nor the program's exit takes the local copy for the
    // user's file.
    TextSource->Lines()->SetModified(true);
    auto* uploader = dynamic_cast<FtpUpload*>(FHost.fFTP());
    if (!uploader) {
        SaveError(QStringLiteral("Utracono dostęp do klienta FTP!"));
        SaveError(QStringLiteral("Nie udało się nawiązać połączenia z serwerem FTP. Dokument nie został zapisany!"));
        return false;
    }
    FUploading = true;
    const bool hadFocus = Edytor->hasFocus();
    Edytor->setEnabled(false);
    // Disabling the editor sends the keyboard elsewhere; unless the user has put it
    // somewhere else by the answer, typing goes on in the document.
    const QPointer<QWidget> focusMeanwhile = QApplication::focusWidget();
    FHost.ShowStatusMessage(QStringLiteral("Zapisywanie dokumentu na serwerze FTP..."));
    // Another upload may have changed the server's file since it was read: the user decides
    // whether this save replaces it.
    const QPointer<QObject> host = FHost.fFTP();
    const auto keysBack = [this, hadFocus, focusMeanwhile] {
        if (hadFocus && Edytor->isEnabled() && QApplication::focusWidget() == focusMeanwhile.data())
            Edytor->setFocus(Qt::OtherFocusReason);
    };
    uploader->MayReplace(fShowName, this, [this, host, uploader, keysBack](bool replace) {
        if (replace && host) {
            uploader->PutFile(fShowName, fFileName, this, [this, keysBack](bool ok) {
                UploadAnswered(ok);
                keysBack();
            });
            return;
        }
        if (!host) {
            UploadAnswered(false);
            keysBack();
            return;
        }
        // The user kept the server's file and knows why the document stays unsaved: the
        // upload's end without its failure message.
        FUploading = false;
        Edytor->setEnabled(true);
        FHost.ShowStatusMessage(QString());
        Q_EMIT UploadEnded(false, std::exchange(FCloseAfterUpload, false));
        keysBack();
    });
    // Not saved yet: the answer decides.
    return false;
}

void TfOkno::UploadAnswered(bool ok)
{
    FUploading = false;
    Edytor->setEnabled(true);
    FHost.ShowStatusMessage(QString());
    const bool close = std::exchange(FCloseAfterUpload, false);
    if (!ok) {
        SaveError(QStringLiteral("Nie udało się nawiązać połączenia z serwerem FTP. Dokument nie został zapisany!"));
        Q_EMIT UploadEnded(false, close);
        return;
    }
    // The editor took no input meanwhile: what the server has is what the document shows.
    TextSource->Lines()->SetModified(false);
    if (close)
        QTimer::singleShot(0, this, [this] { this->close(); });
    Q_EMIT UploadEnded(true, close);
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
        const QStringList filters = dialog->nameFilters();
        // A document whose lexer has no entry of its own (plain text, say) opens on the last
        // entry, every file: the position after the lexers is the projects' entry, which
        // would hide every file but projects.
        const int lexerIndex = library->GetFilterIndex(TextSource->SyntaxAnalyzer());
        const int index = lexerIndex <= lexerEntries ? lexerIndex + 2 : int(filters.size());
        if (index >= 1 && index <= filters.size())
            dialog->selectNameFilter(filters.at(index - 1));
    }
    const QFileInfo current(fFileName);
    if (!fFileName.isEmpty() && current.isFile()) {
        dialog->setDirectory(current.absolutePath());
        dialog->setDefaultSuffix(current.suffix());
    } else if (const QString project = ProjectFolder();
               !project.isEmpty() && (!FHost.OpenDialog() || FHost.OpenDialog()->directory() == QDir::current())) {
        // The open dialog was never sent anywhere: a new file of a project goes beside it.
        dialog->setDirectory(project);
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
    // Only the very same name is nothing to rename: on this system "a.txt" and "A.txt" are
    // two names.
    if (chosen == fFileName)
        return false;
    const QString oldName = fFileName;
    const QString oldShown = fShowName;
    // The file itself moves to the new name first, keeping its permissions and its other
    // links; a name that is already a link to it (or the same file under another letter
    // case) takes it over. The new name is then saved as the document's own file.
    const QByteArray from = QFile::encodeName(oldName);
    const QByteArray to = QFile::encodeName(chosen);
    const bool moved = QFileInfo(oldName).isFile() && (!QFileInfo::exists(chosen) || SameFile(chosen, oldName)) &&
                       ::rename(from.constData(), to.constData()) == 0;
    if (moved)
        fFileName = chosen;
    fShowName = chosen;
    const bool saved = SaveFile(chosen);
    if (!saved) {
        // The document and its file go back to the old name; nothing else was touched.
        if (moved && ::rename(to.constData(), from.constData()) == 0)
            fFileName = oldName;
        fShowName = oldShown;
        return false;
    }
    // Nothing is removed that holds the text: the old name goes only once the new file is
    // complete and is another file than the one behind the old name.
    if (QFileInfo::exists(oldName) && !SameFile(oldName, chosen))
        QFile::remove(oldName);
    return true;
}

bool TfOkno::SavePhysicsFile(const QString& lFileName)
{
    return WriteText(lFileName, {});
}

bool TfOkno::WriteText(const QString& lFileName, const std::function<void()>& BeforeWrite)
{
    const QFileInfo info(lFileName);
    const QByteArray encodedName = QFile::encodeName(lFileName);
    // The mode the file goes back to after a save the user let past its protection: its own
    // bits, not the permissions the running user has (an administrator may write anything).
    std::optional<mode_t> protectedMode;
    if (info.exists() && info.isFile() && !userMayWrite(info)) {
        if (!AskToSave(
                QStringLiteral("Próbujesz nadpisać plik z atrybutem Tylko do odczytu. Na pewno chcesz kontynuować?"),
                QStringLiteral("plik jest tylko do odczytu."), QStringLiteral("Uwaga")))
            return false;
        struct stat st {};
        if (::stat(encodedName.constData(), &st) != 0 || ::chmod(encodedName.constData(), (st.st_mode & 07777) | S_IWUSR) != 0 ||
            !userMayWrite(QFileInfo(lFileName))) {
            SaveError(QStringLiteral("Nie udało się zmienić atrybutu. Nie można zapisać tego pliku."));
            return false;
        }
        protectedMode = st.st_mode & 07777;
    }
    struct Reprotect {
        const QByteArray& name;
        const std::optional<mode_t>& mode;
        // Once for this save: the file stays as protected as the user made it.
        ~Reprotect()
        {
            if (mode)
                ::chmod(name.constData(), *mode);
        }
    } reprotect{encodedName, protectedMode};
    // The new text goes to a temporary file beside the target: a folder the user may not
    // write to cannot take the file at all.
    const QString folder = info.absolutePath();
    const QFileInfo folderInfo(folder);
    const bool existed = info.isFile();
    if (folderInfo.isDir() && !userMayWrite(folderInfo)) {
        SaveError(SaveFailureMessage(lFileName, EACCES, existed));
        return false;
    }
    TSyntMemoStrings& lines = *TextSource->Lines();
    // A file that is no text goes back with every byte of it that was not edited.
    const bool keepBlanks = FBinaryFile;
    // Once per save, whichever of the two writes below runs.
    bool beforeDone = false;
    const auto before = [&] {
        if (BeforeWrite && !beforeDone)
            BeforeWrite();
        beforeDone = true;
    };
    try {
        try {
            before();
            Edytor->Core()->SaveToFile(lFileName, keepBlanks);
        } catch (const ELostCharsError& lost) {
            // Nothing was written yet: the user chooses between UTF-8 and no save at all.
            const QString question =
                QStringLiteral("Dokument zawiera znaki, których nie da się zapisać w wybranym kodowaniu (%1). "
                               "Zapisać go w UTF-8?")
                    .arg(lost.LostChars());
            if (!AskToSave(question, QStringLiteral("wybrane kodowanie nie pomieści wszystkich znaków dokumentu.")))
                return false;
            const TTextCoding coding = lines.TextCoding;
            lines.TextCoding = tcUTF8;
            try {
                Edytor->Core()->SaveToFile(lFileName, keepBlanks);
            } catch (...) {
                lines.TextCoding = coding;
                throw;
            }
            FHost.AktualizujPasekStatusu(this, true);
        }
    } catch (const Exception& e) {
        // About what the text takes on disk: less room than that left means the disk is full.
        SaveError(SaveFailureMessage(lFileName, qint64(lines.TextLength()) * 2, existed, e));
        return false;
    }
    return true;
}

QString TfOkno::SaveAsTemp(const QString& defE)
{
    const QFileInfo info(fFileName);
    const QString extension = info.suffix().isEmpty() ? defE : u'.' + info.suffix();
    // A name of its own for every copy: a copy still shown in a browser or a compiler's
    // window must not change under it when the next one is made.
    QTemporaryFile reserved(Folders().tempFolder + QStringLiteral("temp-XXXXXX") + extension);
    reserved.setAutoRemove(false);
    QString path = reserved.open() ? reserved.fileName() : Folders().tempFolder + QStringLiteral("temp") + extension;
    reserved.close();
    WriteTextCopy(path);
    return path;
}

bool TfOkno::WriteTextCopy(const QString& Path)
{
    // Written from the store without going through the editor's save: the document keeps its
    // name, its modified mark and its undo list, so unsaved edits are still asked about.
    const TSyntMemoStrings& lines = *TextSource->Lines();
    try {
        try {
            TFileStream stream(Path, TFileStream::fmCreate);
            lines.SaveToStream(stream);
            stream.Commit();
        } catch (const ELostCharsError&) {
            // A copy must hold the whole text: what the document's coding cannot hold goes
            // into a marked UTF-8 copy, which reads back as such.
            TFileStream stream(Path, TFileStream::fmCreate);
            lines.SaveToStream(stream, QStringConverter::Utf8);
            stream.Commit();
        }
    } catch (const Exception& e) {
        ShowMarkupError(SaveFailureMessage(Path, qint64(lines.TextLength()) * 2, QFileInfo::exists(Path), e));
        return false;
    }
    return true;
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
    // The highlights are formatting of this session, not of the document: the side folder's
    // formatting file must not keep them.
    FMultiSelection->ClearMemSearchSel();
    FMultiSelection->ClearMultiSelectSel();
    const QString name = lFileName.isEmpty() ? fFileName : lFileName;
    if (isUntitled(name) || fBackupPath.isEmpty() || fBackupPath == QStringLiteral("@"))
        return;
    MakePrivateFolder(fBackupPath);
    if (!QFileInfo(fBackupPath).isDir())
        return;
    if (programSetting(ProgramSettings::FileSaveAdd)) {
        SaveFormattingFile();
        SaveStateFile();
    }
    SavePageTexts();
    WriteSideSettings();
    if (AllData && !trybBigFile && programSetting(ProgramSettings::FileSaveBackup))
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
