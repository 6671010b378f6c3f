// Opening a document: loading its file, its names and side folder, the settings kept in
// that folder, its lexer and language keys, and the codings the next save writes.

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/OknoNotice.h"
#include "document/SideFolder.h"
#include "document/encoding/BinaryText.h"
#include "document/encoding/CodePageList.h"
#include "document/run/WariantyConfigFile.h"
#include "editor/ecEmbObj.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "engine/ecSyntaxNames.h"
#include "platform/AppServices.h"
#include "platform/BackgroundWork.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/MessageForms.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Stream.h"
#include "storage/FtpUrl.h"
#include "storage/LumFMXMLReader.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString kSettings = QStringLiteral("Ustawienia");

// From this size on a file is read on another thread (TfOkno::LoadText): a few megabytes
// read and decode in well under the time a paint may wait.
constexpr qint64 kBackgroundReadBytes = qint64(4) << 20;

bool toolPanelSetting() { return ReadSetting(App().Config(), ProgramSettings::ShowToolPanel); }

// The tab set a document's tab sits on (a tab page's parent is the tab set's page stack).
QTabWidget* tabSetOf(const QWidget* sheet)
{
    const QWidget* stack = sheet ? sheet->parentWidget() : nullptr;
    return qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
}

bool isFtp(const QString& name, Qt::CaseSensitivity cs)
{
    return name.startsWith(QStringLiteral("ftp://"), cs);
}

}  // namespace

void TfOkno::LoadText(const QString& FileName)
{
    const std::unique_ptr<TStream> stream =
        OpenStream ? OpenStream(FileName) : std::make_unique<TFileStream>(FileName, TFileStream::fmOpenRead);
    TSyntMemoCore* core = Edytor->Core();
    if (stream->Remaining() < kBackgroundReadBytes) {
        core->LoadFromStream(*stream);
        return;
    }
    // Reading and decoding tens of megabytes takes longer than a paint may wait: a store of
    // its own reads them on another thread, with this one's codings and coding check, and
    // the text moves over once it is whole. Until then this document keeps what it had.
    const TSyntMemoStrings& lines = *TextSource->Lines();
    TSyntMemoStrings loaded;
    loaded.TextCoding = lines.TextCoding;
    loaded.TextFormat = lines.TextFormat;
    loaded.SkipSignature = lines.SkipSignature;
    loaded.CharSet = lines.CharSet;
    loaded.CodePage = lines.CodePage;
    loaded.OnCheckTextCoding = lines.OnCheckTextCoding;
    std::atomic<bool> cancel{false};
    TCancellableStream read(*stream, cancel);
    RunInBackground([&] { loaded.LoadFromStream(read); }, cancel);
    core->TakeLoadedText(loaded);
}

void TfOkno::OpenFile(const QString& lFileName, const QString& ShowName, bool Template)
{
    const QFileInfo info(lFileName);
    if (!info.exists())
        return;
    // A folder cannot be read, and reading a pipe or a device waits for a writer that may
    // never come: only a regular file is loaded.
    if (!info.isFile())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\": not a regular file").arg(lFileName));
    const bool big = info.size() > kBigFileSize;
    // Taken before the read: a write by another program while it reads makes the file newer
    // than the stamp, and a later save asks rather than writing over that change.
    const FileStamp stamp = FileStamp::Of(lFileName);
    // The read comes first: when it fails, the document keeps its text, names, lexer, side
    // folder and big-file mode, and the caller hears of it.
    LoadText(lFileName);
    trybBigFile = big;
    // A template's file is not the document's: its saves go to a new name.
    FDiskStamp = Template ? FileStamp() : stamp;
    FDiskCopyKept = Template;
    CheckLoadedText(lFileName);
    // The search highlights and the extra selections belonged to the text that was replaced.
    FMultiSelection->ForgetRanges();
    RecordFileState(lFileName);
    if (trybBigFile) {
        // Analysing a text of this size would hold the program up: the document is plain text.
        TextSource->SetSyntaxAnalyzer(nullptr);
        fSyntax.clear();
        fOrgSyntax.clear();
        LoadVariants();
        FHost.AktualizujPasekStatusu(this, true);
    }
    SetSyntax(QStringLiteral("@") + lFileName);
    if (Template)
        return;
    KonsolaFolder = info.absolutePath();
    FHost.KonsolaUstawFolder(KonsolaFolder);
    SetFileName(lFileName, ShowName);

    if (fBackupPath != QStringLiteral("@")) {
        // The formatting ranges kept here; a file that cannot be read leaves the text
        // unformatted. Then the editor state (style.ecstl).
        const QString formatFile = fBackupPath + QStringLiteral("format.ecfrm");
        if (auto* formatted = qobject_cast<TecEmbeddedObjects*>(TextSource); formatted && QFileInfo::exists(formatFile)) {
            try {
                formatted->LoadFormatting(formatFile);
            } catch (const Exception&) {
            }
        }
        LoadStateFile();
        if (QFileInfo::exists(fBackupPath + QStringLiteral("config.ini"))) {
            ReadSideSettings();
        } else if (toolPanelSetting()) {
            SetSettings(0, -1);
        }
    } else if (toolPanelSetting()) {
        SetSettings(0, -1);
    }
    OdswiezBackupy();
    ShowVariants();
}

void TfOkno::CheckLoadedText(const QString& FileName)
{
    const TSyntMemoStrings& lines = *TextSource->Lines();
    FLoadedCoding = lines.TextCoding == tcUTF8         ? QStringLiteral("UTF-8")
                    : lines.TextCoding == tcUnicode     ? QStringLiteral("UTF-16 LE")
                    : lines.TextCoding == tcSwapUnicode ? QStringLiteral("UTF-16 BE")
                    : lines.CodePage > 0                ? QStringLiteral("CP%1").arg(lines.CodePage)
                                                        : QStringLiteral("ANSI");
    const bool wasBinary = FBinaryFile;
    FBinaryFile = TextLooksBinary(lines.Text());
    if (FBinaryFile) {
        // Protected against a stray key rather than refused: looking into such a file is
        // what the user opened it for.
        Edytor->SetReadOnly(true);
    } else if (wasBinary) {
        Edytor->SetReadOnly(false);
    }
    ShowNotice(*this);
    const QString notice = Notice();
    if (notice.isEmpty())
        return;
    qWarning("%s: %s", qPrintable(FileName), qPrintable(notice));
    FHost.ShowStatusMessage(notice);
}

void ShowNotice(TfOkno& Okno)
{
    auto* strip = Okno.findChild<QLabel*>(QStringLiteral("lNotice"));
    if (!strip)
        return;
    const QString notice = Okno.Notice();
    strip->setText(notice);
    strip->setVisible(!notice.isEmpty());
}

QString TfOkno::Notice() const
{
    QStringList notices;
    // Until a save writes the file anew from the text.
    if (TextSource->Lines()->LossyLoad())
        notices << QStringLiteral("Plik zawiera bajty niepoprawne w kodowaniu %1: zapisanie go zmieni te bajty.")
                       .arg(FLoadedCoding);
    if (FBinaryFile)
        notices << QStringLiteral("Plik nie jest plikiem tekstowym (zawiera bajty zerowe lub sterujące): "
                                  "otwarto go tylko do odczytu.");
    return notices.join(u' ');
}

void TfOkno::ReadSideSettings()
{
    std::unique_ptr<TMemIniFile> ini;
    try {
        ini = std::make_unique<TMemIniFile>(fBackupPath + QStringLiteral("config.ini"));
    } catch (const Exception&) {
        // A settings file that cannot be read is skipped: the document opens with the
        // program's settings.
        if (toolPanelSetting())
            SetSettings(0, -1);
        return;
    }
    const int width = ini->ReadInteger(kSettings, QStringLiteral("RighPanel"), 0);
    if (width > 0)
        panelPC->resize(width, panelPC->height());
    // An index the variants no longer have (the file was edited since) leaves the first one chosen.
    fWarianty->SetWariant(ini->ReadInteger(kSettings, QStringLiteral("Compiler"), -1));
    // The home file's choice is the project's too: its compile uses the project's variants.
    if (IsProjectHome())
        FHost.ProjektWariant()->SetWariant(ini->ReadInteger(kSettings, QStringLiteral("Compiler"), -1));

    TSyntMemoCore* core = Edytor->Core();
    const struct {
        const char* key;
        QAction* item;
        bool current;
        bool inverted;
    } overrides[] = {
        {"WordWrap", mnZawijanieLinii, core->WordWrap(), false},
        {"DisableFolding", mnMechanizmFoldow, core->DisableFolding(), true},
        {"NonPrintedVisible", mnWyswietlanieZnakowSpecjalnych, core->NonPrinted()->Visible(), false},
        {"LineNumbersVisible", mnNumerowanieLinii, core->LineNumbers()->Visible(), false},
        {"CurrentLineEnabled", mnPodswietlanieLinii, core->DefaultStyles()->CurrentLine()->Enabled(), false},
        {"soKeepCaretInText", mnLuznyKursor, true, false},
    };
    for (const auto& o : overrides) {
        const QString key = QString::fromLatin1(o.key);
        if (!ini->ValueExists(kSettings, key))
            continue;
        const bool value = ini->ReadBool(kSettings, key, o.current);
        o.item->setData(1);
        o.item->setChecked(o.inverted ? !value : value);
    }

    int page = ini->ReadInteger(kSettings, QStringLiteral("RightPanels"), -1);
    FSidePanelStored = page != -1;
    if (page == -1 && toolPanelSetting())
        page = 0;
    if (page >= 0)
        SetSettings(page, ini->ReadInteger(kSettings, QStringLiteral("RightPanelsWidth"), panelPC->width()));
    WprowadzUstawieniaEdytora();
}

void TfOkno::SetFileName(const QString& FileName, const QString& ShowName)
{
    fShowName = ShowName;
    if (!FileName.isEmpty())
        fFileName = FileName;
    if (fShowName.isEmpty())
        fShowName = fFileName;
    UpdateSidePath();
    UpdateCaptions();
    FHost.AktualizujPasekStatusu(this, true);
}

void TfOkno::UpdateSidePath()
{
    // A copy in the temporary folder is not the user's document, unless it is the local copy
    // of a remote one, which keeps its folder under its address.
    if (InTempFolder(fFileName) && !isFtp(fShowName, Qt::CaseSensitive)) {
        fBackupPath = QStringLiteral("@");
        return;
    }
    const QString root = BackupRoot();
    if (root.isEmpty()) {
        fBackupPath = QStringLiteral("@");
        return;
    }
    fBackupPath = root + SideFolderName(fShowName) + u'/';
    // A folder that cannot be made leaves the path as it is: the side data is then skipped
    // when it is written, and the user is told why.
    if (!MakePrivateFolder(fBackupPath))
        ShowMarkupError(QStringLiteral("Nie udało się utworzyć folderu danych dokumentu <b>") +
                        EscapeMarkup(fBackupPath) +
                        QStringLiteral("</b>. Sprawdź, czy w tym miejscu nie ma pliku o tej nazwie."));
}

void TfOkno::UpdateCaptions()
{
    if (isFtp(fShowName, Qt::CaseInsensitive)) {
        const qsizetype cut = std::max(fShowName.lastIndexOf(u'/'), fShowName.lastIndexOf(u'\\'));
        SCaption = QStringLiteral("FTP:") + fShowName.mid(cut + 1);
    } else {
        // A "\" is a character of a Linux file name, not a separator.
        SCaption = fFileName.mid(fFileName.lastIndexOf(u'/') + 1);
    }
    if (QTabWidget* tabs = tabSetOf(fPage)) {
        const int index = tabs->indexOf(fPage);
        if (index >= 0) {
            tabs->setTabText(index, SCaption);
            tabs->setTabToolTip(index, PlainToolTip(FTPHidenPassword(fShowName)));
        }
    }
    if (zakladkaItemMenu)
        zakladkaItemMenu->setText(SCaption);
    if (glownaItemMenu)
        glownaItemMenu->setText(SCaption);
    // An MDI child's frame shows it.
    setWindowTitle(SCaption);
}

bool TfOkno::ReloadFile(const QString& FileName)
{
    const QString name = FileName.isEmpty() ? fFileName : FileName;
    if (!QFileInfo::exists(name))
        return false;
    const FileStamp stamp = FileStamp::Of(name);
    LoadText(name);
    if (name == fFileName) {
        FDiskStamp = stamp;
        FDiskCopyKept = false;
    }
    CheckLoadedText(name);
    RecordFileState(name);
    SetSyntax(QStringLiteral("@") + name);
    return true;
}

void TfOkno::SetCodePage(int CodePage, const QString& CodePageName)
{
    if (CodePage <= 0 && !CodePageName.isEmpty())
        CodePage = CodePageOfCaption(CodePageName).value_or(CodePage);
    TSyntMemoStrings& lines = *TextSource->Lines();
    if (lines.CodePage == CodePage)
        return;
    lines.CodePage = CodePage;
    lines.SetModified(true);
    FHost.AktualizujPasekStatusu(this, true);
    if (lines.TextCoding != tcAnsi || !QFileInfo::exists(fFileName))
        return;
    if (App().MyMessageBox(
            QStringLiteral("Zmieniono stronę kodową dokumentu. Czy przeładować go z nową stroną kodową?"),
            QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Zmiana strony kodowej"), true) != mrYes)
        return;
    // The detection would otherwise guess a code page again instead of the one just chosen.
    FHost.SetLockChangeCodePage(true);
    try {
        ReloadFile();
    } catch (...) {
        FHost.SetLockChangeCodePage(false);
        throw;
    }
    FHost.SetLockChangeCodePage(false);
}

void TfOkno::SetCharset(int Charset)
{
    if (TextSource->Lines()->CharSet == Charset)
        return;
    Edytor->Core()->SetCharset(Charset);
    TextSource->Lines()->SetModified(true);
    FHost.AktualizujPasekStatusu(this, true);
}

void TfOkno::SetEncodingByNumber(int Nr)
{
    switch (Nr) {
    case 1:
        SetEncoding(tcUnicode, true);
        break;
    case 2:
        SetEncoding(tcSwapUnicode, true);
        break;
    case 3:
        SetEncoding(tcUTF8, false);
        break;
    case 4:
        SetEncoding(tcUTF8, true);
        break;
    default:
        SetEncoding(tcAnsi, false);
        break;
    }
}

void TfOkno::SetEncoding(TTextCoding Coding, bool WithSignature)
{
    TSyntMemoStrings& lines = *TextSource->Lines();
    lines.SkipSignature = !WithSignature;
    lines.TextCoding = Coding;
    // Choosing a coding asks for a save even when it is the one the file has: the user may
    // want the file written anew in it.
    lines.SetModified(true);
    FHost.AktualizujPasekStatusu(this, true);
}

void TfOkno::SetFormat(TTextFormat Format)
{
    TSyntMemoStrings& lines = *TextSource->Lines();
    // Chosen before a file is read, the format also gives a text without any break its
    // first one; "Domyślny" means this platform's LF.
    lines.BreaklessFormat = Format == tfDefault ? tfNL : Format;
    if (lines.TextFormat == Format)
        return;
    lines.TextFormat = Format;
    lines.SetModified(true);
    FHost.AktualizujPasekStatusu(this, true);
}

void TfOkno::SetSyntax(const QString& S)
{
    if (trybBigFile)
        return;
    TSyntaxManager* library = FHost.SyntaxManager();
    if (library) {
        if (S.startsWith(u'@')) {
            library->SetCurrentLexer(library->AnalyzerForFile(S.mid(1)));
        } else if (!S.isEmpty()) {
            for (int i = 0; i < library->AnalyzerCount(); ++i) {
                TSyntAnalyzer* lexer = library->Items(i);
                const QString name = lexer->LexerName();
                const qsizetype cut = name.indexOf(QStringLiteral("::"));
                if (name == S || (cut >= 0 && name.mid(cut + 2) == S)) {
                    library->SetCurrentLexer(lexer);
                    break;
                }
            }
        }
    }
    TSyntAnalyzer* lexer = library ? library->CurrentLexer() : nullptr;
    TextSource->SetSyntaxAnalyzer(lexer);
    fOrgSyntax = lexer ? lexer->LexerName().toLower() : QString();
    fSyntax = DecodeSyntaxName(fOrgSyntax);
    FHost.AktualizujPasekStatusu(this, true);
    panelBottom->hide();
    // The preview page is offered for the languages a browser shows.
    const bool preview =
        fSyntax == QStringLiteral("html") || fSyntax == QStringLiteral("css") || fSyntax == QStringLiteral("php");
    // Hiding the current tab moves the control to another page on its own: that is no
    // choice of the user's and must not fill (and save for) a preview.
    const QSignalBlocker blockPages(PCD);
    PCD->setTabVisible(PCD->indexOf(pgDokument), preview);
    PCD->setTabVisible(PCD->indexOf(pgPodglad), preview);
    PCD->tabBar()->setVisible(preview);
    PCD->setCurrentWidget(pgDokument);
    // A hidden tab's page stays hidden even as the current one, and nothing would show it
    // again where the page was current before: an embedded editor (the SQL page's) was
    // left with no text to see or type into.
    pgDokument->setVisible(true);
    LoadVariants();
    if (IsProjectHome(S.startsWith(u'@') ? S.mid(1) : S)) {
        TWariantyConfigFile* project = FHost.ProjektWariant();
        if (TXMLBuffers* cache = FHost.XMLBuffers()) {
            project->LoadWarianty(fOrgSyntax, *cache);
        } else {
            TXMLBuffers own;
            project->LoadWarianty(fOrgSyntax, own);
        }
        project->SetWariant(0);
    }
    fWarianty->SetWariant(0);
    ShowVariants();
}

void TfOkno::LoadVariants()
{
    if (TXMLBuffers* cache = FHost.XMLBuffers()) {
        fWarianty->LoadWarianty(fOrgSyntax, *cache);
    } else {
        TXMLBuffers own;
        fWarianty->LoadWarianty(fOrgSyntax, own);
    }
}

void TfOkno::ReloadVariants()
{
    const auto reload = [this](TWariantyConfigFile& Variants) {
        const QString chosen = Variants.WariantName();
        if (TXMLBuffers* cache = FHost.XMLBuffers()) {
            Variants.LoadWarianty(fOrgSyntax, *cache);
        } else {
            TXMLBuffers own;
            Variants.LoadWarianty(fOrgSyntax, own);
        }
        Variants.SetWariantName(chosen);
        if (Variants.Wariant() < 0)
            Variants.SetWariant(0);
    };
    reload(*fWarianty);
    if (IsProjectHome())
        if (TWariantyConfigFile* project = FHost.ProjektWariant())
            reload(*project);
    ShowVariants();
}

void TfOkno::ShowVariants()
{
    // The box's choice goes to the current document, so only that document fills it: a
    // window reloaded behind another tab, or an embedded editor of the side panel, would
    // otherwise have the user choose from its list for the document in front. Any other
    // window shows its variants when it becomes current.
    if (FHost.lastOkno() != this)
        return;
    // The project's home file shows the project's variants, the ones its compile uses;
    // any other document its own.
    if (IsProjectHome()) {
        FHost.SetVariantsEnabled(!fWarianty->Warianty().isEmpty());
        FHost.ProjektWariant()->UstawWariant();
        return;
    }
    FHost.SetVariantsEnabled(!fWarianty->Warianty().isEmpty());
    fWarianty->UstawWariant();
}

QString TfOkno::GetSyntaxName(int P)
{
    QString result = fSyntax;
    fOrgSyntaxLocal = fOrgSyntax;
    if (const TClientSyntAnalyzer* analysis = TextSource->SyntObj()) {
        if (P < 0)
            P = CaretStrPos();
        if (const TSyntAnalyzer* lexer = analysis->AnalyzerAtPos(P)) {
            fOrgSyntaxLocal = lexer->LexerName();
            result = DecodeSyntaxName(lexer->LexerName());
        }
    }
    return result;
}
