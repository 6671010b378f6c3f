// The link highlighter and a spell checker on a short Polish text, above the dictionaries
// dialog of that checker's dictionary. The editor control does not paint text yet, so the
// text is drawn here in a plain panel, each range the highlighters found in the style
// they hand to the editor (its font colour and attributes, its bottom border).

#include "editing/highlight/DictionariesDlg.h"
#include "editing/highlight/ecDictionary.h"
#include "editing/highlight/ecHyperlinkHighlighter.h"
#include "editing/highlight/ecSpellChecker.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/AppFolders.h"
#include "platform/Font.h"
#include "tools/shot/Shots.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Draws the editor's text one character at a time and asks the highlighters for the styles at each
// position. It keeps plain pointers and deletes none of them, so the editor and the highlighters
// must exist whenever it paints.
class MarkedText : public QWidget {
public:
    MarkedText(TSyntMemoCore* Editor, std::vector<TCustomHighlighter*> Highlighters, QWidget* Parent)
        : QWidget(Parent), FEditor(Editor), FHighlighters(std::move(Highlighters))
    {
        setMinimumHeight(90);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QFont font(QStringLiteral("Liberation Mono"), 10);
        p.setFont(font);
        const QFontMetrics fm(font);
        const QString& text = FEditor->Lines()->GetTextStr();
        int x = 6;
        // drawText places text by its baseline, so the first line starts one ascent below the top
        // margin of 8 pixels.
        int y = 8 + fm.ascent();
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Line-end characters are not drawn but still count in i, because the highlighters are
            // asked by offset in the whole text. In "a\r\nb" the letter b is asked for at 3,
            // though it stands first on its line.
            if (c == u'\r')
                continue;
            if (c == u'\n') {
                x = 6;
                y += fm.height() + 4;
                continue;
            }
            TStyleEntries entries;
            for (TCustomHighlighter* h : FHighlighters)
                h->GetStyleList(i, entries);
            QColor colour = Qt::black;
            // A fresh copy for each character, so an underline does not carry over to the next
            // one.
            QFont f = font;
            const TSyntaxFormat* border = nullptr;
            // Later entries win: the last style that is not background-only sets colour and
            // underline, and the last one with a bottom border sets the border. The two are chosen
            // separately, so a character can take its colour from one style and its border from
            // another.
            for (int k = 0; k < entries.Count(); ++k) {
                const TSyntaxFormat* s = entries.Items(k)->Style();
                if (s->FormatType() != ftBackGround) {
                    colour = ColorToQColor(s->Font()->Color());
                    f.setUnderline(s->Font()->Style().testFlag(fsUnderline));
                }
                if (s->BorderTypeBottom() != blNone)
                    border = s;
            }
            p.setFont(f);
            p.setPen(colour);
            p.drawText(x, y, QString(c));
            const int w = fm.horizontalAdvance(c);
            if (border) {
                p.setPen(ColorToQColor(border->BorderColorBottom()));
                // Each piece is as wide as its character, so the pieces under neighbouring
                // characters join into one line, 3 pixels below the baseline.
                DrawBorderLine(p, border->BorderTypeBottom(), QPoint(x, y + 3), QPoint(x + w, y + 3));
            }
            x += w;
        }
    }

private:
    TSyntMemoCore* FEditor;
    std::vector<TCustomHighlighter*> FHighlighters;
};

}  // namespace

// Prepares the text and the dictionary first, then runs both highlighters, and only then builds
// the panel that reads their results.
QWidget* SpellShot(const QString& file)
{
    SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Taldrix"));
    window->resize(560, 420);
    auto* layout = new QVBoxLayout(window);

    auto* editor = new TSyntMemoCore(window);
    QString text = QStringLiteral("Zażółć gęślą jaźń, pisze Ala na www.example.pl\n"
                                  "lub ala@example.com. Kotek ma mleko i bląd.\n");
    // A named FILE replaces the fixture text; without one, or when it cannot be opened, the
    // fixture stays.
    if (QFile f(file); !file.isEmpty() && f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.readAll());
    editor->SetText(text);

    // A small Polish list in the user data folder, where the user's lists live.
    auto* dict = new TecDictionary(window);
    const QString path = Folders().dataFolder + QStringLiteral("polski.dic");
    {
        // The list is read from memory and saved as a file, which the dictionary is then given by
        // path. Apart from letter case, "bląd" is the one word of the fixture text missing here;
        // the parts of the two addresses are listed as well.
        TecDictionaryWords list(nullptr);
        QByteArray bytes = QStringLiteral("ESWL;\"Polski\";\"pl\"\r\nala\r\nexample\r\ngęślą\r\ni\r\njaźń\r\nkotek\r\n"
                                          "lub\r\nma\r\nmleko\r\nna\r\npisze\r\npl\r\ncom\r\nwww\r\nzażółć\r\n")
                               .toUtf8()
                               .prepend("\xEF\xBB\xBF");
        QBuffer words(&bytes);
        words.open(QIODevice::ReadOnly);
        list.LoadFromDevice(words, path);
        list.Save(path);
    }
    dict->Add(QStringLiteral("Polski"), path);

    auto* links = new THyperlinkHighlighter(window);
    links->SetDocumentWindowRules();
    links->SetEditor(editor);
    links->Analyze(false);
    auto* checker = new TecSpellChecker(window);
    checker->SetEditor(editor);
    checker->SetDictionary(dict);
    checker->Analyze(false);

    layout->addWidget(new MarkedText(editor, {links, checker}, window));
    auto* dlg = new TDictionariesDlg(window);
    // As a plain child widget the dialog takes its place in the layout. As a window of its own it
    // would be left out of the grab of the main widget.
    dlg->setWindowFlags(Qt::Widget);
    dlg->SetDictionary(dict);
    // Index 2 is the third row; with fewer rows topLevelItem gives null and no row becomes
    // current.
    dlg->List->setCurrentItem(dlg->List->topLevelItem(2));
    layout->addWidget(dlg, 1);
    window->show();
    return window;
}
