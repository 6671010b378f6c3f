/*
 * Builds a dialog around a web view with a cancel button beneath it, or a label in the view's
 * place when none can be made. The view's signals drive the window: a title change renames it, and
 * a finished load has the page source fetched and searched for a closing mark. The mark and the
 * button both go through close(), so closeEvent settles whether the dialog frees itself.
 */
#include "app/update/TfKomunikat.h"

#include "platform/AppServices.h"
#include "platform/WebView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfKomunikat::TfKomunikat(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fKomunikat"));
    setWindowTitle(QStringLiteral("Komunikat"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Podglad = CreateWebView(this);
    if (Podglad) {
        Podglad->setObjectName(QStringLiteral("Podglad"));
        layout->addWidget(Podglad->Widget(), 1);
        // Whatever a page would save goes nowhere: the view refuses downloads.
        connect(Podglad, &WebView::TitleChanged, this, &TfKomunikat::PodgladTitleChange);
        connect(Podglad, &WebView::LoadFinished, this, &TfKomunikat::PodgladDownloadComplete);
    } else {
        auto* none = new QLabel(QStringLiteral("Nie można wyświetlić strony: brak przeglądarki."), this);
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none, 1);
    }
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 6, 8, 8);
    bottom->addStretch(1);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    bottom->addWidget(btnAnuluj);
    layout->addLayout(bottom);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfKomunikat::btnAnulujClick);
    resize(452, 387);
    App().RegisterCreateWindow(this);
}

void TfKomunikat::PodgladTitleChange(const QString& Title)
{
    setWindowTitle(Title);
}

void TfKomunikat::PodgladDownloadComplete(bool Ok)
{
    // The source is searched after a failed load too.
    Q_UNUSED(Ok);
    if (!Podglad)
        return;
    const QPointer<TfKomunikat> self = this;
    // The source comes through a callback that may run after the dialog is gone, hence the guarded
    // pointer.
    Podglad->PageSource([self](const QString& Html) {
        if (self && Html.toLower().contains(QLatin1String("#closewindow#")))
            self->close();
    });
}

void TfKomunikat::btnAnulujClick()
{
    // Tells the button from a page that closed itself, which leaves Tag unchanged.
    Tag = 1;
    close();
}

void TfKomunikat::keyPressEvent(QKeyEvent* Event)
{
    App().DefaultFormKeyDown(this, Event);
    // QDialog would answer Escape with reject(), so that key is left to DefaultFormKeyDown alone.
    if (Event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(Event);
}

void TfKomunikat::closeEvent(QCloseEvent* Event)
{
    QDialog::closeEvent(Event);
    // A modal window is freed by whoever showed it; a modeless one frees itself.
    if (Event->isAccepted() && !Modal)
        deleteLater();
}
