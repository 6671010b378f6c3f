/*
 * Shows a completion list open over a small editor and returns both as one picture. The list gets
 * its styles, kind images and two parallel sets of strings, plain names and formatted lines,
 * before it opens at a caret position. Pending events are then processed so that both windows are
 * drawn, and the two are grabbed separately and painted together. The editor, the images and the
 * list are children of the window and go with it.
 */
#include "editing/popups/ecFormattedPopupList.h"
#include "editor/ecSyntMemo.h"
#include "platform/Font.h"
#include "tools/shot/ListStyles.h"
#include "tools/shot/Shots.h"
#include "tools/shot/ShotPicture.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace {

// Three 16-pixel kind marks: function, variable, class.
QImage KindImages()
{
    // Three cells of 16 pixels lie side by side. Each mark is 14 pixels with a one-pixel margin,
    // so the third starts at x = 33.
    QImage strip(48, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    const std::pair<QColor, QString> kinds[] = {
        {QColor(0x3a, 0x6e, 0xc8), QStringLiteral("f")},
        {QColor(0x2e, 0x9a, 0x4a), QStringLiteral("v")},
        {QColor(0xd0, 0x7a, 0x1c), QStringLiteral("k")},
    };
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < 3; ++i) {
        const QRect box(i * 16 + 1, 1, 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(kinds[i].first);
        p.drawRoundedRect(box, 3, 3);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, kinds[i].second);
    }
    return strip;
}

}  // namespace

QWidget* FormattedListShot(const QString&)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Lista uzupełniania"));
    window->setGeometry(40, 40, 560, 340);
    auto* memo = new TSyntaxMemo(window);
    memo->setGeometry(0, 0, 560, 340);
    memo->Core()->SetText(QStringLiteral("procedure Start;\nbegin\n  Za\nend;\n"));
    window->show();
    memo->setFocus();

    TSyntStyles* styles = ThreeColumnListStyles(window);
    auto* images = new TImageList(window);
    images->Add(KindImages());

    auto* list = new TFormattedSyntMemoPopupList(window);
    list->SetSyntMemo(memo);
    list->SetStyles(styles);
    list->SetImages(images);
    list->SetAutoSize(true);
    list->SetSortType(asItems);
    // The image field is the index of a mark in the KindImages strip. Several kinds share a mark:
    // a procedure uses the one for functions, a constant the one for variables.
    struct Entry {
        int image;
        const char* kind;
        const char* name;
        const char* type;
    };
    const Entry entries[] = {
        {0, "funkcja", "ZapiszPlik", "Boolean"},
        {0, "funkcja", "ZażółćGęśląJaźń", "string"},
        {1, "zmienna", "ŚcieżkaDomowa", "string"},
        {2, "klasa", "TZakładka", "TObject"},
        {0, "procedura", "ZamknijOkno", ""},
        {1, "zmienna", "ZnakŁamania", "Char"},
        {0, "funkcja", "ZnajdźTekst", "Integer"},
        {2, "klasa", "TZestawZnaków", "TPersistent"},
        {1, "stała", "ZakresMaks", "Integer"},
        {0, "funkcja", "ZliczWiersze", "Integer"},
    };
    // Both lists are filled in the same pass, so a name and its formatted line have the same
    // index; an entry added to one must be added to the other.
    QStringList items;
    QStringList display;
    for (const Entry& e : entries) {
        const QString n = QString::fromUtf8(e.name);
        items << n;
        // For the first entry the result is \i0\\s2\funkcja\tl\\s1\ZapiszPlik\tr\\s3\Boolean. The
        // three strings go in through one arg call, so a percent sign in one of them would not be
        // taken for a placeholder.
        display << QStringLiteral("\\i%1\\\\s2\\%2\\tl\\\\s1\\%3\\tr\\\\s3\\%4")
                       .arg(e.image)
                       .arg(QString::fromUtf8(e.kind), n, QString::fromUtf8(e.type));
    }
    list->SetItems(items);
    list->SetDisplayItems(display);
    // Column 4 of the third line is just behind the typed "Za", where a completion would be asked
    // for.
    list->ShowPopup(TCaretPos{4, 2});
    list->ListBox()->SetItemIndex(2);
    // Showing and laying out a window can queue further events, so one pass may not be enough
    // before the grab.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();

    // The popup is a window of its own: the picture lays it over the editor's window where
    // the screen shows it.
    const QPixmap under = window->grab();
    // Both geometries are in screen coordinates, and the subtraction makes the popup's relative to
    // the window. With the window at 40,40 a popup at 100,120 lands at 60,80.
    const QRect popup = list->Container()->geometry().translated(-window->geometry().topLeft());
    // The picture grows where the popup reaches past the right or lower edge of the window; the
    // added area stays white.
    QPixmap picture(under.rect().united(popup).size());
    picture.fill(Qt::white);
    {
        // The block ends the painter before the picture is handed on.
        QPainter p(&picture);
        p.drawPixmap(0, 0, under);
        if (list->Visible())
            p.drawPixmap(popup.topLeft(), list->Container()->grab());
    }
    return PictureInPlaceOf(window, picture);
}
