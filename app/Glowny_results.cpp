// The page "Wyniki" of the panel "Pomoc i wyniki": a grid of what the compiler reported,
// opened at a row's file and line by a double click, and saved from its pop-up menu.

#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/results/ResultsExport.h"
#include "app/results/ResultsTableModel.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "platform/DialogFilter.h"
#include "platform/Exception.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct ExportKind {
    const char* name;
    const char* caption;
    const char* extension;
    const char* filter;
    ResultsFormat format;
};

const ExportKind kExports[] = {
    {"mnZapiszJakoCSV", "Zapisz jako CSV", "csv", "Pliki CSV|*.csv|Wszystkie pliki|*.*", ResultsFormat::Csv},
    {"mnZapiszJakoHTML", "Zapisz jako HTML", "html", "Pliki HTML|*.html|Wszystkie pliki|*.*", ResultsFormat::Html},
    {"mnZapiszJakoXLS", "Zapisz jako XLS", "xls", "Pliki XLS|*.xls|Wszystkie pliki|*.*", ResultsFormat::Xls},
    {"mnZapiszJakoDOC", "Zapisz jako DOC", "doc", "Pliki DOC|*.doc|Wszystkie pliki|*.*", ResultsFormat::Doc},
};

}  // namespace

void TfGlowny::CreateResultsPage()
{
    auto* layout = new QVBoxLayout(pgWyniki);
    layout->setContentsMargins(0, 0, 0, 0);
    mWynik = new QTableView(pgWyniki);
    mWynik->setObjectName(QStringLiteral("mWynik"));
    mWynik->setSelectionBehavior(QAbstractItemView::SelectRows);
    mWynik->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mWynik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mWynik->verticalHeader()->hide();
    mWynik->verticalHeader()->setDefaultSectionSize(mWynik->fontMetrics().height() + 6);
    // Like the console, the page asks for no height of its own.
    mWynik->setMinimumHeight(1);
    layout->addWidget(mWynik);
    mWynikKompilator = new ResultsTableModel(this);
    mWynikKompilator->setObjectName(QStringLiteral("mWynikKompilator"));
    mWynik->setModel(mWynikKompilator);
    connect(mWynik, &QAbstractItemView::doubleClicked, this, [this] { mWynikDblClick(); });

    popupWyniki = new QMenu(mWynik);
    popupWyniki->setObjectName(QStringLiteral("popupWyniki"));
    QMenu* saveAs = popupWyniki->addMenu(QStringLiteral("Zapisz jako"));
    saveAs->setObjectName(QStringLiteral("opcWynikiZapiszJako"));
    for (int tag = 0; tag < int(std::size(kExports)); ++tag) {
        QAction* item = saveAs->addAction(QString::fromUtf8(kExports[tag].caption), this, [this, tag] { opcWynikiZapiszJako(tag); });
        item->setObjectName(QString::fromLatin1(kExports[tag].name));
        item->setData(tag);
    }
    mWynik->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mWynik, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupWyniki->popup(mWynik->viewport()->mapToGlobal(at)); });
}

void TfGlowny::ResetWynikKompilatora()
{
    mWynikKompilator->Reset({QStringLiteral("Plik"), QStringLiteral("Linia"), QStringLiteral("Komunikat")}, 1);
    mWynik->setModel(mWynikKompilator);
    // A database error may have left the memo in the grid's place.
    mWynik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (mBlad)
        mBlad->hide();
    mWynik->show();
    QHeaderView* header = mWynik->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    mWynik->setColumnWidth(0, 150);
    mWynik->setColumnWidth(1, 50);
    mWynik->setColumnWidth(2, 500);
}

void TfGlowny::mWynikDblClick()
{
    // Only compiler results name a file and a line.
    if (mWynik->model() != mWynikKompilator || mWynikKompilator->HelpContext() != 1)
        return;
    const QModelIndexList rows = mWynik->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.front().row();
    const QString file = mWynikKompilator->Text(row, 0).trimmed();
    QString lineText = mWynikKompilator->Text(row, 1).trimmed();
    // "12,5": line and column; the line is what counts.
    if (const qsizetype comma = lineText.indexOf(u','); comma >= 0)
        lineText.truncate(comma);
    bool number = false;
    int line = lineText.toInt(&number);
    if (!number)
        line = -1;
    if (file.isEmpty())
        return;
    TfOkno* okno = OtworzDokument(file, false, QString(), false, 0);
    if (!okno || line < 1)
        return;
    TSyntMemoCore* core = okno->Edytor->Core();
    // The caret first: placing it scrolls, and the line should stand a few lines below the top.
    core->SetCaretPos(TCaretPos{0, line - 1});
    core->SetTopLine(std::max(0, line - 4));
}

void TfGlowny::opcWynikiZapiszJako(int Tag)
{
    if (Tag < 0 || Tag >= int(std::size(kExports)) || !mWynik->model())
        return;
    const ExportKind& kind = kExports[Tag];
    if (!oSaveDialog) {
        oSaveDialog = new QFileDialog(this);
        oSaveDialog->setObjectName(QStringLiteral("oSaveDialog"));
        oSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
        // Starts where documents are saved; afterwards it keeps its own folder.
        if (QFileDialog* main = static_cast<GlownyDocumentHost&>(Documents()).SaveDialog())
            oSaveDialog->setDirectory(main->directory());
    }
    oSaveDialog->setDefaultSuffix(QString::fromLatin1(kind.extension));
    oSaveDialog->setNameFilters(DialogNameFilters(QString::fromLatin1(kind.filter)));
    oSaveDialog->selectFile(QString());
    if (ExecDialog(*oSaveDialog) != QDialog::Accepted)
        return;
    const QStringList files = oSaveDialog->selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return;
    // A model that tells the grid of its rows as it scrolls is saved with every row.
    QAbstractItemModel* model = mWynik->model();
    while (model->canFetchMore({})) {
        const int before = model->rowCount();
        model->fetchMore({});
        if (model->rowCount() == before)
            break;
    }
    try {
        ExportResults(*model, kind.format, files.front());
        MyShowMessage(QStringLiteral("Plik został zapisany."), QString(), MB_ICONINFORMATION);
    } catch (const Exception& e) {
        // The reason names the chosen file: shown as it is.
        ShowPlainMessage(e.Message(), QString(), MB_ICONINFORMATION);
    }
}
