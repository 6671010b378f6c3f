#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecHorzRuler.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/EditorShotDrag.h"
#include "tools/shot/EditorShotEmbed.h"
#include "tools/shot/EditorShotFold.h"
#include "tools/shot/EditorShotMouse.h"
#include "tools/shot/EditorShotHint.h"
#include "tools/shot/EditorShotEdits.h"
#include "tools/shot/EditorShotScript.h"
#include "tools/shot/EditorShotTree.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotAnalysis.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <utility>

namespace {

QSize SizeOption()
{
    const QStringList parts = ShotOption(QStringLiteral("size")).split(u'x');
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.value(0).toInt(&okWidth);
    const int height = parts.value(1).toInt(&okHeight);
    if (parts.size() == 2 && okWidth && okHeight && width > 0 && height > 0)
        return QSize(width, height);
    return QSize(1280, 800);
}

// The span of "--select FROM-TO" as character offsets, FROM <= TO; false when none or malformed.
bool SelectOption(int& From, int& To)
{
    const QStringList parts = ShotOption(QStringLiteral("select")).split(u'-');
    bool okFrom = false;
    bool okTo = false;
    From = parts.value(0).toInt(&okFrom);
    To = parts.value(1).toInt(&okTo);
    if (parts.size() != 2 || !okFrom || !okTo || From < 0 || To < 0)
        return false;
    if (From > To)
        std::swap(From, To);
    return true;
}

void ApplySelection(TSyntMemoCore* core)
{
    int from = 0;
    int to = 0;
    if (!SelectOption(from, to)) {
        if (!ShotOption(QStringLiteral("select")).isEmpty())
            QTextStream(stderr) << "taldrix-shot: --select wants FROM-TO\n";
        return;
    }
    if (!ShotSwitch(QStringLiteral("column"))) {
        core->SetSelection(from, to - from, false);
        return;
    }
    // The block's corners are the screen columns of both offsets, so tabs widen it as drawn.
    core->SetOptions(core->Options() | soEnableBlockSel);
    const TCaretPos a = core->LinesPosToLog(core->StrPosToCaretPos(TextPos(from)));
    const TCaretPos b = core->LinesPosToLog(core->StrPosToCaretPos(TextPos(to)));
    core->SetCaretPos(core->StrPosToCaretPos(TextPos(to)));
    core->SetSelRect(QRect(QPoint(a.X, a.Y), QPoint(b.X, b.Y)));
}

void ShowFromTop(TSyntMemoCore* core)
{
    // Moving the caret to the span's end scrolled the view; the picture starts at the top.
    if (!ShotOption(QStringLiteral("select")).isEmpty())
        core->SetTopLine(0);
}

}  // namespace

QWidget* EditorShot(const QString& file)
{
    if (ShotSwitch(QStringLiteral("edits")))
        return EditsShot();
    auto* memo = new TSyntaxMemo;
    memo->resize(SizeOption());
    TSyntMemoCore* core = memo->Core();
    core->HorzRuler()->SetVisible(true);
    core->SetShowRightMargin(true);
    // The gutter: line numbers, then the line-state strip, then the fold buttons.
    TGutter* gutter = core->Gutter();
    const int bandWidths[] = {40, 4, 14};
    for (int width : bandWidths)
        gutter->Bands()->Add()->SetWidth(width);
    gutter->SetWidth(40 + 4 + 14);
    core->LineNumbers()->SetBand(0);
    core->LineNumbers()->SetAlignment(taRightJustify);
    core->LineNumbers()->SetMargin(4);
    core->LineStateDisplay()->SetBand(1);
    core->LineStateDisplay()->SetUnchangedColor(clSilver);
    gutter->SetExpBtnBand(2);
    QString path = ShotOption(QStringLiteral("open"));
    if (path.isEmpty())
        path = file;
    QString text = QStringLiteral("Zażółć gęślą jaźń\n");
    if (QFile f(path); !path.isEmpty()) {
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
        else
            QTextStream(stderr) << "taldrix-shot: cannot read " << path << '\n';
    }
    const QString library = ShotOption(QStringLiteral("lexlib"));
    if (!library.isEmpty()) {
        RegisterLexerClasses();
        // The lexers belong to the window, so they go with it.
        auto* lexers = new TSyntaxManager(memo);
        try {
            lexers->LoadFromFile(library);
            memo->SetSyntaxAnalyzer(lexers->AnalyzerForFile(path));
        } catch (const std::exception& e) {
            QTextStream(stderr) << "taldrix-shot: cannot load " << library << ": " << e.what() << '\n';
        }
    }
    memo->Core()->SetText(text);
    ApplyEmbedOptions(memo);
    ApplySelection(memo->Core());
    memo->show();
    // An unfocused editor hides its selection; the picture shows it as the user typing sees it.
    memo->activateWindow();
    memo->setFocus();
    ApplyDragOver(memo);
    // The staples and folds come from the analysis's last pass: the picture waits for it.
    AwaitAnalysis(memo->Core());
    memo->viewport()->update();
    ApplyFoldOptions(memo->Core());
    ShowFromTop(memo->Core());
    ApplyPreedit(memo);
    ApplySyncRange(memo->Core());
    ApplyMouseDrag(memo);
    ApplyHintOptions(memo);
    ApplyScript(memo);
    return WithSyntaxTree(memo);
}
