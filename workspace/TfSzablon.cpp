#include "workspace/TfSzablon.h"

#include "document/DocumentRoles.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "workspace/TemplateBrowser.h"
#include "platform/WindowHeader.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The document file a template names, when it is a file of the template's own folder (or
// below it): a name that climbs out, an absolute one or a link leading out is refused, as
// is anything that is not a regular file. Empty when refused.
QString templateDocument(const QString& templateFile, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(relative))
        return {};
    const QString folder = QFileInfo(templateFile).absolutePath();
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    const QFileInfo target(path);
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString real = target.canonicalFilePath();
    if (base.isEmpty() || real.isEmpty() || !real.startsWith(base + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return {};
    return path;
}

}  // namespace

TfSzablon::TfSzablon(DocumentsRole& Documents, QWidget* owner, const QString& Root)
    : QDialog(owner), FDocuments(Documents)
{
    setObjectName(QStringLiteral("fSzablon"));
    setWindowTitle(QStringLiteral("Nowy z szablonu"));
    setModal(true);

    const WindowHeader header = MakeWindowHeader(this, QStringLiteral("Nowy dokument z szablonu"),
                                                 QStringLiteral("Utwórz nowy dokument na podstawie gotowego szablonu."));
    lNaglowek = header.title;
    lPodtytul = header.subtitle;

    Browser = new TemplateBrowser({QStringLiteral("Nazwa"), QStringLiteral("Ikona"), QStringLiteral("Opis")}, this);
    Browser->SetRoot(Root.isEmpty() ? Folders().programFolder + QStringLiteral("data/templates/ext") : Root,
                     QStringLiteral("Szablony"));

    QHBoxLayout* buttons =
        MakeButtonRow(this, TRowEnter::FirstOnly,
                      {{&btnUtworz, QStringLiteral("&Utwórz z szablonu"), QStringLiteral("btnUtworz")},
                       {&btnZamknij, QStringLiteral("&Zamknij"), QStringLiteral("btnZamknij")}});
    btnUtworz->setEnabled(false);
    auto* body = new QVBoxLayout;
    body->addWidget(Browser, 1);
    body->addLayout(buttons);
    LayOutBelowHeader(this, header, body, 6);
    resize(600, 420);

    connect(Browser, &TemplateBrowser::TemplateChosen, this,
            [this](const QString& chosen) { btnUtworz->setEnabled(!chosen.isEmpty()); });
    connect(Browser, &TemplateBrowser::TemplateActivated, this, [this] {
        if (btnUtworz->isEnabled())
            btnUtworz->click();
    });
    connect(btnUtworz, &QPushButton::clicked, this, &TfSzablon::btnUtworzClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    App().RegisterCreateWindow(this);
}

void TfSzablon::btnUtworzClick()
{
    const QString chosen = Browser->SelectedTemplate();
    if (chosen.isEmpty())
        return;
    QString name;
    try {
        name = TMemIniFile(chosen).ReadString(QStringLiteral("Global"), QStringLiteral("Plik"), QString());
    } catch (const Exception&) {
        // Read as a template without a file: the message below says so.
    }
    const QString file = templateDocument(chosen, name);
    if (file.isEmpty()) {
        App().ShowMessageError(QStringLiteral("Nie odnaleziono pliku szablonu: ") + name);
        return;
    }
    hide();
    FDocuments.OtworzDokument(file, false, QString(), true, 0);
    accept();
}

void TfSzablon::keyPressEvent(QKeyEvent* event)
{
    App().DefaultFormKeyDown(this, event);
    // Closed by the main window's rule (Escape): nothing is left for the dialog to do.
    if (isVisible())
        QDialog::keyPressEvent(event);
}
