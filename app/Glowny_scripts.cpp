// The main window as the host of its Pascal interpreter: it answers the names, units and
// form files scripts ask for, keeps the window alive while a script runs, and lets the
// user stop a run (Escape, the wait window's "Anuluj"). One run at a time: the window's
// events run between statements, so anything the user starts meanwhile could otherwise
// start a second run on the same interpreter.

#include "app/Glowny.h"
#include "app/GlownyScriptHost.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "platform/AppFolders.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptLimits.h"
#include "scripting/ScriptUnits.h"
#include "scripting/host/ScriptFiles.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>

namespace {

// Escape anywhere in the main window (or in a window it owns, such as the wait window)
// stops the running script; the key does nothing else meanwhile.
class ScriptKeys : public QObject {
public:
    explicit ScriptKeys(TfGlowny& window) : QObject(&window), FWindow(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && FWindow.ScriptRunning() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && InWindow(watched)) {
            FWindow.CancelScript();
            event->accept();
            return type == QEvent::KeyPress;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool InWindow(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        for (QWidget* w = widget ? widget->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            if (w == &FWindow)
                return true;
        return false;
    }
    TfGlowny& FWindow;
};

// Marks a document window that has its HeldDocument filter.
constexpr const char* kHeld = "taldrixScriptHeld";

// Closing a document a script holds stops the run before the window goes.
class HeldDocument : public QObject {
public:
    HeldDocument(TfGlowny& window, QObject* parent) : QObject(parent), FWindow(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && FWindow.ScriptRunning())
            FWindow.CancelScript();
        return QObject::eventFilter(watched, event);
    }

private:
    TfGlowny& FWindow;
};

}  // namespace

void TfGlowny::CreateScriptHost()
{
    PAS = std::make_unique<PascalInterpreter>();
    PAS->SetAdapter(&GlobalScriptAdapter());
    PAS->SetLimits(ProgramScriptLimits(Registry::User()));
    FScriptHost = std::make_unique<GlownyScriptHost>(*this);
    ConnectScriptHost(*PAS, *FScriptHost);
    FScriptKeys = new ScriptKeys(*this);
    qApp->installEventFilter(FScriptKeys);
    ScriptWait = [](int ms) { QThread::msleep(static_cast<unsigned long>(std::max(0, ms))); };
    CreateScriptNames();
}

void TfGlowny::PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done)
{
    Done = ScriptNames.GetValue(Identifier, Args, Value);
}

void TfGlowny::PASGetUnitSource(const QString& UnitName, QString& Source, bool& Done)
{
    FindUnitSource(ScriptSourceFolders(Folders().programFolder), UnitName, Source, Done);
}

void TfGlowny::PASGetDfmFileName(const QString& UnitName, QString& FileName, bool& Done)
{
    FindDfmFileName(ScriptSourceFolders(Folders().programFolder), UnitName, FileName, Done);
}

void TfGlowny::PASStatement(PascalStatementEvent& Event)
{
    if (Event.PumpDue)
        QCoreApplication::processEvents();
}

QString TfGlowny::LoadScript(const QString& F, const QString& PATH) { return ::LoadScript(F, PATH); }

bool TfGlowny::ScriptRunning() const { return PAS && PAS->IsRunning(); }

void TfGlowny::CancelScript()
{
    if (ScriptRunning())
        PAS->RequestCancel();
}

void TfGlowny::HoldScriptDocument(TfOkno* Okno)
{
    for (TfOkno* okno : {Okno, Okno ? Okno->fParent.data() : nullptr}) {
        if (!okno || okno->property(kHeld).toBool())
            continue;
        okno->setProperty(kHeld, true);
        okno->installEventFilter(new HeldDocument(*this, okno));
    }
}

bool TfGlowny::RunScript(const QString& Source)
{
    if (ScriptRunning()) {
        ShowMessageError(QStringLiteral("Skrypt jest uruchomiony."));
        return false;
    }
    bool failed = false;
    QString failure;
    {
        // The wait cursor goes with the run, however it ends.
        struct WaitCursor {
            WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~WaitCursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        try {
            PAS->SetSource(Source);
            PAS->Run();
        } catch (const Exception& e) {
            failed = true;
            failure = e.Message();
        } catch (const std::exception& e) {
            failed = true;
            failure = QString::fromLocal8Bit(e.what());
        }
    }
    if (!failed)
        return true;
    ShowMessageError(failure);
    return false;
}

TfOkno* TfGlowny::ActiveWindowEditor() const
{
    // The focused editor's own window, embedded ones included.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* okno = qobject_cast<TfOkno*>(w)) {
            if (isAncestorOf(okno))
                return okno;
            break;
        }
    return GetActiveEditor();
}
