/*
 * Builds a modal window of three tabs and fills it from the active document. The constructor lays
 * out the grids and the read-only fields first, then takes the document from the workspace and
 * calls PobierzDane, which needs those widgets to exist. PobierzDane draws on two sources: the
 * file on disk for size, digest and dates, and the text in the editor for the counts. The document
 * is held through a QPointer, which turns null when its window is destroyed, so the methods that
 * use it check it again.
 */
#include "workspace/TfWlasciwosci.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppServices.h"
#include "platform/FixedFormats.h"
#include "platform/WindowHeader.h"
#include "storage/LumInlineUtils.h"
#include "workspace/DocumentStatistics.h"
#include "workspace/FileMd5.h"
#include "workspace/WorkspaceHost.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Stands in the table for a digest or a date that cannot be given, as for a document with no file
// on disk.
const QString kUnknown = QStringLiteral("???");

// With an empty header the grid keeps its two columns and hides the header row. Otherwise the
// header decides the number of columns: the three captions of a statistics page turn the initial
// two into three.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int rows, const QStringList& header)
{
    auto* grid = new QTableWidget(rows, 2, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    if (header.isEmpty()) {
        grid->horizontalHeader()->hide();
    } else {
        grid->setColumnCount(int(header.size()));
        grid->setHorizontalHeaderLabels(header);
    }
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The grid takes ownership of the new item and deletes the one it replaces, so a cell can be
// filled again without freeing anything here.
void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->setItem(row, column, new QTableWidgetItem(text));
}

// Both dates in the program's fixed form; a time the file system does not keep is unknown.
QString FileTime(const QDateTime& time)
{
    if (!time.isValid())
        return kUnknown;
    // Converted before it is split, so that date and time belong to the same zone: 23:30 UTC on
    // the 31st reads as 00:30 on the 1st in a zone one hour ahead.
    const QDateTime local = time.toLocalTime();
    return DateToStr(local.date()) + u' ' + TimeToStr(local.time());
}

// Expects a grid of three columns, as MakeGrid gives for a header of three captions.
void FillRows(QTableWidget* grid, const QList<StatisticsRow>& rows)
{
    // The grid's row count is the limit and does not grow: of 300 rows a grid of 256 shows the
    // first 256, while 40 rows fill only the top and leave the other 216 as they were.
    const int shown = int(std::min<qsizetype>(rows.size(), grid->rowCount()));
    for (int i = 0; i < shown; ++i) {
        SetCell(grid, i, 0, rows[i].Item);
        SetCell(grid, i, 1, rows[i].Count);
        SetCell(grid, i, 2, rows[i].Share);
    }
}

}  // namespace

TfWlasciwosci::TfWlasciwosci(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fWlasciwosci"));
    setWindowTitle(QStringLiteral("Właściwości pliku"));
    setModal(true);

    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Właściwości pliku"),
                                                 QStringLiteral("Zobacz różne właściwości i statystyki pliku."));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // "Ogólne"
    tsOgolne = new QWidget;
    tsOgolne->setObjectName(QStringLiteral("tsOgolne"));
    Lista1 = MakeGrid(tsOgolne, "Lista1", 10, {});
    Lista1->setColumnWidth(1, 300);
    auto field = [this](const char* name) {
        auto* edit = new QLineEdit(tsOgolne);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    ePN = field("ePN");
    eN = field("eN");
    eK = field("eK");
    {
        auto* layout = new QVBoxLayout(tsOgolne);
        layout->addWidget(Lista1, 1);
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        for (const auto& [caption, edit] : {std::pair{"&Pełna nazwa pliku:", ePN}, std::pair{"&Nazwa pliku:", eN},
                                            std::pair{"&Katalog:", eK}}) {
            auto* label = new QLabel(QString::fromUtf8(caption), tsOgolne);
            label->setBuddy(edit);
            form->addRow(label, edit);
        }
        layout->addLayout(form);
    }
    PageControl->addTab(tsOgolne, QStringLiteral("Ogólne"));

    // "Znaki", "Wyrazy"
    auto listPage = [this](QWidget*& page, const char* pageName, QTableWidget*& grid, const char* gridName,
                           const QString& item, const QString& caption) {
        // Made without a parent; addTab below hands the page to the tab widget, which then owns it
        // together with its grid.
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        grid = MakeGrid(page, gridName, GridRows,
                        {item, QStringLiteral("Ilość"), QStringLiteral("Częstotliwość")});
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid);
        PageControl->addTab(page, caption);
    };
    listPage(tsZnaki, "tsZnaki", Lista2, "Lista2", QStringLiteral("Znak"), QStringLiteral("Znaki"));
    listPage(tsWyrazy, "tsWyrazy", Lista3, "Lista3", QStringLiteral("Wyraz"), QStringLiteral("Wyrazy"));
    Lista3->setColumnWidth(0, 160);
    PageControl->setCurrentIndex(0);

    btnWlasciwosci = new QPushButton(QStringLiteral("&Właściwości"), this);
    btnWlasciwosci->setObjectName(QStringLiteral("btnWlasciwosci"));
    // Without this the button would become the default one when it gets the focus, and Enter would
    // press it instead of closing the window.
    btnWlasciwosci->setAutoDefault(false);
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnWlasciwosci);
    buttons->addStretch(1);
    buttons->addWidget(btnZamknij);

    auto* body = new QVBoxLayout;
    body->addWidget(PageControl, 1);
    body->addLayout(buttons);
    LayOutBelowHeader(this, header, body);
    resize(470, 520);

    connect(btnWlasciwosci, &QPushButton::clicked, this, &TfWlasciwosci::btnWlasciwosciClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    App().RegisterCreateWindow(this);

    // Taken once, when the window is made: activating another document later does not change what
    // is shown.
    Okno = Workspace().ActiveOkno();
    if (Okno)
        PobierzDane();
    else
        // Nothing to show the properties of.
        btnWlasciwosci->setEnabled(false);
}

void TfWlasciwosci::PobierzDane()
{
    if (!Okno)
        return;
    const QString fileName = Okno->FileName();
    const QFileInfo file(fileName);
    // False for an empty name, a missing file and a folder alike; size, digest, dates and the
    // desktop button below all depend on it.
    const bool onDisk = file.isFile();
    // The desktop's dialog needs both the file and a file manager to show it.
    btnWlasciwosci->setEnabled(onDisk && Workspace().CanShowFileProperties());
    ePN->setText(fileName);
    // For "/home/a/b.txt" the last slash is at 7, so the name is "b.txt" and the folder below is
    // "/home/a/", slash kept. Without a slash the index is -1: the name is the whole text and the
    // folder is empty.
    eN->setText(fileName.mid(fileName.lastIndexOf(u'/') + 1));
    eK->setText(fileName.left(fileName.lastIndexOf(u'/') + 1));

    TSyntMemoStrings* lines = Okno->Edytor->Core()->Lines();
    const QString text = Okno->Edytor->Text();
    // Counted from the text in the editor, so unsaved changes are included, although size and
    // digest describe the file as last stored.
    const DocumentStatistics stats = GatherStatistics(text, lines);

    // The size of what is stored, not of the text in memory: encodings and line breaks make
    // them differ. Only a document that was never saved has nothing but its text to measure.
    const qint64 size = onDisk ? file.size() : qint64(text.size());
    const std::optional<QString> md5 = onDisk ? FileMd5(fileName) : std::nullopt;

    // Ten pairs for the ten rows Lista1 was made with; the row count there, this array and the
    // loop below must change together. The empty pairs are blank rows between the groups.
    const QString rows[10][2] = {
        {QStringLiteral("Ilość znaków"), QString::number(stats.Characters)},
        {QStringLiteral("Ilość słów"), QString::number(stats.Words)},
        {QStringLiteral("Ilość wierszy"), QString::number(stats.Lines)},
        {QStringLiteral("Maks. dług. wiersza"), QString::number(stats.LongestLine)},
        {},
        {QStringLiteral("Rozmiar pliku"), FormatFileSize(size)},
        {QStringLiteral("MD5"), md5.value_or(kUnknown)},
        {},
        {QStringLiteral("Data utworzenia"), onDisk ? FileTime(file.birthTime()) : kUnknown},
        {QStringLiteral("Data modyfikacji"), onDisk ? FileTime(file.lastModified()) : kUnknown},
    };
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 2; ++column)
            SetCell(Lista1, row, column, rows[row][column]);
    // The labels in full: the values take the rest of the width.
    Lista1->resizeColumnToContents(0);

    FillRows(Lista2, CharacterRows(stats));
    FillRows(Lista3, WordRows(stats));
}

// The button is enabled only for a file on disk, but the document may have been closed since,
// hence the check.
void TfWlasciwosci::btnWlasciwosciClick()
{
    if (Okno)
        Workspace().PropertiesOfFile(Okno->FileName());
}

// The program's common key handling comes first, because it may close the window.
void TfWlasciwosci::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
