// The designed window, its script's event functions and the click functions of its controls.

#include "scripting/forms/mRekord.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptHost.h"
#include "scripting/ScriptLimits.h"
#include "scripting/adapters/ProgramUnits.h"
#include "scripting/forms/AnchorLayout.h"
#include "scripting/forms/FormControls.h"
#include "scripting/forms/FormNames.h"
#include "storage/LumFMXMLReader.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

TfRekord::TfRekord(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fRekord"));
    setWindowTitle(QStringLiteral("Plugin"));
    resize(543, 342);
    // Created before the controls, since AddName below writes to it; as a child object it goes
    // with the window.
    FNames = new TFormNames(this);

    Naglowek = new TFormHeader(this);
    Naglowek->setObjectName(QStringLiteral("Naglowek"));
    Naglowek->resize(543, 49);
    Naglowek->SetCaption(QStringLiteral("Narzędzie"));
    Naglowek->SetText(QStringLiteral("Zastosuj narzędzie."));
    TAnchorLayout::Of(this)->Set(Naglowek, {.align = TFormAlign::Top});

    panelBottom = new TFormPanel(this);
    panelBottom->setObjectName(QStringLiteral("panelBottom"));
    panelBottom->SetFlat();
    panelBottom->resize(543, 34);
    TAnchorLayout::Of(this)->Set(panelBottom, {.align = TFormAlign::Bottom});

    const auto button = [this](const char* name, const QString& caption, QRect geometry) {
        auto* b = new TFormButton(panelBottom);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->SetBounds(geometry.x(), geometry.y(), geometry.width(), geometry.height());
        // Tied to the right edge and not the left, the buttons keep their margin when the bar
        // widens: 444 + 91 = 535 leaves 8 of the 543 pixels.
        TAnchorLayout::Of(panelBottom)->Set(b, {.left = false, .top = true, .right = true});
        return b;
    };
    btnOK = button("btnOK", QStringLiteral("OK"), QRect(354, 4, 84, 25));
    btnAnuluj = button("btnAnuluj", QStringLiteral("&Anuluj"), QRect(444, 4, 91, 25));
    connect(btnOK, &TFormControl::Clicked, this, [this] { btnOKClick(); });
    connect(btnAnuluj, &TFormControl::Clicked, this, [this] { btnAnulujClick(); });
    for (QObject* o : std::initializer_list<QObject*>{Naglowek, panelBottom, btnOK, btnAnuluj})
        AddName(o);

    PAS.SetAdapter(&InitProgramScriptAdapter());
    PascalLimits limits = ProgramScriptLimits(Registry::User());
    // The program's own limits hold for the rest, but the time is always the window's 60000 ms,
    // whatever the settings gave.
    limits.TimeLimitMs = kFormFunctionTimeLimitMs;
    PAS.SetLimits(limits);
    PAS.OnGetValue = [this](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
        PASGetValue(name, args, value, done);
    };
    // The host is looked up at each call and not captured, so the window follows whichever host is
    // registered at that moment.
    PAS.OnGetUnitSource = [](const QString& unitName, QString& source, bool& done) {
        if (ScriptHost* host = CurrentScriptHost())
            host->PASGetUnitSource(unitName, source, done);
    };
    PAS.OnStatement = [](PascalStatementEvent& event) {
        if (ScriptHost* host = CurrentScriptHost())
            host->PASStatement(event);
    };

    App().RegisterCreateWindow(this);
}

TfRekord::~TfRekord() = default;

void TfRekord::AddName(QObject* Component) { FNames->Add(Component, Component->objectName()); }

QObject* TfRekord::FindComponentByName(const QString& Name) const { return FNames->Find(Name); }

TXMLBuffers* TfRekord::XMLBuffers()
{
    if (ScriptHost* host = CurrentScriptHost())
        if (TXMLBuffers* buffers = host->XMLBuffers())
            return buffers;
    // Without host buffers the window makes its own at first need and keeps them for later calls.
    if (!FOwnXML)
        FOwnXML = std::make_unique<TXMLBuffers>();
    return FOwnXML.get();
}

void TfRekord::PASGetValue(const QString& Identifier, PascalArgs& Args, PascalValue& Value, bool& Done)
{
    Done = false;
    if (ScriptHost* host = CurrentScriptHost())
        host->PASGetValue(Identifier, Args, Value, Done);
    // Components come second and only for a name used without arguments, so a name the host
    // answers hides a component of the same name.
    if (Done || Args.Count() != 0)
        return;
    if (QObject* component = FindComponentByName(Identifier)) {
        Value = InitProgramScriptAdapter().WrapObject(component, PascalObject::Owner::Program);
        Done = true;
    }
}

QString TfRekord::WykonajKod(const QString& Name, bool Report)
{
    QString result;
    const QString body = ScriptBody.trimmed();
    // Compiled at the first call and again only when the text changed; a window without a
    // script has no functions.
    if (PAS.Source().trimmed() != body || (!body.isEmpty() && !PAS.IsCompiled())) {
        // An empty body is set as well, so the previous script's text does not linger, but there
        // is nothing to compile. A body that is unchanged yet still not compiled is tried again
        // here.
        PAS.SetSource(body);
        if (!body.isEmpty())
            PAS.Compile();
    }
    if (!body.isEmpty() && PAS.FunctionExists(QString(), Name))
        result = PAS.CallFunction(Name, {}).ToString();
    else if (Report)
        App().ShowMessageError(QStringLiteral("Nie odnaleziono funkcji:") + Name);
    return result;
}

QString TfRekord::RunFromEvent(const QString& Name, bool Report, bool* Failed)
{
    if (Failed)
        *Failed = false;
    // The interpreter serves one call at a time: an event arriving while a function runs
    // (its statements let the window's events through) is dropped.
    if (PAS.IsRunning()) {
        // Marked as failed so that a button handler does not take the empty result for consent and
        // close the window.
        if (Failed)
            *Failed = true;
        return {};
    }
    // The function may end with the window destroyed, so the members below are read only while
    // this guard holds.
    QPointer<TfRekord> alive(this);
    QString result;
    QString failure;
    try {
        result = WykonajKod(Name, Report);
    } catch (const PascalRunError& e) {
        // A run the user stopped needs no report.
        if (e.Why() != PascalRunError::Reason::Cancelled)
            failure = e.Message();
        else if (Failed)
            *Failed = true;
    } catch (const Exception& e) {
        failure = e.Message();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isEmpty()) {
        if (Failed)
            *Failed = true;
        App().ShowMessageError(failure);
    }
    // A close asked for while the function ran happens now that it has stopped.
    if (alive && FCloseWhenStopped) {
        // Cleared before done(), which runs fonclose through this same function and would
        // otherwise find the flag still set.
        FCloseWhenStopped = false;
        // The window closes right here with the stored result, so the caller must neither close it
        // again nor run further click functions.
        if (Failed)
            *Failed = true;
        done(FCloseResult);
    }
    return result;
}

void TfRekord::ClickComponent(QObject* Sender)
{
    if (PAS.IsRunning())
        return;
    // The list is copied: a click function may add or free controls.
    const std::vector<ClickEntry> entries = fClickList;
    QPointer<TfRekord> alive(this);
    for (const ClickEntry& entry : entries) {
        if (!alive)
            return;
        // The entry's pointer turns null when its control is freed, so a stale entry matches no
        // living sender.
        if (entry.control == Sender) {
            bool failed = false;
            RunFromEvent(entry.function, true, &failed);
            // A script error, a stopped run or a close carried out meanwhile ends the chain; the
            // remaining functions for this control are not run.
            if (failed)
                return;
        }
    }
}

void TfRekord::btnOKClick()
{
    bool failed = false;
    const QString result = RunFromEvent(QStringLiteral("fonbtnok"), false, &failed);
    // A script without fonbtnok gives an empty result and no failure, so the window closes. Only
    // an error or the exact text "false" keeps it open.
    if (failed || result == QLatin1String("false"))
        return;
    // Set before accept(), because that leads to done() and fonclose, during which Tag already
    // tells OK from Cancel.
    FTag = 1;
    accept();
}

void TfRekord::btnAnulujClick()
{
    bool failed = false;
    const QString result = RunFromEvent(QStringLiteral("fonbtncancel"), false, &failed);
    // The same rule as for OK: fonbtncancel can keep the window open by failing or by giving
    // "false".
    if (failed || result == QLatin1String("false"))
        return;
    FTag = 0;
    reject();
}

void TfRekord::done(int Result)
{
    // fonclose closing the window again changes nothing: the close under way goes on.
    if (FInClose)
        return;
    if (PAS.IsRunning()) {
        // Closed while a function runs: it is stopped, and the window closes once it
        // has returned (the function's caller is still on the stack).
        PAS.RequestCancel();
        FCloseWhenStopped = true;
        FCloseResult = Result;
        return;
    }
    FInClose = true;
    // The result and any failure are ignored, so fonclose cannot keep the window open. A window
    // that is not showing closes without running it.
    if (isVisible())
        RunFromEvent(QStringLiteral("fonclose"), false);
    FInClose = false;
    QDialog::done(Result);
}

void TfRekord::keyPressEvent(QKeyEvent* Event)
{
    // Taken before the usual key handling, so Escape first stops the running function; done() then
    // only notes the close for later.
    if (Event->key() == Qt::Key_Escape && PAS.IsRunning()) {
        done(QDialog::Rejected);
        return;
    }
    App().DefaultFormKeyDown(this, Event);
    // The handling above may have closed the window. QDialog turns Escape into reject(), which
    // would then close it a second time.
    if (isVisible())
        QDialog::keyPressEvent(Event);
}

void TfRekord::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Spontaneous show events come from the window system, for instance after a minimised window
    // is restored; fonshow runs only when the program itself shows the window.
    if (!Event->spontaneous())
        RunFromEvent(QStringLiteral("fonshow"), false);
}
