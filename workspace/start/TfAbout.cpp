/*
 * Builds a small tabbed dialog with a program page, a component table and, when a licence file can
 * be read, a licence page. The constructor does the building; afterwards the dialog's own handlers
 * react to clicks on the logo and double clicks in the table. Both end in OpenStartAddress, which
 * filters an address before the desktop sees it and also serves the start window. It returns
 * whether the address was opened, and both handlers ignore the result.
 */
#include "workspace/start/TfAbout.h"

#include "platform/AppServices.h"
#include "storage/LumFMUtilsOpen.h"
#include "workspace/start/AboutComponents.h"
#include "workspace/start/StartPictures.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

bool OpenStartAddress(const QString& Address)
{
    // Addresses reach the desktop only when they cannot start a program.
    const QUrl url = OpenableUrl(Address);
    // The test comes first, so an address that OpenableUrl turns into an invalid URL is never
    // handed to the desktop and yields false.
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString TfAbout::MakerSite() { return QStringLiteral("https://www.taldrix.pl/"); }

TfAbout::TfAbout(const QString& Version, const QString& LicenceFile, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("O programie"));
    resize(480, 340);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);

    // Created without a parent, since addTab below reparents the page into the tab widget, which
    // then owns it.
    tsProgram = new QWidget;
    tsProgram->setObjectName(QStringLiteral("tsProgram"));
    auto* picture = new QLabel(tsProgram);
    picture->setPixmap(ProgramPicture());
    picture->setGeometry(20, 20, 120, 120);
    auto* name = new QLabel(QStringLiteral("Taldrix"), tsProgram);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    name->setGeometry(160, 24, 280, 40);
    Label2 = new QLabel(Version, tsProgram);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setGeometry(160, 70, 280, 22);
    auto* year = new QLabel(QStringLiteral("2014"), tsProgram);
    year->setGeometry(160, 94, 280, 22);
    imgLogo = new QLabel(tsProgram);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(MakerLogo());
    imgLogo->setGeometry(20, 180, 140, 40);
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->setToolTip(MakerSite());
    // QLabel has no click signal, so eventFilter watches the label's mouse events instead.
    imgLogo->installEventFilter(this);
    PageControl1->addTab(tsProgram, QStringLiteral("&Taldrix"));

    tsKomponenty = new QWidget;
    tsKomponenty->setObjectName(QStringLiteral("tsKomponenty"));
    auto* components = new QVBoxLayout(tsKomponenty);
    components->addWidget(new QLabel(QStringLiteral("Dodatkowe komponenty wykorzystane w programie:")));
    Lista = new QTreeWidget;
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setRootIsDecorated(false);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column order must match the item texts below and the index 3 that ListaDblClick reads as
    // the address.
    Lista->setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Autor"), QStringLiteral("Status"),
                            QStringLiteral("Strona domowa")});
    for (const AboutComponent& c : AboutComponents())
        Lista->addTopLevelItem(new QTreeWidgetItem({c.name, c.author, c.licence, c.homePage}));
    for (int column = 0; column < 4; ++column)
        Lista->resizeColumnToContents(column);
    connect(Lista, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ListaDblClick(item); });
    components->addWidget(Lista);
    PageControl1->addTab(tsKomponenty, QStringLiteral("&Komponenty"));

    QFile licence(LicenceFile);
    // isFile turns away a folder, and a failed open is treated like a missing file: the page is
    // left out and both tsLicencja and mLicencja stay null, so code using them must check.
    if (!LicenceFile.isEmpty() && QFileInfo(LicenceFile).isFile() && licence.open(QIODevice::ReadOnly)) {
        tsLicencja = new QWidget;
        tsLicencja->setObjectName(QStringLiteral("tsLicencja"));
        mLicencja = new QPlainTextEdit(tsLicencja);
        mLicencja->setObjectName(QStringLiteral("mLicencja"));
        mLicencja->setReadOnly(true);
        QPalette palette = mLicencja->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        mLicencja->setPalette(palette);
        mLicencja->setPlainText(QString::fromUtf8(licence.readAll()));
        auto* page = new QVBoxLayout(tsLicencja);
        page->addWidget(mLicencja);
        PageControl1->addTab(tsLicencja, QStringLiteral("&Licencja"));
    }
    PageControl1->setCurrentIndex(0);
    App().RegisterCreateWindow(this);
}

// Column 3 holds the home page. The null test covers direct calls, as the method is public.
void TfAbout::ListaDblClick(QTreeWidgetItem* Item)
{
    // A home page that cannot be opened is no error worth a message.
    if (Item)
        OpenStartAddress(Item->text(3));
}

void TfAbout::imgLogoClick() { OpenStartAddress(MakerSite()); }

bool TfAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The press and other buttons pass on to QDialog; a left release is consumed once the click
    // has been handled, so the label does not process it too.
    if (watched == imgLogo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        imgLogoClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
