/*
 * Forwards service calls to the main window when there is one and otherwise falls back to a plain
 * box, a neutral value or nothing. The constructor puts this object in three process-wide
 * registrations and keeps what was there before; the destructor puts those back. FWindow is tested
 * anew on each call and is a QPointer, so calls made before SetWindow or after the window is
 * destroyed take the fallback path.
 */
#include "app/MainWindowServices.h"

#include "app/Glowny.h"
#include "app/LexerLibraryFile.h"
#include "platform/FeedbackRole.h"
#include "workspace/WorkspaceHost.h"
#include "document/Okno.h"
#include "platform/AppFolders.h"
#include "platform/KeyPreview.h"
#include "storage/database/LumConfig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace {

QMessageBox::Icon iconOf(int flags)
{
    // The icon is a number held in bits 4 to 6, so the mask must come off before comparing; button
    // bits left in would match no case.
    switch (flags & 0x70) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int showBox(const QString& text, const QString& title, int flags, bool html)
{
    // The active window may be null, and the box then opens without a parent.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Uwaga!") : title);
    box.setTextFormat(html ? Qt::RichText : Qt::PlainText);
    box.setText(text);
    box.setIcon(iconOf(flags));
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // The low four bits are one number, not separate switches, hence the comparison of the whole
    // masked value. Any other number leaves the single OK button.
    if ((flags & 0x0F) == MB_YESNOCANCEL)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    else if ((flags & 0x0F) == MB_OKCANCEL)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if ((flags & 0x0F) == MB_YESNO)
        buttons = QMessageBox::Yes | QMessageBox::No;
    box.setStandardButtons(buttons);
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Cancel: return mrCancel;
    default: return mrOk;
    }
}

}  // namespace

MainWindowServices::MainWindowServices()
{
    // The previous registrations are kept for the destructor to restore.
    FPrevious = RegisterAppServices(this);
    // The lambda looks at FWindow when it is called, so a window set later is found without
    // registering again.
    FPreviousConfig = RegisterMainConfig([this]() -> TLumConfig* { return FWindow ? FWindow->Config() : nullptr; });
    MessageForms forms;
    forms.markupError = [this](const QString& markup, const QString& title) {
        if (FWindow)
            FWindow->ShowMarkupError(markup, title);
        else
            showBox(markup, title, MB_ICONERROR, true);
    };
    forms.plainMessage = [this](const QString& text, const QString& title, int icon) {
        // An icon of 0 becomes the information icon here, whereas MyShowMessage passes 0 on as it
        // is.
        const int flags = icon == 0 ? int(MB_ICONINFORMATION) : icon;
        if (FWindow)
            FWindow->ShowPlainMessage(text, title, flags);
        else
            showBox(text, title, flags & 0x70, false);
    };
    FPreviousForms = SetMessageForms(std::move(forms));
}

MainWindowServices::~MainWindowServices()
{
    // The registered callbacks capture this, so they must be replaced before the object is gone.
    // Objects of this class that overlap must end in reverse order of creation, because each one
    // puts back what it found.
    SetMessageForms(std::move(FPreviousForms));
    RegisterMainConfig(std::move(FPreviousConfig));
    RegisterAppServices(FPrevious);
}

void MainWindowServices::SetWindow(TfGlowny* Window) { FWindow = Window; }

void MainWindowServices::MyShowMessage(const QString& body, const QString& title, int icon)
{
    // Without a window the mask strips the button bits, so showBox offers OK alone.
    if (FWindow)
        FWindow->MyShowMessage(body, title, icon);
    else
        showBox(body, title, icon & 0x70, false);
}

void MainWindowServices::ShowMessageError(const QString& body, const QString& title)
{
    if (FWindow)
        FWindow->ShowMessageError(body, title);
    else
        showBox(body, title, MB_ICONERROR, false);
}

int MainWindowServices::MyMessageBox(const QString& text, const QString& title, int flags, const QString& heading,
                                     bool html, bool showDontAsk)
{
    // The heading and the "don't ask" choice reach only the window; showBox has no place for them.
    if (FWindow)
        return FWindow->MyMessageBox(text, title, flags, heading, html, showDontAsk);
    return showBox(text, title, flags, html);
}

int MainWindowServices::MyChoiceBox(const QString& text, const QString& title, const QStringList& buttons)
{
    QMessageBox box(FWindow ? static_cast<QWidget*>(FWindow) : nullptr);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Uwaga!") : title);
    box.setTextFormat(Qt::RichText);
    // Rich text treats line breaks as spaces, so each CRLF pair has to become a tag to stay
    // visible.
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("<br>")));
    box.setIcon(QMessageBox::Question);
    QList<QAbstractButton*> made;
    for (const QString& caption : buttons)
        made << box.addButton(caption, QMessageBox::ActionRole);
    // Escape chooses the last button: the callers put the one that changes nothing there.
    if (!made.isEmpty())
        box.setEscapeButton(made.last());
    box.exec();
    // The result is the position in buttons: with three captions, Escape gives 2. With an empty
    // list QMessageBox supplies its own OK, which is not in made, and the result is -1.
    return int(made.indexOf(box.clickedButton()));
}

FeedbackRole& MainWindowServices::Feedback()
{
    if (FWindow)
        return FWindow->WorkspaceServices();
    return QuietFeedback();
}

void MainWindowServices::RunCommand(const QString& command)
{
    if (FWindow)
        FWindow->RunCommand(command);
}

void MainWindowServices::RegisterCreateWindow(QWidget* form)
{
    if (FWindow)
        FWindow->RegisterCreateWindow(form);
    else
        EnableKeyPreview(form);
}

void MainWindowServices::DefaultFormKeyDown(QWidget* form, QKeyEvent* event)
{
    if (FWindow)
        FWindow->DefaultFormKeyDown(form, event);
    else if (form && event && event->key() == Qt::Key_Escape)
        form->close();
}

// Null while there is no window, so callers must check it.
SettingsStore* MainWindowServices::Config() { return FWindow ? FWindow->Config() : nullptr; }

QString MainWindowServices::SyntaxManagerFileName() { return FWindow ? FWindow->SyntaxManagerFileName : QString(); }

void MainWindowServices::SetSyntaxManagerFileName(const QString& FileName)
{
    // Nothing is ever saved into the program folder: a library from there is kept under
    // the name of the user's copy, where the exit save then goes.
    if (FWindow)
        FWindow->SyntaxManagerFileName = LexerLibraryNameInUse(FileName, Folders());
}

void MainWindowServices::ShowVariants(const QStringList& names, int selected)
{
    if (FWindow)
        FWindow->ShowVariants(names, selected);
}
