/*
 * Edits the named variants of tool settings that the user's variants file holds for each lexer.
 * Control runs down a chain: a row picked in Lista sets Wybrany, PobierzDane lists that lexer's
 * variants, and WariantyChange fills the fields. Wybrany and WybranyWariant are the shared state
 * that tells a save or a delete what to act on, and the buttons follow them. After a successful
 * write the list is rebuilt and the chain is run again by hand, with the widgets' signals blocked
 * while they are refilled. Cancel closes the window but takes back nothing already saved.
 */
#include "workspace/TfUstawieniaWarianty.h"

#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/EscapeMarkup.h"
#include "platform/ExceptionReport.h"
#include "platform/MessageForms.h"
#include "platform/ShippedFileCopy.h"
#include "platform/UserPrompt.h"
#include "platform/WindowHeader.h"
#include "workspace/LumSFileXML.h"
#include "workspace/PathEdit.h"
#include "workspace/WorkspaceHost.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unistd.h>

namespace {

// The name a user knows a lexer by: its library name without the group ("Programming::").
QString ShownLexerName(const QString& LexerName)
{
    // The last "::" counts. In "Programming::C" it stands at 11, so mid(13) gives "C"; a name
    // without a group comes back whole.
    const qsizetype group = LexerName.lastIndexOf(QStringLiteral("::"));
    return group < 0 ? LexerName : LexerName.mid(group + 2);
}

// The same relative path serves the user's copy and the shipped one. It is appended to the folder
// as it is, so both folder strings must end with a separator.
const QString kVariantsFile = QStringLiteral("data/sfiles/sfiles.xml");
const QString kSaveFailed = QStringLiteral("Nie udało się zapisać pliku sfiles.xml");

// One row for each field. The name is the key that matches a box to the file's data, fileName
// chooses a path box over a plain one, and page is the index of the tab. The order of the rows
// matters: the constructor takes the named box pointers from FFields by position, and a save
// passes the fields on in this order.
struct FieldDesign {
    const char* name;
    const char* caption;
    bool fileName;
    int page;
};

// The labels' own captions, shown until a variant brings its own.
const FieldDesign kFields[] = {
    {"compiler", "Plik kompilatora:", true, 0},
    {"compiler_format", "Format kompilatora:", false, 0},
    {"compiler_script", "Skrypt kompilatora:", true, 0},
    {"compiler_result", "Format wyniku kompilacji:", false, 0},
    {"result_analyzer", "Analiza wyników:", false, 0},
    {"run_format", "Format uruchamiania:", false, 0},
    {"document", "Plik dokumentacji offline:", true, 1},
    {"document_format", "Format wywołania dokumentacji offline:", false, 1},
    {"document_url", "Adres URL dokumentacji on-line (strona główna):", false, 1},
    {"document_url_format", "Format wywołania dokumentacji on-line:", false, 1},
};

// QDialog makes its push buttons auto-default unless told otherwise, and Enter in a text box would
// then click one of them. Every button of this window is made here to prevent that.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A copy the user made read-only stays so for a process of an administrator too, as it
// does for a save.
bool IsReadOnlyForUs(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        return false;
    // For a file of our own the owner's write bit decides, because isWritable() asks what the
    // process may do, and root may write even to a file of mode 0444. Another owner's file is
    // judged by isWritable(). A missing file has already been answered with false above, so a
    // first copy can go ahead.
    return info.ownerId() == ::geteuid() ? !info.permissions().testFlag(QFile::WriteOwner) : !info.isWritable();
}

// Lexer names and the file's messages reach the message box as plain text.
QString errorText(const std::exception& e) { return EscapeMarkup(ExceptionMessage(e)); }

}  // namespace

TfUstawieniaWarianty::TfUstawieniaWarianty(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fUstawieniaWarianty"));
    setWindowTitle(QStringLiteral("Obsługiwane pliki"));
    setModal(true);

    const WindowHeader header =
        MakeWindowHeader(this, QStringLiteral("Konfiguruj ustawienia programów"),
                         QStringLiteral("Konfiguruj ustawienia programów związanych z obsługiwanymi plikami."));

    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    // Sorted as the user reads the names: without regard to case.
    Lista->setMinimumWidth(180);

    eName = new QLineEdit(this);
    eName->setObjectName(QStringLiteral("eName"));
    eName->setReadOnly(true);
    Warianty = new QComboBox(this);
    Warianty->setObjectName(QStringLiteral("Warianty"));
    Warianty->setEditable(false);
    Warianty->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Warianty->setMinimumContentsLength(16);

    btnZapisz = button(this, "btnZapisz", QStringLiteral("&Zapisz"));
    btnZapiszNowy = button(this, "btnZapiszNowy", QStringLiteral("Zapisz &nowy"));
    btnUsun = button(this, "btnUsun", QStringLiteral("&Usuń"));
    btnKonfiguracja = button(this, "btnKonfiguracja", QStringLiteral("&Konfiguracja"));
    btnOryginalne = button(this, "btnOryginalne", QStringLiteral("&Przywróć oryginalne ustawienia"));
    btnOK = button(this, "btnOK", QStringLiteral("&OK"));
    btnAnuluj = button(this, "btnAnuluj", QStringLiteral("&Anuluj"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    QWidget* pages[2] = {new QWidget, new QWidget};
    pages[0]->setObjectName(QStringLiteral("tsKompilator"));
    pages[1]->setObjectName(QStringLiteral("tsDokumentacja"));
    QVBoxLayout* pageLayouts[2] = {new QVBoxLayout(pages[0]), new QVBoxLayout(pages[1])};
    for (const FieldDesign& design : kFields) {
        const QString name = QString::fromLatin1(design.name);
        auto* label = new QLabel(QString::fromUtf8(design.caption), this);
        label->setObjectName(u'l' + name);
        // Captions come from the file: shown as they are, never read as mark-up.
        label->setTextFormat(Qt::PlainText);
        TPathEdit* path = design.fileName ? new TPathEdit(TPathEdit::FileName, this) : nullptr;
        // A path box is also a QLineEdit, so edit is set for every field and path only for those
        // that name a file. Code that just reads or writes texts can therefore treat all the
        // fields alike.
        QLineEdit* edit = path ? path : new QLineEdit(this);
        edit->setObjectName(u'e' + name);
        if (path)
            path->Title = label->text();
        FFields.append({name, label, edit, path});
        pageLayouts[design.page]->addWidget(label);
        pageLayouts[design.page]->addWidget(edit);
    }
    // The stretch has to follow the last field of each page; added earlier, it would push the
    // later fields to the bottom.
    for (QVBoxLayout* layout : pageLayouts) {
        layout->setSpacing(3);
        layout->addStretch(1);
    }
    PageControl->addTab(pages[0], QStringLiteral("K&ompilator"));
    PageControl->addTab(pages[1], QStringLiteral("&Dokumentacja"));
    // The indexes are rows of kFields. The path member is taken only where the row has fileName
    // true, as it is null for the others.
    ecompiler = FFields[0].path;
    ecompiler_format = FFields[1].edit;
    ecompiler_script = FFields[2].path;
    ecompiler_result = FFields[3].edit;
    eresult_analyzer = FFields[4].edit;
    erun_format = FFields[5].edit;
    edocument = FFields[6].path;
    edocument_format = FFields[7].edit;
    edocument_url = FFields[8].edit;
    edocument_url_format = FFields[9].edit;

    // The lexer, its variant and what can be done with it, over the pages.
    auto* choice = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Nazwa:"), this);
    auto* variantLabel = new QLabel(QStringLiteral("&Wariant:"), this);
    variantLabel->setBuddy(Warianty);
    choice->addWidget(nameLabel, 0, 0);
    choice->addWidget(eName, 0, 1);
    choice->addWidget(variantLabel, 1, 0);
    choice->addWidget(Warianty, 1, 1);
    choice->setColumnStretch(1, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(btnZapisz);
    actions->addWidget(btnZapiszNowy);
    actions->addWidget(btnUsun);
    actions->addStretch(1);
    actions->addWidget(btnKonfiguracja);
    auto* right = new QVBoxLayout;
    right->addLayout(choice);
    right->addLayout(actions);
    right->addWidget(PageControl, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Lista);
    middle->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnOryginalne);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnAnuluj);

    auto* body = new QVBoxLayout;
    body->addLayout(middle, 1);
    body->addLayout(bottom);
    LayOutBelowHeader(this, header, body);
    resize(720, 520);

    // The lambdas drop the index the signals carry. The handlers read the current row or entry
    // themselves, which lets Reselect and PobierzDane call them directly as well.
    connect(Lista, &QListWidget::currentRowChanged, this, [this] { ListaClick(); });
    connect(Warianty, &QComboBox::currentIndexChanged, this, [this] { WariantyChange(); });
    connect(btnZapisz, &QPushButton::clicked, this, [this] { btnZapiszClick(); });
    connect(btnZapiszNowy, &QPushButton::clicked, this, [this] { btnZapiszNowyClick(); });
    connect(btnUsun, &QPushButton::clicked, this, &TfUstawieniaWarianty::btnUsunClick);
    connect(btnKonfiguracja, &QPushButton::clicked, this, &TfUstawieniaWarianty::btnKonfiguracjaClick);
    connect(btnOryginalne, &QPushButton::clicked, this, &TfUstawieniaWarianty::btnOryginalneClick);
    connect(btnOK, &QPushButton::clicked, this, &TfUstawieniaWarianty::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    App().RegisterCreateWindow(this);
    Wybrany = nullptr;
    SFILES = std::make_unique<TLumSFileXML>(WorkingFile());
    WczytajDane();
}

// Defined here because the unique_ptr needs the complete TLumSFileXML to delete it, and the header
// only declares that class.
TfUstawieniaWarianty::~TfUstawieniaWarianty() = default;

QString TfUstawieniaWarianty::WorkingFile() { return Folders().dataFolder + kVariantsFile; }

QString TfUstawieniaWarianty::ShippedFile()
{
    // Without a program folder the bare relative path would be looked up in the current directory,
    // so the answer is empty and btnOryginalneClick tests for that.
    return Folders().programFolder.isEmpty() ? QString() : Folders().programFolder + kVariantsFile;
}

QLineEdit* TfUstawieniaWarianty::FieldEdit(const QString& name) const
{
    for (const FieldControls& f : FFields)
        if (f.name == name)
            return f.edit;
    return nullptr;
}

QLabel* TfUstawieniaWarianty::FieldLabel(const QString& name) const
{
    for (const FieldControls& f : FFields)
        if (f.name == name)
            return f.label;
    return nullptr;
}

// Reads WybranyWariant, so it must be called after that has been set. For a lexer without variants
// both save buttons are on while btnUsun stays off.
void TfUstawieniaWarianty::SetLexerButtons(bool Enabled)
{
    btnKonfiguracja->setEnabled(Enabled);
    btnZapisz->setEnabled(Enabled);
    btnZapiszNowy->setEnabled(Enabled);
    // Deleting needs a variant: with none shown the save path it shares would write a new one.
    btnUsun->setEnabled(Enabled && !WybranyWariant.isEmpty());
}

void TfUstawieniaWarianty::ClearFields()
{
    for (const FieldControls& f : FFields)
        f.edit->clear();
}

// Drops the selected lexer and empties the right-hand side. PobierzDane and this method call each
// other, but the recursion ends at once: with Wybrany null PobierzDane returns before it reads the
// file. Callers must not use Wybrany afterwards.
void TfUstawieniaWarianty::ToNoLexer()
{
    Wybrany = nullptr;
    PobierzDane();
}

void TfUstawieniaWarianty::WczytajDane()
{
    Wybrany = nullptr;
    {
        // Clearing a list with a current row emits currentRowChanged, which would run ListaClick
        // in the middle of the rebuild.
        const QSignalBlocker blocker(Lista);
        Lista->setUpdatesEnabled(false);
        Lista->clear();
        QStringList names;
        if (TSyntaxManager* library = Workspace().SyntaxManager())
            for (int i = 0; i < library->AnalyzerCount(); ++i) {
                TSyntAnalyzer* lexer = library->Items(i);
                if (!lexer->Internal())
                    names << lexer->LexerName();
            }
        // Each row shows the lexer's own name and keeps the library's full name to find it
        // by; two groups' lexers of one name are told apart by their groups.
        QList<std::pair<QString, QString>> rows;
        // With "Programming::C" and "Web::C" both shorten to "C", so each gets its group back: for
        // "Web::C" left(6 - 1 - 2) is "Web" and the row reads "C (Web)". A lexer without a group
        // keeps its bare name, since there is nothing to add. Equal full names do not count as
        // shared.
        for (const QString& name : std::as_const(names)) {
            QString shown = ShownLexerName(name);
            const bool shared = std::any_of(names.cbegin(), names.cend(), [&](const QString& other) {
                return other != name && ShownLexerName(other) == shown;
            });
            if (shared && shown != name)
                shown += QStringLiteral(" (%1)").arg(name.left(name.size() - shown.size() - 2));
            rows.append({shown, name});
        }
        // Stable, so names that differ only in case, or not at all, keep the library's order.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        for (const auto& [shown, name] : std::as_const(rows)) {
            auto* item = new QListWidgetItem(shown, Lista);
            item->setData(Qt::UserRole, name);
        }
        Lista->setUpdatesEnabled(true);
    }
    // Wybrany is null here, so this blanks the name, the variants and the fields and turns the
    // lexer buttons off.
    PobierzDane();
}

// Finds the lexer again by the full name kept in the row, not by the shown text, which may lack
// the group or carry it in brackets. Without a current row, a library or a match Wybrany stays
// null, and PobierzDane then shows the empty state.
void TfUstawieniaWarianty::ListaClick()
{
    Wybrany = nullptr;
    const QListWidgetItem* item = Lista->currentItem();
    TSyntaxManager* library = Workspace().SyntaxManager();
    if (item && library) {
        // Two lexers of one name: the later one in the library, as every lookup by name finds.
        for (int i = 0; i < library->AnalyzerCount(); ++i) {
            TSyntAnalyzer* lexer = library->Items(i);
            if (!lexer->Internal() && lexer->LexerName() == item->data(Qt::UserRole).toString())
                Wybrany = lexer;
        }
    }
    PobierzDane();
}

void TfUstawieniaWarianty::PobierzDane()
{
    WybranyWariant.clear();
    {
        const QSignalBlocker blocker(Warianty);
        Warianty->clear();
    }
    // Run on the emptied box, this clears the fields and the variant name, so nothing of the
    // previous lexer is left if the loading below fails.
    WariantyChange();
    if (!Wybrany) {
        eName->clear();
        SetLexerButtons(false);
        return;
    }
    PageControl->setCurrentIndex(0);
    eName->setText(ShownLexerName(Wybrany->LexerName()));
    SetLexerButtons(true);
    QStringList names;
    bool found = false;
    try {
        found = SFILES->LoadVariants(Wybrany->LexerName(), names);
    } catch (const std::exception& e) {
        ShowMarkupError(errorText(e));
        ToNoLexer();
        return;
    }
    // A lexer the file knows nothing of cannot be edited here.
    if (!found) {
        ToNoLexer();
        return;
    }
    {
        // Filling an empty combo box makes its first entry current and emits the change. With the
        // signal blocked, WariantyChange runs just once, by the call below. A known lexer with no
        // variants gets index -1 and stays selected, so a first variant can still be saved for it.
        const QSignalBlocker blocker(Warianty);
        Warianty->addItems(names);
        Warianty->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    if (!names.isEmpty())
        WariantyChange();
}

void TfUstawieniaWarianty::WariantyChange()
{
    ClearFields();
    WybranyWariant = Warianty->currentIndex() >= 0 ? Warianty->currentText() : QString();
    // Called again here because btnUsun depends on the variant name set in the line above.
    SetLexerButtons(Wybrany != nullptr);
    if (WybranyWariant.isEmpty() || !Wybrany)
        return;
    TVariantFields items;
    bool found = false;
    try {
        found = SFILES->LoadVariantData(Wybrany->LexerName(), WybranyWariant, items);
    } catch (const std::exception& e) {
        ShowMarkupError(errorText(e));
        ToNoLexer();
        return;
    }
    if (!found) {
        ToNoLexer();
        return;
    }
    // Matched by name and not by position: an item without a box is skipped, and a box without an
    // item stays empty from ClearFields.
    for (const TVariantField& item : items)
        for (const FieldControls& f : FFields) {
            if (f.name != item.name)
                continue;
            f.label->setText(item.caption);
            f.edit->setText(item.value);
            if (f.path)
                f.path->Filter = item.filter;
        }
}

// Hands the boxes' texts to the file under WybranyWariant, for a save and a delete alike. The two
// failures end differently: an exception leaves the selection and the texts alone, while a false
// result also drops the lexer. Both set FSaveFailed. Having no lexer or variant returns false
// without setting it, since no write was tried.
bool TfUstawieniaWarianty::SaveShown(bool Delete)
{
    if (!Wybrany || WybranyWariant.isEmpty())
        return false;
    TVariantFields items;
    for (const FieldControls& f : FFields)
        items.append({f.name, f.label->text(), f.edit->text(), f.path ? f.path->Filter : QString()});
    bool written = false;
    try {
        written = SFILES->SaveVariantData(Wybrany->LexerName(), WybranyWariant, items, Delete);
    } catch (const std::exception& e) {
        // Nothing was written: what the user typed stays in the boxes for another try.
        ShowMarkupError(kSaveFailed + QStringLiteral("<br>") + errorText(e));
        FSaveFailed = true;
        return false;
    }
    if (!written) {
        App().ShowMessageError(kSaveFailed);
        FSaveFailed = true;
        ToNoLexer();
        return false;
    }
    // After a delete no row is selected again, so the user has to pick a lexer before anything
    // else can be changed.
    if (Delete) {
        WczytajDane();
        return true;
    }
    // Positions are taken before the reload, which empties both widgets and sets Wybrany to null.
    const int lexerRow = Lista->currentRow();
    const int variantIndex = Warianty->currentIndex();
    WczytajDane();
    Reselect(lexerRow, variantIndex);
    return true;
}

// Repeats a user's two picks, lexer first, because ListaClick refills Warianty and only then does
// the variant index mean anything. Signals are blocked so that each handler runs by its direct
// call alone, even if the row does not change. A position that is gone becomes -1: index 2 with
// two entries left selects no variant and leaves the fields empty.
void TfUstawieniaWarianty::Reselect(int LexerRow, int VariantIndex)
{
    {
        const QSignalBlocker blocker(Lista);
        Lista->setCurrentRow(LexerRow >= 0 && LexerRow < Lista->count() ? LexerRow : -1);
    }
    ListaClick();
    {
        const QSignalBlocker blocker(Warianty);
        Warianty->setCurrentIndex(VariantIndex < Warianty->count() ? VariantIndex : -1);
    }
    WariantyChange();
}

bool TfUstawieniaWarianty::btnZapiszClick()
{
    if (WybranyWariant.isEmpty())
        return btnZapiszNowyClick();
    return SaveShown(false);
}

bool TfUstawieniaWarianty::btnZapiszNowyClick()
{
    if (!Wybrany)
        return false;
    // A cancelled box answers with the name it proposed: the shown variant is saved as it is.
    QString name = WybranyWariant;
    InputQuery(QStringLiteral("Podaj nazwę wariantu"), QStringLiteral("Nazwa:"), name);
    name = name.trimmed();
    if (name.isEmpty())
        return false;
    // The boxes still hold the shown texts, so changing this name is all it takes to save them
    // under another one. If the write throws, the name is kept and the next Zapisz uses it.
    WybranyWariant = name;
    return SaveShown(false);
}

void TfUstawieniaWarianty::btnUsunClick()
{
    if (!Wybrany || WybranyWariant.isEmpty())
        return;
    // Only a plain yes deletes: a question closed without an answer keeps the variant.
    if (App().MyMessageBox(QStringLiteral("Na pewno chcesz usunąć wariant <b>") + EscapeMarkup(WybranyWariant) +
                               QStringLiteral("</b>?"),
                           QStringLiteral("Uwaga!"), MB_YESNO, QStringLiteral("Usuwanie wariantu")) != mrYes)
        return;
    SaveShown(true);
}

void TfUstawieniaWarianty::btnKonfiguracjaClick()
{
    if (Wybrany)
        Wybrany->CustomizeLexer();
}

void TfUstawieniaWarianty::btnOryginalneClick()
{
    if (App().MyMessageBox(QStringLiteral("Na pewno chcesz przywrócić oryginalne ustawienia?"), QStringLiteral("Uwaga!"),
                           MB_YESNO, QStringLiteral("Przywracanie ustawień")) != mrYes)
        return;
    const QString shipped = ShippedFile();
    if (shipped.isEmpty() || !QFileInfo(shipped).isFile()) {
        App().ShowMessageError(QStringLiteral("Nie odnaleziono oryginalnej wersji ustawień!"));
        return;
    }

    // Written beside the working file and renamed over it: a copy that fails half-way leaves
    // the user's variants as they were.
    const QString working = WorkingFile();
    QString failure;
    // The folder may not exist before a first copy; mkpath does nothing when it is already there.
    QDir().mkpath(QFileInfo(working).absolutePath());
    // Needed because a rename over a file asks for write permission on the folder, not on the
    // file, and would replace a read-only copy without complaint.
    if (IsReadOnlyForUs(working))
        failure = QStringLiteral("plik %1 jest tylko do odczytu").arg(working);
    else
        CopyShippedFile(shipped, working, &failure);
    // Success is judged by failure having stayed empty, which covers the read-only case and the
    // copy in one test.
    if (!failure.isEmpty()) {
        ShowMarkupError(QStringLiteral("Wystąpił problem przy przywracaniu ustawień. Info:") +
                        EscapeMarkup(failure));
        return;
    }
    // Shows the restored data at the same lexer and variant positions; edits not yet saved are
    // replaced by what the file holds.
    const int lexerRow = Lista->currentRow();
    const int variantIndex = Warianty->currentIndex();
    WczytajDane();
    Reselect(lexerRow, variantIndex);
}

// OK also saves the shown variant. An enabled btnZapisz means that a lexer is selected; if it has
// no variant, a name is asked for first. FSaveFailed decides and not the returned value, because
// false also means that the user gave no name, and then the window closes without saving. The flag
// is reset first, as an earlier failed save may have left it set.
void TfUstawieniaWarianty::btnOKClick()
{
    if (btnZapisz->isEnabled()) {
        FSaveFailed = false;
        btnZapiszClick();
        // A save that failed keeps the window, and the edits in it, open.
        if (FSaveFailed)
            return;
    }
    accept();
}

void TfUstawieniaWarianty::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // Once the shared handler has hidden the window, QDialog must not see the key, or Escape would
    // reject a dialog that is already closed.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
