#include "tools/shot/ParamsShot.h"

#include "editing/popups/ecParamCompletion.h"
#include "editing/popups/ecSelCharPopup.h"
#include "editing/popups/ecToolHint.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTextStream>

ParamsShotPopups OpenParamsShotPopups(TSyntaxMemo* Memo, const QStringList& Declarations, TCaretPos GridAt)
{
    ParamsShotPopups popups;
    // The grid first: the hint follows the caret and would close when it moved away.
    auto* picker = new TecSelCharPopup(Memo);
    picker->SetSyntMemo(Memo);
    Memo->SetCharset(TFontCharset(238));
    const TCaretPos caret = Memo->Core()->CaretPos();
    Memo->Core()->SetCaretPos(GridAt);
    picker->Execute();
    picker->SetSelChar(QChar(0xb9));
    Memo->Core()->SetCaretPos(caret);
    popups.Picker = picker;

    auto* params = new TParamCompletion(Memo);
    params->SetDeclSeparator(u',');
    params->SetSyntMemo(Memo);
    params->OnGetParams = [params, Declarations](QObject*, const QString&, int) {
        for (const QString& d : Declarations)
            params->AddItem(d);
    };
    params->Execute();
    popups.Params = params;
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return popups;
}

QPixmap GrabWithPopups(QWidget* Window)
{
    const QPixmap under = Window->grab();
    const QPoint origin = Window->geometry().topLeft();
    QRect all = under.rect();
    std::vector<QWidget*> floating;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Window && w->isVisible() && (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip) {
            floating.push_back(w);
            all = all.united(w->geometry().translated(-origin));
        }
    QPixmap picture(all.size());
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.translate(-all.topLeft());
    p.drawPixmap(0, 0, under);
    for (QWidget* w : floating)
        p.drawPixmap(w->geometry().translated(-origin).topLeft(), w->grab());
    return picture;
}

void ParamPopupsShot(TSyntaxMemo* Memo, std::vector<ShotLayer>& Layers)
{
    // The hint for the call on line 24 of the shop fixture, at its second argument, and the
    // grid at the right, clear of the two lists the picture shows already.
    TSyntMemoCore* core = Memo->Core();
    if (core->LineCount() < 24)
        return;
    core->SetCaretPos(TCaretPos{33, 23});
    OpenParamsShotPopups(Memo, {QStringLiteral("dodaj(string $nazwa, float $cena, int $ilosc = 1): void")},
                         TCaretPos{76, 1});
    const QWidget* window = Memo->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip)
            Layers.push_back({w->geometry(), w->grab()});
}

QWidget* ParamsShot(const QString& file)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Podpowiedź parametrów"));
    window->setGeometry(40, 80, 760, 560);
    auto* memo = new TSyntaxMemo(window);
    memo->setGeometry(0, 0, 760, 560);

    const QString path = file.isEmpty() ? QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php") : file;
    QString text;
    if (QFile f(path); f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.readAll());
    else
        QTextStream(stderr) << "taldrix-shot: cannot read " << path << '\n';
    text += QStringLiteral("$koszyk->dodaj('Zeszyt w kratkę', ");

    RegisterLexerClasses();
    auto* lexers = new TSyntaxManager(window);
    try {
        lexers->LoadFromFile(QCoreApplication::applicationDirPath() + QStringLiteral("/data/LexLib.lxl"));
        memo->SetSyntaxAnalyzer(lexers->AnalyzerForFile(QStringLiteral("sklep.php")));
    } catch (const std::exception& e) {
        QTextStream(stderr) << "taldrix-shot: cannot load the lexer library: " << e.what() << '\n';
    }
    memo->Core()->SetText(text);
    window->show();
    memo->setFocus();
    AwaitAnalysis(memo->Core());
    memo->Core()->SetCaretStrPos(memo->Core()->TextLength());
    const int lastLine = memo->Core()->CaretPos().Y;
    OpenParamsShotPopups(memo, {QStringLiteral("dodaj(string $nazwa, float $cena, int $ilosc = 1): void")},
                         TCaretPos{8, lastLine});

    const QPixmap picture = GrabWithPopups(window);
    return PictureInPlaceOf(window, picture);
}
