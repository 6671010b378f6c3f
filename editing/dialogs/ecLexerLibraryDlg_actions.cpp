// What the tool bar, the keys and a drop do to the library.

#include "editing/dialogs/ecLexerLibraryDlg.h"

#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/ExceptionReport.h"
#include "platform/MessageForms.h"
#include "platform/ShippedFileCopy.h"
#include "platform/UserPrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace {

const QString kLibraryFilter = QStringLiteral("Lexer Library (*.lxl *.LXL);;All files (*)");
const QString kLexerFilter = QStringLiteral("Lexer config (*.lcf);;All files (*)");

// A file dialog of the library or a single lexer; the chosen file, or empty when cancelled.
QString ChooseFile(QWidget* Parent, const QString& Title, const QString& Filter, const QString& Suffix, bool Save,
                   const QString& Preset = {})
{
    QFileDialog dialog(Parent, Title, QString(), Filter);
    dialog.setObjectName(Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only opening asks for a file that exists; saving has to accept a new name.
    if (!Save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    // Added when the typed name has no extension: with the suffix lxl, "mine" becomes "mine.lxl".
    dialog.setDefaultSuffix(Suffix);
    if (!Preset.isEmpty()) {
        // The preset is a full path, split here so that the dialog starts in its folder with the
        // bare file name filled in.
        const QFileInfo preset(Preset);
        dialog.setDirectory(preset.absolutePath());
        dialog.selectFile(preset.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString Escaped(QString Text)
{
    // The ampersand has to come first. Replaced last, it would also hit the ampersands that the
    // other two replacements have just written, and a "<" would show up in the table as text of an
    // entity.
    Text.replace(u'&', QStringLiteral("&amp;"));
    Text.replace(u'<', QStringLiteral("&lt;"));
    Text.replace(u'>', QStringLiteral("&gt;"));
    return Text;
}

// The test for empty comes before the escaping, because the filler is itself an entity and would
// be spoilt by Escaped.
QString Cell(const QString& Text) { return Text.isEmpty() ? QStringLiteral("&nbsp;") : Escaped(Text); }

}  // namespace

// ---- library files ----

bool TLexerLibraryDlg::OpenLibrary(const QString& FileName)
{
    if (!FLexLib)
        return false;
    try {
        FLexLib->LoadFromFile(FileName);
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    // The rows still carry the addresses of the lexers from before the load, so they are replaced
    // before anything else is done.
    FillList();
    App().SetSyntaxManagerFileName(FileName);
    // A library read from where it must not be written is kept under another name: only
    // a modified library reaches that name at exit, so the user's copy becomes this one.
    if (QFileInfo(App().SyntaxManagerFileName()) != QFileInfo(FileName))
        FLexLib->SetModified(true);
    return true;
}

bool TLexerLibraryDlg::SaveLibrary(const QString& FileName)
{
    if (!FLexLib)
        return false;
    // The name in use changes only once the file is there: after a failed save the
    // program must not point at a file that does not hold the library.
    try {
        FLexLib->SaveToFile(FileName);
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    App().SetSyntaxManagerFileName(FileName);
    return true;
}

void TLexerLibraryDlg::OpenLibraryClick()
{
    const QString file = ChooseFile(this, QStringLiteral("Open Lexer Library"), kLibraryFilter,
                                    QStringLiteral("lxl"), false, App().SyntaxManagerFileName());
    if (!file.isEmpty())
        OpenLibrary(file);
    // The name is read back from App() and not taken from the chosen file, because the two may
    // differ, as OpenLibrary allows for. After a cancelled dialog or a failed load this just
    // writes the name in use again.
    UpdateCaption();
}

void TLexerLibraryDlg::SaveLibraryClick()
{
    const QString file = ChooseFile(this, QStringLiteral("Save Lexer Library"), kLibraryFilter,
                                    QStringLiteral("lxl"), true, App().SyntaxManagerFileName());
    if (!file.isEmpty())
        SaveLibrary(file);
    UpdateCaption();
}

// ---- lexers ----

void TLexerLibraryDlg::NewLexer()
{
    if (!FLexLib)
        return;
    // The lexer joins the library before it is edited, but gets a row only when CustomizeLexer
    // returns true. Otherwise it is deleted again and the list has never shown it.
    TSyntAnalyzer* lexer = FLexLib->AddAnalyzer();
    if (lexer->CustomizeLexer())
        AppendAndSelect(lexer);
    else
        delete lexer;
}

void TLexerLibraryDlg::LexerProperties()
{
    const int row = SelectedRow();
    TSyntAnalyzer* lexer = LexerOfRow(row);
    if (!lexer || !lexer->CustomizeLexer())
        return;
    // The name, the extensions and the counts may all have changed, so the whole row is written
    // again. Doing it in place, without FillList, keeps the selection and the scroll position.
    ShowRow(lvLexers->topLevelItem(row), lexer);
    FLexLib->SetModified(true);
}

void TLexerLibraryDlg::CopyLexer()
{
    TSyntAnalyzer* source = SelectedLexer();
    if (!source || !FLexLib)
        return;
    TSyntAnalyzer* lexer = FLexLib->AddAnalyzer();
    // Comes before AppendAndSelect because the new row reads its name and counts from the lexer;
    // the other way round it would show those of a blank one.
    lexer->Assign(source);
    AppendAndSelect(lexer);
}

bool TLexerLibraryDlg::ImportLexer(const QString& FileName)
{
    if (!FLexLib)
        return false;
    // Read into a lexer of its own beside the library's (so sub-lexers named in the file
    // are found): a file that fails half-way must leave no half-made lexer in the library.
    auto fresh = std::make_unique<TSyntAnalyzer>(FLexLib->Owner());
    try {
        fresh->LoadFromFile(FileName);
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    // The library is touched only from here on, after the file was read to its end.
    TSyntAnalyzer* lexer = FLexLib->AddAnalyzer();
    lexer->Assign(fresh.get());
    // Its content has been copied, so the helper lexer is destroyed before the list goes on with
    // the library's own one.
    fresh.reset();
    AppendAndSelect(lexer);
    return true;
}

// Only writes the selected lexer out, so unlike the other actions it neither marks the library
// modified nor changes the file name in use.
bool TLexerLibraryDlg::ExportLexer(const QString& FileName)
{
    TSyntAnalyzer* lexer = SelectedLexer();
    if (!lexer)
        return false;
    try {
        lexer->SaveToFile(FileName);
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    return true;
}

void TLexerLibraryDlg::ImportLexerClick()
{
    const QString file = ChooseFile(this, QStringLiteral("Open Lexer Resource"), kLexerFilter, QStringLiteral("lcf"),
                                    false);
    if (!file.isEmpty())
        ImportLexer(file);
}

void TLexerLibraryDlg::ExportLexerClick()
{
    // Asked before the dialog, so that nobody picks a file for nothing. ExportLexer tests again
    // because it can also be called directly.
    if (!SelectedLexer())
        return;
    const QString file = ChooseFile(this, QStringLiteral("Save Lexer Resource"), kLexerFilter, QStringLiteral("lcf"),
                                    true);
    if (!file.isEmpty())
        ExportLexer(file);
}

void TLexerLibraryDlg::DeleteLexer()
{
    const int row = SelectedRow();
    TSyntAnalyzer* lexer = LexerOfRow(row);
    if (!lexer)
        return;
    if (MessageDlg(QStringLiteral("Na pewno chcesz usunąć wybrany Lexer?"), mtWarning, mbYes | mbNo) != mrYes)
        return;
    delete lexer;
    // takeTopLevelItem only detaches the item and hands its ownership to the caller, hence the
    // delete. The row number is still right, since the list itself has not changed up to here.
    delete lvLexers->takeTopLevelItem(row);
    // The view may move on to a neighbouring row when one is taken out. Clearing both the
    // selection and the current item keeps a second click on the tool bar from aiming at a lexer
    // the user did not choose; DeleteKey selects the next row itself.
    lvLexers->clearSelection();
    lvLexers->setCurrentItem(nullptr);
    FLexLib->SetModified(true);
    UpdateActions();
}

void TLexerLibraryDlg::ClearLibrary()
{
    if (!FLexLib || FLexLib->AnalyzerCount() == 0)
        return;
    if (MessageDlg(QStringLiteral("Na pewno chcesz usunąć wszystkie Lexery z tej biblioteki?"), mtConfirmation,
                   mbYes | mbNo) != mrYes)
        return;
    // The rows go first, so that none is left carrying the address of a lexer that the library
    // then clears.
    lvLexers->clear();
    FLexLib->Clear();
    UpdateActions();
}

void TLexerLibraryDlg::MoveSelectedTo(int Row)
{
    const int from = SelectedRow();
    // A drop on the row's own place or outside the library changes nothing and does not fill the
    // list again.
    if (!FLexLib || from < 0 || Row < 0 || Row == from || Row >= FLexLib->AnalyzerCount())
        return;
    // The places are looked up through the lexers the two rows carry. Dropping row 1 on row 4 asks
    // the library to move entry 1 to 4; FillList then shows the new order and selects the moved
    // lexer again.
    FLexLib->Move(FLexLib->IndexOf(LexerOfRow(from)), FLexLib->IndexOf(LexerOfRow(Row)));
    FillList();
}

// ---- restore ----

void TLexerLibraryDlg::RestoreLibrary()
{
    if (!FLexLib)
        return;
    // The folders are joined without a separator, so both must end in a slash: "/opt/app/" gives
    // "/opt/app/data/LexLib.lxl".
    const QString shipped = Folders().programFolder + QStringLiteral("data/LexLib.lxl");
    const QString working = Folders().dataFolder + QStringLiteral("data/lexers/LexLib.lxl");
    // Without a shipped library there is nothing to restore, so the method ends before the
    // question is put.
    if (Folders().programFolder.isEmpty() || !QFileInfo(shipped).isFile())
        return;
    if (App().MyMessageBox(QStringLiteral("Na pewno chcesz przywrócić oryginalną bibliotekę Lexera?"),
                           QStringLiteral("Uwaga!"), MB_YESNO | MB_ICONQUESTION,
                           QStringLiteral("Przywracanie biblioteki")) != mrYes)
        return;

    // Written beside the working file and renamed over it, so a copy that fails half-way
    // leaves the user's library as it was; then nothing is reloaded as if restored.
    QString failure;
    // The folder of the working file may not exist yet; mkpath makes the missing levels and is
    // content with those already there.
    QDir().mkpath(QFileInfo(working).absolutePath());
    if (!CopyShippedFile(shipped, working, &failure)) {
        // The message is shown as markup, so the path and the reason are escaped; a "<" or "&" in
        // a folder name would otherwise be taken for part of it.
        ShowMarkupError(QStringLiteral("Nie udało się przywrócić oryginalnej biblioteki do pliku <b>%1</b>: %2")
                            .arg(working.toHtmlEscaped(), failure.toHtmlEscaped()),
                        QStringLiteral("Przywracanie biblioteki"));
        return;
    }
    try {
        // The copy has replaced only the file. The library in memory is still the old one until it
        // is read again from there.
        FLexLib->LoadFromFile(working);
    } catch (const std::exception& e) {
        ShowException(e);
        return;
    }
    FillList();
    // Set only after the load has worked, so that a failure above leaves the name in use as it
    // was.
    App().SetSyntaxManagerFileName(working);
    UpdateCaption();
}

// ---- the table of lexers ----

QString TLexerLibraryDlg::LexerTableRow(const QString& Caption, const QString& Extentions)
{
    // For "Web::Scripts::Basic" the last "::" is at 12, so the name is "Basic", from 14 on, and
    // the group is "Web::Scripts". A caption without "::" is all name, and its group cell gets the
    // filler for empty cells.
    const qsizetype split = Caption.lastIndexOf(QStringLiteral("::"));
    const QString name = split < 0 ? Caption : Caption.mid(split + 2);
    const QString group = split < 0 ? QString() : Caption.left(split);
    return QStringLiteral("<tr><td>") + Cell(name) + QStringLiteral("</td><td>") + Cell(group) +
           QStringLiteral("</td><td>") + Cell(Extentions) + QStringLiteral("</td></tr>");
}

QString TLexerLibraryDlg::LexerTableRows() const
{
    // Built from the texts of the rows and not from the library, so it gives what the list shows.
    // Each row ends in a line break, there is no table element around them, and an empty list
    // gives an empty string.
    QString rows;
    for (int i = 0; i < lvLexers->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvLexers->topLevelItem(i);
        rows += LexerTableRow(row->text(colName), row->text(colExtentions)) + u'\n';
    }
    return rows;
}
