// Filling the comparison window's sides, comparing them in time slices and showing the
// result: aligned rows, their numbers and colours, coupled scrolling and the walk from one
// difference to the next.

#include "workspace/TfPorownywarka.h"

#include "document/FileMessages.h"
#include "document/Okno.h"
#include "document/encoding/BinaryText.h"
#include "document/encoding/EncodingDetection.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSupport.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/ClipboardService.h"
#include "platform/EscapeMarkup.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "workspace/DiffLineKeys.h"
#include "workspace/WorkspaceHost.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

// The lines of a text as the editor numbers them, without the empty line after a final
// break: a file that ends with a line break and one that does not compare alike.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    const QStringView view(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QChar c = view[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(view.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < view.size() && view[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < view.size())
        lines.append(view.sliced(start).toString());
    return lines;
}

// The status bar holds plain text; the shared file messages are mark-up.
QString PlainText(const QString& markup) { return QTextDocumentFragment::fromHtml(markup).toPlainText(); }

}  // namespace

// ---- filling a side ----

bool TfPorownywarka::ReadFile(const QString& Name, QString& Text, QString& Error) const
{
    const QFileInfo info(Name);
    if (!info.exists()) {
        Error = PlainText(OpenFailureMessage(Name, ENOENT));
        return false;
    }
    if (info.isDir()) {
        Error = PlainText(OpenFailureMessage(Name, EISDIR));
        return false;
    }
    // Read as a document reads its file: the byte-order mark, else the main window's
    // coding detection.
    TSyntMemoStrings store;
    InstallDetectEncoding(store, Workspace().DetectEncodingHandler());
    try {
        TFileStream stream(Name, TFileStream::fmOpenRead);
        store.LoadFromStream(stream);
    } catch (const Exception& e) {
        Error = PlainText(OpenFailureMessage(Name, e));
        return false;
    }
    // Compared as text, the bytes of a program or an image would look like a few long
    // lines, and two different ones might even count as equal.
    if (TextLooksBinary(store.Text())) {
        Error = QStringLiteral("Plik %1 nie jest plikiem tekstowym (zawiera bajty zerowe lub sterujące): "
                               "nie został wczytany do porównania.")
                    .arg(Name);
        return false;
    }
    Text = store.Text();
    return true;
}

void TfPorownywarka::SetSide(int Side, const QString& Text, const QString& Caption)
{
    ClearResult();
    TSyntaxMemo* edit = Side == 1 ? CodeEdit1 : CodeEdit2;
    TSyntMemoCore* core = edit->Core();
    core->BeginUpdate();
    core->Lines()->SetTextStr(Text);
    core->SetCaretPos(TCaretPos{0, 0});
    core->EndUpdate(true);
    (Side == 1 ? FLines1 : FLines2) = SplitLines(Text);
    (Side == 1 ? FFile1 : FFile2).clear();
    // A name is shown as it is: an "&" in it is no accelerator.
    (Side == 1 ? sLabel1 : sLabel2)->setText(QString(Caption).replace(u'&', QStringLiteral("&&")));
}

void TfPorownywarka::LoadFileIntoSide(int Side, const QString& Name)
{
    if (Name.isEmpty())
        return;
    QString text, error;
    if (!ReadFile(Name, text, error)) {
        // The side keeps its text, and the result shown so far still belongs to both
        // texts; comparing again would only push the reason out of the status bar.
        ShowStatus(error);
        return;
    }
    SetSide(Side, text, Name);
    (Side == 1 ? FFile1 : FFile2) = Name;
    btnAnalizaClick();
}

void TfPorownywarka::LoadTypedName(int Side)
{
    const QString name = (Side == 1 ? Plik1 : Plik2)->text();
    if (!name.isEmpty() && name != (Side == 1 ? FFile1 : FFile2))
        LoadFileIntoSide(Side, name);
}

void TfPorownywarka::Plik1AfterDialog(const QString& Name) { LoadFileIntoSide(1, Name); }

void TfPorownywarka::Plik2AfterDialog(const QString& Name) { LoadFileIntoSide(2, Name); }

void TfPorownywarka::TimerTimer()
{
    Timer->stop();
    Plik1AfterDialog(Plik1->text());
    Plik2AfterDialog(Plik2->text());
    if (!Comparing() && FDiff->Count() == 0)
        btnAnalizaClick();
}

void TfPorownywarka::btnZaladujDoPaneluClick(QObject* Sender)
{
    int command = 0;
    int side = 2;
    if (auto* item = qobject_cast<QAction*>(Sender)) {
        command = item->data().toInt();
        // The side is the one whose menu holds the item.
        side = item->parent() == PopupMenu1 ? 1 : 2;
    } else {
        side = Sender == btnZaladujDoPanelu1 ? 1 : 2;
    }

    QString text, caption;
    if (command >= 100) {
        const int set = command >= 200 ? 1 : 0;
        const int page = command - (set == 1 ? 200 : 100);
        const QList<TfOkno*> windows = Workspace().DocumentWindows(set);
        const TfOkno* okno = page < windows.size() ? windows.at(page) : nullptr;
        if (!okno) {
            ShowStatus(QStringLiteral("Tego dokumentu nie ma już wśród otwartych."));
            return;
        }
        text = okno->Lines().Text();
        caption = okno->fFileName.isEmpty() ? okno->fShowName : okno->fFileName;
    } else if (command == 1) {
        ClipboardService& clipboard = Clipboard();
        clipboard.Open();
        const QMimeData* data = clipboard.Data();
        text = data && data->hasText() ? data->text() : QString();
        clipboard.Close();
        if (text.isEmpty()) {
            ShowStatus(QStringLiteral("Schowek nie zawiera tekstu."));
            return;
        }
        caption = QStringLiteral("Zawartość schowka:");
    } else {
        const TfOkno* okno = Workspace().ActiveOkno();
        if (!okno) {
            ShowStatus(QStringLiteral("Nie ma aktywnego dokumentu."));
            return;
        }
        text = okno->Lines().Text();
        caption = QStringLiteral("Plik aktualny:");
    }
    SetSide(side, text, caption);
    if (!FLines1.isEmpty() && !FLines2.isEmpty())
        btnAnalizaClick();
}

void TfPorownywarka::ShowStatus(const QString& Text) { Status->showMessage(Text); }

QString TfPorownywarka::StatusText() const { return Status->currentMessage(); }

// ---- comparing ----

bool TfPorownywarka::Comparing() const { return FDiff->Running(); }

void TfPorownywarka::EndWait()
{
    TimerAnaliza->stop();
    if (FWaiting) {
        FWaiting = false;
        EndWaitCursor();
    }
}

void TfPorownywarka::ClearResult()
{
    const bool shown = FDiff->Count() > 0;
    FDiff->Clear();
    EndWait();
    // Numbers and colours of the result go with it.
    if (shown && CodeEdit1 && CodeEdit2) {
        CodeEdit1->viewport()->update();
        CodeEdit2->viewport()->update();
    }
}

void TfPorownywarka::btnAnalizaClick()
{
    ClearResult();
    if (FLines1.isEmpty() || FLines2.isEmpty())
        return;
    // Counts of an earlier comparison would read as this one's.
    Status->clearMessage();
    const TDiffKeyOptions options{mnuIgnoreBlanks->isChecked(), mnuIgnoreCase->isChecked()};
    TDiffKeyArrays keys = MakeDiffKeys(FLines1, FLines2, options);
    FDiff->Start(std::move(keys.Keys1), std::move(keys.Keys2));
    FSliceGeneration = FDiff->Generation();
    BeginWaitCursor();
    FWaiting = true;
    TimerAnaliza->start();
}

void TfPorownywarka::btnAnalizaButtonClick()
{
    // Typed names count as chosen: nobody expects Enter in each field before comparing.
    LoadTypedName(1);
    LoadTypedName(2);
    if (FLines1.isEmpty() || FLines2.isEmpty()) {
        // A load that failed has said why; otherwise the missing side is named.
        if (StatusText().isEmpty())
            ShowStatus(FLines1.isEmpty() ? QStringLiteral("Wskaż plik do porównania po lewej stronie.")
                                         : QStringLiteral("Wskaż plik do porównania po prawej stronie."));
        return;
    }
    // A name loaded just now has started the comparison already.
    if (!Comparing())
        btnAnalizaClick();
}

void TfPorownywarka::CompareSlice()
{
    // A slice of a comparison that was ended or replaced meanwhile does nothing.
    if (FDiff->Generation() != FSliceGeneration || !FDiff->Running()) {
        EndWait();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    bool finished = FDiff->Step(SliceBudget);
    while (!finished && SliceMilliseconds > 0 && clock.elapsed() < SliceMilliseconds)
        finished = FDiff->Step(SliceBudget);
    if (!finished)
        return;
    EndWait();
    if (FDiff->Failed()) {
        ShowStatus(QStringLiteral("Nie udało się porównać plików: są za duże (za dużo linii lub za mało pamięci)."));
        return;
    }
    if (!FDiff->Cancelled())
        DisplayDiffs();
}

// ---- the result ----

void TfPorownywarka::DisplayDiffs()
{
    QString left, right;
    const std::vector<TDiff::TCompareRec>& rows = FDiff->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TDiff::TCompareRec& row = rows[i];
        if (i > 0) {
            left += u'\n';
            right += u'\n';
        }
        if (row.Kind != TDiff::Added)
            left += FLines1.at(row.Line1);
        if (row.Kind != TDiff::Deleted)
            right += FLines2.at(row.Line2);
    }
    for (auto [edit, text] : {std::pair{CodeEdit1, &left}, std::pair{CodeEdit2, &right}}) {
        TSyntMemoCore* core = edit->Core();
        core->BeginUpdate();
        core->Lines()->SetTextStr(*text);
        core->SetCaretPos(TCaretPos{0, 0});
        core->EndUpdate(true);
    }
    const TDiff::TDiffStats& stats = FDiff->DiffStats();
    ShowStatus(QStringLiteral("Dodanych linii %1, Zmodyfikowanych %2, Usuniętych %3")
                   .arg(stats.Added)
                   .arg(stats.Modified)
                   .arg(stats.Deleted));
}

const TDiff::TCompareRec* TfPorownywarka::RowAt(int Line) const
{
    if (FDiff->Cancelled() || Line < 0 || Line >= FDiff->Count())
        return nullptr;
    return &FDiff->Compares(Line);
}

void TfPorownywarka::LineNumber(TSyntMemoCore* Sender, int Line, QString& Number) const
{
    const TDiff::TCompareRec* row = RowAt(Line);
    if (!row)
        return;
    // A filler line stands for a line of the other side only: it gets no number.
    const int line = Sender == CodeEdit1->Core() ? row->Line1 : row->Line2;
    Number = line < 0 ? QString() : QString::number(line + 1);
}

void TfPorownywarka::LineStyle(int Line, TSyntaxFormat*& Style) const
{
    const TDiff::TCompareRec* row = RowAt(Line);
    if (!row)
        return;
    switch (row->Kind) {
    case TDiff::Added: Style = SyntStyles->Styles()->Items(0); break;
    case TDiff::Modified: Style = SyntStyles->Styles()->Items(1); break;
    case TDiff::Deleted: Style = SyntStyles->Styles()->Items(2); break;
    default: break;
    }
}

void TfPorownywarka::CoupleScroll(TSyntMemoCore* From, TSyntMemoCore* To)
{
    if (FCoupling)
        return;
    FCoupling = true;
    To->SetTopLine(From->TopLine());
    FCoupling = false;
}

void TfPorownywarka::SzukajZmian(QObject* Sender)
{
    if (FDiff->Count() == 0 || FDiff->Cancelled())
        return;
    TSyntMemoCore* core = CodeEdit1->Core();
    const int count = core->Lines()->Count();
    if (count <= 0)
        return;
    const int step = Sender == static_cast<QObject*>(btnWstecz) ? -1 : 1;
    const int start = std::clamp(core->CaretPos().Y, 0, count - 1);
    int line = start;
    do {
        line = (line + step + count) % count;
        if (const TDiff::TCompareRec* row = RowAt(line); row && row->Kind != TDiff::Unchanged)
            break;
    } while (line != start);
    core->SetCaretPos(TCaretPos{0, line});
    core->ScrollCaret();
}
