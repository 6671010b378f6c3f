// The main window's message and question helpers, the preparation every dialog asks for
// when it is made, and the wait window.

#include "app/Glowny.h"
#include "platform/AppServices.h"
#include "platform/KeyPreview.h"
#include "platform/WidgetPrompt.h"
#include "workspace/TfCzekac.h"
#include "workspace/TfMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>

namespace {

TfGlowny::DialogRunner& Runner()
{
    static TfGlowny::DialogRunner runner;
    return runner;
}

// The program's main window, where it is on the screen.
QWidget* ShownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<TfGlowny*>(w))
            return w;
    return nullptr;
}

int RunDialog(QDialog& Dialog)
{
    // Once a dialog closes, nobody may hand the keyboard back (no window manager, or one
    // that leaves it to the program): the window that was active before asks for it, or
    // the next keys go nowhere. It asks even when it still counts as active here, since the
    // window system tells of the lost focus only later. A modal window still open in
    // between keeps the keyboard. Where nothing was active (the start window and the tips
    // open before anyone activated the main window), the main window asks.
    const QPointer<QWidget> before = QApplication::activeWindow() ? QApplication::activeWindow() : ShownMainWindow();
    CloseOpenMenus();
    FitTitle(Dialog);
    const int result = Runner() ? Runner()(Dialog) : Dialog.exec();
    // Only a dialog that reached the screen took the focus away.
    const bool shown = Dialog.windowHandle() != nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (shown && before && before != &Dialog && before->isVisible() && (!modal || modal == before))
        before->activateWindow();
    return result;
}

QMessageBox::Icon IconOf(int Flags)
{
    switch (Flags & 0x70) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(int Flags)
{
    if ((Flags & 3) == MB_YESNOCANCEL)
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (Flags & MB_OKCANCEL)
        return QMessageBox::Ok | QMessageBox::Cancel;
    if (Flags & MB_YESNO)
        return QMessageBox::Yes | QMessageBox::No;
    return QMessageBox::Ok;
}

}  // namespace

int TfGlowny::ExecDialog(QDialog& Dialog) { return RunDialog(Dialog); }

TfGlowny::DialogRunner TfGlowny::SetDialogRunner(DialogRunner Runner_)
{
    return std::exchange(Runner(), std::move(Runner_));
}

void TfGlowny::MyShowMessage(const QString& Body, const QString& Title, int Icon)
{
    const int icon = Icon == 0 ? int(MB_ICONINFORMATION) : Icon;
    const QString title = Title.isEmpty() ? QStringLiteral("Uwaga!") : Title;
    if (Body.contains(QLatin1Char('<')) && Body.contains(QLatin1Char('>'))) {
        MyMessageBox(Body, title, icon, QString(), true, false);
        return;
    }
    ShowPlainMessage(Body, title, icon);
}

void TfGlowny::ShowPlainMessage(const QString& Body, const QString& Title, int Icon)
{
    QMessageBox box(this);
    box.setWindowTitle(Title.isEmpty() ? QStringLiteral("Uwaga!") : Title);
    box.setTextFormat(Qt::PlainText);
    box.setText(Body);
    box.setIcon(IconOf(Icon));
    box.setStandardButtons(ButtonsOf(Icon));
    RunDialog(box);
}

void TfGlowny::ShowMessageError(const QString& Body, const QString& Title)
{
    ShowPlainMessage(Body, Title, MB_ICONERROR);
}

void TfGlowny::ShowMarkupError(const QString& Markup, const QString& Title)
{
    MyMessageBox(Markup, Title.isEmpty() ? QStringLiteral("Uwaga!") : Title, MB_ICONERROR, QString(), true, false);
}

int TfGlowny::MyMessageBox(const QString& Opis, const QString& Tytul, int Ikony, const QString& TytulOpis, bool HTML,
                           bool ShowKom)
{
    fActControl = QApplication::focusWidget();
    // A box opened while this one is open (from a timer, say) takes the shared field over;
    // the focus still goes back to what had it before this box.
    const QPointer<QWidget> focused = fActControl;
    int result = 0;
    {
        // Held by a guard pointer: whatever runs inside the box's loop may take the main
        // window, and with it the box, down first.
        QPointer<TfMessageBox> box = new TfMessageBox(this);
        struct Free {
            QPointer<TfMessageBox>& box;
            ~Free() { delete box.data(); }
        } free{box};
        box->UstawTeksty(Opis, Tytul, TytulOpis.isEmpty() ? Tytul : TytulOpis, HTML, ShowKom);
        box->UstawIkone(Ikony);
        result = RunDialog(*box);
        if (box && box->Answer() != 0)
            result = box->Answer();
    }
    if (focused)
        focused->setFocus();
    // A box closed by anything but its buttons answers as cancelled, the answer that
    // changes nothing.
    switch (result) {
    case mrOk:
    case mrCancel:
    case mrYes:
    case mrNo: return result;
    default: return mrCancel;
    }
}

void TfGlowny::RegisterCreateWindow(QWidget* frm)
{
    if (!frm)
        return;
    EnableKeyPreview(frm);
    DostosujKolory(frm);
}

// Skins are not part of this program: the look follows the desktop style.
void TfGlowny::DostosujKolory(QWidget*) {}

void TfGlowny::RegisterShowWindow(QWidget*) {}

void TfGlowny::DefaultFormKeyDown(QWidget* Frm, QKeyEvent* Key)
{
    if (Frm && Key && Key->key() == Qt::Key_Escape)
        Frm->close();
}

// "Anuluj" of the wait window stops the script that showed it.
void TfGlowny::AnulujWait() { CancelScript(); }

void TfGlowny::OknoCzekaj(bool Pokaz, const QString& Kom, bool btnAnuluj)
{
    if (fCzekac) {
        if (Pokaz) {
            if (!Kom.isEmpty())
                fCzekac->Label1->setText(Kom);
            fCzekac->Label1->repaint();
        } else {
            // Hidden at once, freed when control is back in the event loop: the call may
            // come from inside the window's own handlers.
            fCzekac->hide();
            fCzekac->deleteLater();
            fCzekac = nullptr;
        }
        return;
    }
    if (!Pokaz)
        return;
    TfCzekac* window = nullptr;
    try {
        window = new TfCzekac(this);
        connect(window, &TfCzekac::AnulujClicked, this, &TfGlowny::AnulujWait);
        window->btnAnuluj->setEnabled(btnAnuluj);
        window->btnAnuluj->setVisible(btnAnuluj);
        QRect bar = window->Pasek->geometry();
        bar.setWidth(btnAnuluj ? 306 : 400);
        window->Pasek->setGeometry(bar);
        window->show();
        if (!Kom.isEmpty())
            window->Label1->setText(Kom);
        window->Label1->repaint();
        fCzekac = window;
    } catch (...) {
        // No wait window is better than a failed call: later calls see none.
        delete window;
        fCzekac = nullptr;
    }
}

void TfGlowny::OknoCzekajInfo(const QString& S)
{
    if (!fCzekac || !fCzekac->isVisible())
        return;
    if (fCzekac->lInfo->isHidden()) {
        fCzekac->lInfo->show();
        fCzekac->resize(fCzekac->width(), 81);
    }
    fCzekac->lInfo->setText(S);
    fCzekac->lInfo->repaint();
}
