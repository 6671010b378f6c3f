/*
 * Shows a hint for what the caret stands on, on one of four pages: a plain notice, a picture, a
 * colour or a sample of a CSS block. The methods for the last three prepare their content first
 * and bring their page to the front last, so a false result leaves the page in front where it was.
 * The constructor builds the pages, but the CSS page gets its web view from MakeBrowser on first
 * need. Its content travels through a file, which ShowCSS writes and the view then loads. Double
 * clicks on the picture or the swatch go on to the host.
 */
#include "document/TfPodpowiedzi.h"

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/hints/HintColor.h"
#include "document/hints/HintsCss.h"
#include "editor/ecEmbObj.h"
#include "platform/AppFolders.h"
#include "platform/WebView.h"
#include "storage/database/LumConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include "platform/AtomicFileWriter.h"
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace {

// The picture fills the page as far as its proportions allow, small pictures enlarged too.
class PictureView final : public QLabel {
public:
    explicit PictureView(QWidget* Parent) : QLabel(Parent)
    {
        setAlignment(Qt::AlignCenter);
        // With its usual policy the label would ask for the size of its pixmap, and the picture
        // last drawn would then influence the size of the page that is meant to set it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        setMinimumSize(1, 1);
    }
    void SetPicture(const QPixmap& Picture)
    {
        FPicture = Picture;
        Rescale();
    }
    std::function<void()> OnDoubleClick;

protected:
    void resizeEvent(QResizeEvent* Event) override
    {
        QLabel::resizeEvent(Event);
        Rescale();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (OnDoubleClick)
            OnDoubleClick();
    }

private:
    void Rescale()
    {
        if (FPicture.isNull()) {
            clear();
            return;
        }
        // Scaling starts from the kept original, so repeated resizing does not add blur. A 100x50
        // picture in a 300x300 area becomes 300x150. The area is raised to at least 1x1, because
        // scaling to an empty size gives a null pixmap.
        setPixmap(FPicture.scaled(contentsRect().size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation));
    }
    QPixmap FPicture;
};

// The colour swatch. A see-through colour shows the checkered ground behind it, so "none"
// does not look like white.
class Swatch final : public QWidget {
public:
    // The colour is held by reference: once the owner has assigned its variable, update() is
    // enough to show the new value. The variable must live as long as the swatch paints, so a
    // temporary must not be passed.
    Swatch(QWidget* Parent, const QColor& Color) : QWidget(Parent), FColor(Color) {}
    std::function<void()> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int cell = 8;
        // The two offsets together number the squares from the corner: at (8, 0) the result is 1
        // and the square grey, at (8, 8) it is 2 and the square white. The colour is painted over
        // them, so an alpha of 0 leaves the pattern as it is.
        for (int y = 0; y < height(); y += cell)
            for (int x = 0; x < width(); x += cell)
                painter.fillRect(x, y, cell, cell, ((x + y) / cell) % 2 ? QColor(204, 204, 204) : QColor(Qt::white));
        painter.fillRect(rect(), FColor);
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen outlines a rectangle one pixel wider and higher than its size; taking
        // one off keeps the right and lower edges inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (OnDoubleClick)
            OnDoubleClick();
    }

private:
    const QColor& FColor;
};

QWidget* AddPage(QTabWidget* PC, const char* Name, const QString& Caption)
{
    auto* page = new QWidget(PC);
    page->setObjectName(QString::fromLatin1(Name));
    PC->addTab(page, Caption);
    return page;
}

QLabel* TitleLabel(QWidget* Page, const char* Name)
{
    auto* label = new QLabel(Page);
    label->setObjectName(QString::fromLatin1(Name));
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

TfPodpowiedzi::TfPodpowiedzi(DocumentHost* Host, QWidget* Parent) : QWidget(Parent), FHost(Host)
{
    setObjectName(QStringLiteral("fPodpowiedzi"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    // The pages are switched by what the caret stands on, never by the user.
    PC->tabBar()->hide();
    PC->setDocumentMode(true);
    layout->addWidget(PC);

    pgOgolne = AddPage(PC, "pgOgolne", QStringLiteral("Ogólne"));
    sLabel1 = new QLabel(QStringLiteral("Brak podpowiedzi kontekstowych."), pgOgolne);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    auto* general = new QVBoxLayout(pgOgolne);
    general->addWidget(sLabel1);
    general->addStretch();

    pgIMG = AddPage(PC, "pgIMG", QStringLiteral("IMG"));
    imgLabel1 = TitleLabel(pgIMG, "imgLabel1");
    auto* picture = new PictureView(pgIMG);
    picture->setObjectName(QStringLiteral("Image"));
    picture->OnDoubleClick = [this] { ImageDblClick(); };
    Image = picture;
    imgLabel2 = new QLabel(pgIMG);
    imgLabel2->setObjectName(QStringLiteral("imgLabel2"));
    // The picture's file name, as the document names it: shown as it is.
    imgLabel2->setTextFormat(Qt::PlainText);
    imgLabel2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* images = new QVBoxLayout(pgIMG);
    images->addWidget(imgLabel1);
    images->addWidget(Image, 1);
    images->addWidget(imgLabel2);

    pgCOLOR = AddPage(PC, "pgCOLOR", QStringLiteral("Kolor"));
    colorLabel1 = TitleLabel(pgCOLOR, "colorLabel1");
    auto* swatch = new Swatch(pgCOLOR, ShapeColor);
    swatch->setObjectName(QStringLiteral("Shape"));
    swatch->OnDoubleClick = [this] { ShapeDblClick(); };
    Shape = swatch;
    auto* colors = new QVBoxLayout(pgCOLOR);
    colors->addWidget(colorLabel1);
    colors->addWidget(Shape, 1);

    pgCSS = AddPage(PC, "pgCSS", QStringLiteral("CSS"));
    auto* styles = new QVBoxLayout(pgCSS);
    styles->setContentsMargins(0, 0, 0, 0);

    PC->setCurrentWidget(pgOgolne);
}

bool TfPodpowiedzi::MakeBrowser()
{
    // The web engine starts a process of its own: it is started by the first style block,
    // not by the panel, which the main window makes at start-up.
    if (IECSS)
        return true;
    // On failure IECSS stays null, so the next style block tries again.
    IECSS = CreateWebView(pgCSS);
    if (!IECSS)
        return false;
    // The page shows a document's text: it runs nothing and reads no other local file than
    // the pictures it shows.
    IECSS->SetJavaScriptEnabled(false);
    IECSS->SetLocalFileAccess(false);
    IECSS->Widget()->setObjectName(QStringLiteral("IECSS"));
    pgCSS->layout()->addWidget(IECSS->Widget());
    return true;
}

TfPodpowiedzi::~TfPodpowiedzi() = default;

bool TfPodpowiedzi::ShowInfo(QObject*)
{
    if (PC->currentWidget() != pgOgolne)
        PC->setCurrentWidget(pgOgolne);
    return true;
}

bool TfPodpowiedzi::ShowImage(QObject*, const QString& FileName)
{
    if (PC->currentWidget() == pgIMG && FileName == lastImage)
        return true;
    lastImage = FileName;
    // The decoder follows the file's extension; what it cannot read, or a picture too large to
    // hold, is no hint.
    const QByteArray format = QFileInfo(FileName).suffix().toLower().toLatin1();
    // The list holds lower-case names, which is why the suffix was lowered: FOTO.PNG is looked up
    // as png. A name without a suffix is turned down at once.
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
        return false;
    QImageReader reader(FileName, format);
    reader.setAllocationLimit(EmbeddedPictureAllocationLimitMB);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    static_cast<PictureView*>(Image)->SetPicture(QPixmap::fromImage(image));
    imgLabel1->setText(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    imgLabel2->setText(FileName);
    PC->setCurrentWidget(pgIMG);
    return true;
}

bool TfPodpowiedzi::ShowColor(QObject*, const QString& Color)
{
    const QString text = Color.trimmed();
    if (PC->currentWidget() == pgCOLOR && text == lastColor)
        return true;
    lastColor = text;
    HintColor color;
    // Parsed into a local, so text that is no colour leaves the swatch and its label unchanged.
    if (!ParseHintColor(text, color))
        return false;
    ShapeColor = color.Color;
    Shape->update();
    colorLabel1->setText(color.Label);
    PC->setCurrentWidget(pgCOLOR);
    return true;
}

QString TfPodpowiedzi::DocumentFolder(const TfOkno& Okno)
{
    // The name of a new document, such as Bez nazwy, is no absolute path and so has no folder to
    // offer.
    if (!QDir::isAbsolutePath(Okno.fFileName))
        return {};
    const QString folder = QFileInfo(Okno.fFileName).absolutePath();
    // Only the root folder already ends with a slash: /a/x.css gives /a/, and /x.css gives /
    // rather than //.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString TfPodpowiedzi::ProjectFolder(const TfOkno& Okno)
{
    const TLumConfig* project = Okno.Host().Projekt();
    if (!project || !QDir::isAbsolutePath(project->Value1()))
        return {};
    const QString folder = QFileInfo(project->Value1()).absolutePath();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString TfPodpowiedzi::PreviewFile()
{
    const QString temp = Folders().tempFolder;
    return temp.isEmpty() ? QString() : temp + QStringLiteral("out.html");
}

bool TfPodpowiedzi::ShowCSS(QObject* O, const QString& CSS, const QString& DSC)
{
    QString style = HintsBlockText(CSS);
    const QString picture = QUrl::fromLocalFile(Folders().programFolder + QStringLiteral("data/img/tx.jpg"))
                                .toString(QUrl::FullyEncoded);
    const HintsSample sample = HintsSampleFor(HintsSelectorElement(DSC), picture);
    // The folders come from the document window, so for any other sender, or none, the addresses
    // in the block stay as they were written.
    if (const auto* okno = qobject_cast<const TfOkno*>(O))
        style = HintsRewriteUrls(style, DocumentFolder(*okno), ProjectFolder(*okno),
                                 [](const QString& Path) { return QFileInfo::exists(Path); });
    // An empty block counts as handled: the panel stays as it stands and the web engine is not
    // started for it.
    if (style.isEmpty())
        return true;
    if (PC->currentWidget() == pgCSS && style == lastCSS)
        return true;
    lastCSS = style;

    const QString path = PreviewFile();
    if (path.isEmpty() || !MakeBrowser())
        return false;
    // The file has to be complete before the view is sent to it. When the write fails, the view is
    // not touched and keeps the page it had.
    if (!WriteFileAtomically(path, HintsPreviewPage(style, sample).toUtf8()))
        return false;
    // IECSSTag is 0 until the view has been sent to the file once. Later blocks are written to the
    // same path, so a reload is what brings in the new text.
    if (IECSSTag != 0) {
        IECSS->Reload();
    } else {
        IECSS->Navigate(QUrl::fromLocalFile(path));
        IECSSTag = 1;
    }
    PC->setCurrentWidget(pgCSS);
    return true;
}

void TfPodpowiedzi::ImageDblClick()
{
    // The host hands only harmless local files to the desktop's program for them.
    if (FHost && !lastImage.isEmpty())
        FHost->OpenUrl(QUrl::fromLocalFile(lastImage));
}

void TfPodpowiedzi::ShapeDblClick()
{
    // The host is given the label that came from ParseHintColor, not the text the document holds.
    if (FHost)
        FHost->PaletaKolorowWybierzKolor(this, colorLabel1->text());
}
