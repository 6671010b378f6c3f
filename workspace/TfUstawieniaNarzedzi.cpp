/*
 * A modal dialog that edits four tool locations kept in the program's settings. The table kKeys
 * ties each path box to its section and key, and both directions walk it: FormShow copies the
 * settings into the boxes when the program shows the window, and btnOKClick writes the boxes back
 * and then accepts. Cancelling writes nothing. The settings store is fetched again on each use and
 * may be null, so both ways test it first.
 */
#include "workspace/TfUstawieniaNarzedzi.h"

#include "engine/ecSupport.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/EscapeMarkup.h"
#include "platform/ExceptionReport.h"
#include "platform/MessageForms.h"
#include "platform/SettingsStore.h"
#include "platform/WindowHeader.h"
#include "workspace/PathEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Joins a box to its place in the settings. The box is a pointer to member, so the table can be
// constant and is applied to a dialog with this->*key.box. A new row needs its box made in the
// constructor, since both loops dereference the member unchecked.
struct ToolKey {
    TPathEdit* TfUstawieniaNarzedzi::*box;
    const char* section;
    const char* name;
};

// In the order they are stored.
const ToolKey kKeys[] = {
    {&TfUstawieniaNarzedzi::eMySQLClient, "MySQL", "ClientPath"},
    {&TfUstawieniaNarzedzi::eAndroidTools, "Android", "Tools"},
    {&TfUstawieniaNarzedzi::eAndroidPTools, "Android", "PTools"},
    {&TfUstawieniaNarzedzi::eAndroidPhoneGap, "Android", "PhoneGap"},
};

}  // namespace

TfUstawieniaNarzedzi::TfUstawieniaNarzedzi(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fUstawieniaNarzedzi"));
    setWindowTitle(QStringLiteral("Ustawienia dodatkowych narzędzi"));
    setModal(true);

    const WindowHeader header =
        MakeWindowHeader(this, QStringLiteral("Konfiguruj ustawienia zewnętrznych narzędzi"),
                         QStringLiteral("Konfiguruj ustawienia zewnętrznych narzędzi obsługiwanych przez Taldrix."));

    auto box = [this](TPathEdit::Kind kind, const char* name, const QString& caption) {
        auto* edit = new TPathEdit(kind, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Title = caption;
        return edit;
    };
    // Fills one tab from pairs of caption and box, top to bottom. The stretch at the end takes the
    // spare height, which keeps the rows together at the top.
    auto page = [](QWidget* tab, const QList<std::pair<QString, TPathEdit*>>& rows) {
        auto* layout = new QVBoxLayout(tab);
        layout->setSpacing(3);
        for (const auto& [caption, edit] : rows) {
            auto* label = new QLabel(caption, tab);
            label->setBuddy(edit);
            layout->addWidget(label);
            layout->addWidget(edit);
            layout->addSpacing(6);
        }
        layout->addStretch(1);
    };

    const QString mysqlCaption = QStringLiteral("Katalog do klienta MySQL: (mysql)");
    const QString toolsCaption = QStringLiteral("Wskaż katalog tools SDK Androida:");
    const QString pToolsCaption = QStringLiteral("Wskaż katalog platform-tools SDK Androida:");
    const QString phoneGapCaption = QStringLiteral("Wskaż katalog pakietu PhoneGap:");
    eMySQLClient = box(TPathEdit::FileName, "eMySQLClient", mysqlCaption);
    eMySQLClient->Filter = QStringLiteral("Klient MySQL|mysql;mariadb|Wszystkie pliki|*");
    eAndroidTools = box(TPathEdit::Folder, "eAndroidTools", toolsCaption);
    eAndroidPTools = box(TPathEdit::Folder, "eAndroidPTools", pToolsCaption);
    eAndroidPhoneGap = box(TPathEdit::Folder, "eAndroidPhoneGap", phoneGapCaption);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* tsBazy = new QWidget;
    tsBazy->setObjectName(QStringLiteral("tsBazy"));
    page(tsBazy, {{mysqlCaption, eMySQLClient}});
    auto* tsMobilne = new QWidget;
    tsMobilne->setObjectName(QStringLiteral("tsMobilne"));
    page(tsMobilne, {{toolsCaption, eAndroidTools}, {pToolsCaption, eAndroidPTools}, {phoneGapCaption, eAndroidPhoneGap}});
    PageControl->addTab(tsBazy, QStringLiteral("&Bazy danych"));
    PageControl->addTab(tsMobilne, QStringLiteral("Mobilne"));
    PageControl->setCurrentIndex(0);

    // The row gets the addresses of btnOK and btnAnuluj and fills them in, so it has to be made
    // before the connects below use the two pointers.
    QHBoxLayout* buttons = MakeButtonRow(this, TRowEnter::None,
                                         {{&btnOK, QStringLiteral("&OK"), QStringLiteral("btnOK")},
                                          {&btnAnuluj, QStringLiteral("&Anuluj"), QStringLiteral("btnAnuluj")}});

    auto* body = new QVBoxLayout;
    body->addWidget(PageControl, 1);
    body->addLayout(buttons);
    LayOutBelowHeader(this, header, body);
    resize(500, 340);

    connect(btnOK, &QPushButton::clicked, this, &TfUstawieniaNarzedzi::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    App().RegisterCreateWindow(this);
}

void TfUstawieniaNarzedzi::FormShow()
{
    SettingsStore* config = App().Config();
    if (!config)
        return;
    for (const ToolKey& key : kKeys) {
        // Not what was typed before a cancel: a missing key is an empty box.
        (this->*key.box)->setText(config->GetValue(QString::fromLatin1(key.section), QString::fromLatin1(key.name), QString()));
    }
}

void TfUstawieniaNarzedzi::btnOKClick()
{
    SettingsStore* config = App().Config();
    // With no store the window stays open after the message, because accept() is not reached.
    if (!config) {
        App().ShowMessageError(QStringLiteral("Nie udało się zapisać ustawień narzędzi."));
        return;
    }
    {
        BeginWaitCursor();
        try {
            for (const ToolKey& key : kKeys)
                config->SetValue(QString::fromLatin1(key.section), QString::fromLatin1(key.name), (this->*key.box)->text());
        } catch (const std::exception& e) {
            // Each way out ends the wait cursor once; here that happens before the message, so the
            // user does not answer it under a busy pointer.
            EndWaitCursor();
            // The text is mark-up because of its own <br>, so the exception's part is escaped to
            // keep a "<" in it from being read as a tag.
            ShowMarkupError(QStringLiteral("Nie udało się zapisać ustawień narzędzi.<br>") +
                            EscapeMarkup(ExceptionMessage(e)));
            return;
        }
        EndWaitCursor();
    }
    accept();
}

void TfUstawieniaNarzedzi::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Loading then would overwrite what the user has typed.
    if (!Event->spontaneous())
        FormShow();
}

void TfUstawieniaNarzedzi::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // If the shared handler has closed the window, the key stops here; QDialog would otherwise
    // still act on Escape or Enter.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}
