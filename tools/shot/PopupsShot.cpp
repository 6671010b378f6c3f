/*
 * Composes one picture from an editor and the popups opened over it. The fixture text is changed
 * to hold two places where a popup makes sense, the editor is shown and its analysis awaited, then
 * each popup is opened at its caret position and grabbed into a list of layers. The layers keep
 * screen positions and are painted over the window's picture at the end, since grabbing the window
 * does not include other top-level windows.
 */
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecTemplatePopup.h"
#include "editing/popups/ecToolHint.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Font.h"
#include "tools/shot/ListStyles.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"
#include "tools/shot/ShotAnalysis.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>

namespace {

// A few turns of the event loop let pending layout, paint and queued calls run before a grab. The
// count is fixed, so it does not wait for the analysis; AwaitAnalysis does that.
void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// An empty path selects the bundled sklep.php. A file that cannot be opened gives an empty string,
// not an error.
QString Fixture(const QString& file)
{
    QFile f(file.isEmpty() ? QStringLiteral(TALDRIX_SHOT_DATA "/sklep.php") : file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Prefers the library next to the program and falls back to the one in the source tree. The result
// may be null, so the caller tests it before use.
TSyntAnalyzer* PhpLexer(QObject* owner)
{
    auto* lib = new TSyntaxManager(owner);
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data/LexLib.lxl");
    lib->LoadFromFile(QFile::exists(beside) ? beside : QStringLiteral(TALDRIX_SHOT_DATA "/../../../data/LexLib.lxl"));
    return lib->AnalyzerForFile(QStringLiteral("sklep.php"));
}

}  // namespace

QWidget* PopupsShot(const QString& file)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Podpowiedzi w edytorze"));
    window->setGeometry(40, 40, 900, 620);
    auto* memo = new TSyntaxMemo(window);
    memo->setGeometry(0, 0, 900, 620);
    TSyntAnalyzer* lexer = PhpLexer(window);
    if (lexer)
        memo->SetSyntaxAnalyzer(lexer);
    QStringList lines = Fixture(file).split(QLatin1Char('\n'));
    // A template name typed in a method body, and an object waiting for its member.
    lines.insert(13, QStringLiteral("        fo"));
    // Trailing empty lines go so that the object's line directly follows the code and is the last
    // one, where the completion caret looks for it.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines << QStringLiteral("$koszyk->");
    memo->SetText(lines.join(QLatin1Char('\n')));
    TSyntMemoCore* core = memo->Core();
    if (core->SyntObj())
        core->SyntObj()->CompleteAnalysis();
    window->show();
    memo->setFocus();
    AwaitAnalysis(core);
    Settle();

    std::vector<ShotLayer> layers;

    // The template list with the code of its selected entry beside it.
    auto* templates = new TTemplatePopup(window);
    templates->SetSyntMemo(memo);
    templates->SetSortType(ctsName);
    const struct {
        const char* name;
        const char* desc;
        QStringList code;
    } own[] = {
        {"fori", "pętla for z licznikiem", {"for ($i = 0; $i < |; $i++) {", "}"}},
        {"komentarz", "komentarz dokumentujący", {"/**", " * |", " */"}},
    };
    for (const auto& t : own) {
        TCodeTemplate* item = templates->Templates()->Add();
        item->SetName(QString::fromUtf8(t.name));
        item->SetDescription(QString::fromUtf8(t.desc));
        item->Code()->SetStrings(t.code);
    }
    templates->ToolHint()->SetActive(true);
    core->SetCaretPos(TCaretPos{10, 13});
    templates->Execute();
    templates->ListBox()->SetItemIndex(2);
    Settle();
    if (templates->Visible()) {
        // The geometry of a top-level window is in screen coordinates; it is turned into window
        // coordinates only when the picture is composed.
        layers.push_back({templates->Container()->geometry(), templates->Container()->grab()});
        if (QWidget* hint = templates->ToolHint(); hint->isVisible())
            layers.push_back({hint->geometry(), hint->grab()});
    }

    // The completion list of the object's members, formatted in three columns.
    TSyntStyles* styles = ThreeColumnListStyles(window);
    auto* completion = new TAutoCompletePopup(window);
    completion->SetSyntMemo(memo);
    completion->SetStyles(styles);
    completion->SetAutoSize(true);
    completion->SetSortType(asItems);
    completion->OnGetAutoCompleteList = [](QObject*, TCaretPos, QStringList& items, QStringList& display) {
        const char* members[][3] = {
            {"metoda", "dodaj", "void"},
            {"metoda", "suma", "float"},
            {"pole", "pozycje", "array"},
            {"metoda", "wyczyść", "void"},
            {"metoda", "zapiszDoPliku", "bool"},
            {"stała", "RABAT_MAKS", "float"},
        };
        // Both lists grow together, so an index means the same member in each: items holds the
        // bare name, display the formatted row. For dodaj the row is
        // \s2\metoda\tl\\s1\dodaj\tr\\s3\void, with s1 to s3 picking the styles and two tabs
        // parting the three columns.
        for (const auto& m : members) {
            items << QString::fromUtf8(m[1]);
            display << QStringLiteral("\\s2\\%1\\tl\\\\s1\\%2\\tr\\\\s3\\%3")
                           .arg(QString::fromUtf8(m[0]), QString::fromUtf8(m[1]), QString::fromUtf8(m[2]));
        }
    };
    // The last line, "$koszyk->", is nine characters long, so column 9 puts the caret right after
    // the arrow.
    core->SetCaretPos(TCaretPos{9, core->LineCount() - 1});
    completion->Execute();
    completion->ListBox()->SetItemIndex(1);
    Settle();
    if (completion->Visible())
        layers.push_back({completion->Container()->geometry(), completion->Container()->grab()});

    ParamPopupsShot(memo, layers);

    // The popups are windows of their own: the picture lays them over the editor's window
    // where the screen shows them.
    const QPixmap under = window->grab();
    // The picture grows to the right and down when a popup reaches past the window. With the
    // window at (40, 40), a 300 by 200 popup at screen (500, 600) lands at (460, 560) and makes a
    // 900 by 620 picture 900 by 760.
    QRect area = under.rect();
    for (const ShotLayer& layer : layers)
        area = area.united(layer.rect.translated(-window->geometry().topLeft()));
    QPixmap picture(area.size());
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        // Layers are painted in the order they were added, so a later popup covers an earlier one
        // where they overlap.
        for (const ShotLayer& layer : layers)
            p.drawPixmap(layer.rect.topLeft() - window->geometry().topLeft(), layer.pixmap);
    }
    return PictureInPlaceOf(window, picture);
}
