#pragma once
// Fake program classes for adapter tests: a component with published properties of every
// kind scripts reach by name, a descendant nobody registers (as an editor control serves
// under its ancestor's name), and a second, unrelated class. A test adapter holds the
// standard units plus a unit "Fakes" of entries that record their calls.

#include "platform/Component.h"
#include "platform/Font.h"
#include "scripting/ScriptAdapter.h"
#include "scripting/ScriptUnits.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QChar>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class TFakeBase : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QChar Letter READ Letter WRITE SetLetter)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_PROPERTY(TFakeBase* Buddy READ Buddy WRITE SetBuddy)

public:
    enum TOption { foFirst = 0x1, foSecond = 0x2, foThird = 0x4 };
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

    explicit TFakeBase(QObject* owner = nullptr) : TComponent(owner), FFont(new TFont(this)) {}

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    QChar Letter() const { return FLetter; }
    void SetLetter(QChar v) { FLetter = v; }
    TOptions Options() const { return FOptions; }
    void SetOptions(TOptions v) { FOptions = v; }
    TFont* Font() const { return FFont; }
    void SetFont(TFont* v) { FFont->Assign(v); }
    TFakeBase* Buddy() const { return FBuddy; }
    void SetBuddy(TFakeBase* v) { FBuddy = v; }

    QStringList Calls;  // what entries reached this object

private:
    QString FCaption;
    int FCount = 0;
    double FRatio = 0;
    bool FEnabled = false;
    QChar FLetter = u'a';
    TOptions FOptions;
    TFont* FFont;
    TFakeBase* FBuddy = nullptr;
};

class TFakeDerived : public TFakeBase {
    Q_OBJECT

public:
    using TFakeBase::TFakeBase;
};

class TFakeOther : public TComponent {
    Q_OBJECT

public:
    using TComponent::TComponent;
};

// Calls the unit "Fakes" recorded, in order.
inline QStringList& FakeLog()
{
    static QStringList log;
    return log;
}

void RegisterFakeUnit(TScriptAdapter& a);

// An adapter with the standard units and "Fakes", frozen.
inline TScriptAdapter& FakeAdapter()
{
    static TScriptAdapter* adapter = [] {
        auto* a = new TScriptAdapter;
        RegisterScriptUnits(*a, {&RegisterFakeUnit});
        return a;
    }();
    return *adapter;
}

// An interpreter over an adapter; the host answers WriteLn (collected in Output) and the
// names a test puts in Names.
struct ScriptRun {
    PascalInterpreter Interp;
    QString Output;
    QHash<QString, std::function<PascalValue(PascalArgs&)>> Names;  // folded name -> answer

    explicit ScriptRun(TScriptAdapter& adapter = FakeAdapter())
    {
        Interp.SetAdapter(&adapter);
        Interp.OnGetValue = [this](const QString& name, PascalArgs& args, PascalValue& value, bool& done) {
            const QString folded = name.toLower();
            if (folded == u"writeln") {
                for (const PascalValue& v : args.Values)
                    Output += v.ToString();
                Output += u'\n';
                done = true;
            } else if (auto it = Names.constFind(folded); it != Names.constEnd()) {
                value = (*it)(args);
                done = true;
            }
        };
    }

    // Runs a program; the error of a failed run, or nothing.
    std::optional<PascalRunError> Run(const QString& source)
    {
        Interp.SetSource(source);
        try {
            Interp.Run();
        } catch (const PascalRunError& e) {
            return e;
        }
        return std::nullopt;
    }
    // Runs "begin <body> end." ("<body>." when it starts with declarations) and gives its
    // output, or "!<class>: <message>" of the error that ended it.
    QString Body(const QString& body)
    {
        Output.clear();
        const auto error = Run(body.startsWith(u"var ") ? body + u'.' : QStringLiteral("begin\n") + body + QStringLiteral("\nend."));
        if (error)
            return QStringLiteral("!%1: %2").arg(error->ClassName(), error->Message());
        return Output;
    }
};
