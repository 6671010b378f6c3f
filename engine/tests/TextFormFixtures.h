#pragma once
// Components shaped like the files' real contents: a lexer-like component with a property
// of every kind (styles, rules that name other components, lines, binary data) and a
// library-like container whose file holds such components as child objects.

#include "engine/ecLoadable.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal_styles.h"

#include <QPointer>

class TFormSample;

// A rule that names another component, as a sub-lexer rule names its lexer.
class TRefItem : public TSyntCollectionItem {
    Q_OBJECT
    Q_PROPERTY(TFormSample* SyntAnalyzer READ SyntAnalyzer WRITE SetSyntAnalyzer)
    Q_PROPERTY(QString Expression MEMBER FExpression)

public:
    QString GetItemBaseName() const override { return QStringLiteral("Sub lexer rule"); }
    TFormSample* SyntAnalyzer() const { return FTarget; }
    void SetSyntAnalyzer(TFormSample* value) { FTarget = value; }
    QString FExpression;

private:
    QPointer<TFormSample> FTarget;
};

class TRefCollection : public TSyntCollection {
    Q_OBJECT

public:
    explicit TRefCollection(TComponent* owner) : TSyntCollection(TCollectionItemClass::Of<TRefItem>(), owner) {}
    TRefItem* Item(int i) const { return static_cast<TRefItem*>(Items(i)); }
};

class TFormSample : public TLoadableComponent {
    Q_OBJECT
    Q_PROPERTY(TStylesCollection* Formats READ Formats)
    Q_PROPERTY(TRefCollection* SubAnalyzers READ SubAnalyzers)
    Q_PROPERTY(TStringList* SampleText READ SampleText)
    Q_PROPERTY(QString LexerName MEMBER FLexerName)
    Q_PROPERTY(bool SkipSpaces MEMBER FSkipSpaces)
    Q_CLASSINFO("default:SkipSpaces", "True")
    Q_PROPERTY(int FullRefreshSize MEMBER FFullRefreshSize)
    Q_CLASSINFO("default:FullRefreshSize", "0")
    Q_PROPERTY(uint IdleAppendDelay MEMBER FIdleAppendDelay)
    Q_CLASSINFO("default:IdleAppendDelay", "200")
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_CLASSINFO("default:Big", "0")
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_CLASSINFO("default:Ratio", "0")
    Q_PROPERTY(QByteArray Data MEMBER FData)
    Q_PROPERTY(TFormatFlags Flags MEMBER FFlags)
    Q_CLASSINFO("default:Flags", "[]")
    Q_PROPERTY(TColor Color MEMBER FColor)
    Q_CLASSINFO("default:Color", "clNone")
    Q_PROPERTY(TFontCharset Charset MEMBER FCharset)

public:
    explicit TFormSample(QObject* owner = nullptr)
        : TLoadableComponent(owner),
          FFormats(std::make_unique<TStylesCollection>(this)),
          FSubAnalyzers(std::make_unique<TRefCollection>(this)),
          FSampleText(std::make_unique<TStringList>())
    {
    }

    TStylesCollection* Formats() const { return FFormats.get(); }
    TRefCollection* SubAnalyzers() const { return FSubAnalyzers.get(); }
    TStringList* SampleText() const { return FSampleText.get(); }

    QString FLexerName;
    bool FSkipSpaces = true;
    int FFullRefreshSize = 0;
    uint FIdleAppendDelay = 200;
    qint64 FBig = 0;
    double FRatio = 0;
    QByteArray FData;
    TFormatFlags FFlags;
    TColor FColor = clNone;
    TFontCharset FCharset = DEFAULT_CHARSET;

    // What Loaded saw: whether the first rule's reference was resolved by then.
    int loadedCalls = 0;
    bool referenceResolvedAtLoaded = false;

    QPointer<QObject> library;  // the container whose list holds this one
    void SetParentComponent(QObject* parent) override;
    void Loaded() override
    {
        TLoadableComponent::Loaded();
        ++loadedCalls;
        referenceResolvedAtLoaded = FSubAnalyzers->Count() > 0 && FSubAnalyzers->Item(0)->SyntAnalyzer();
    }

private:
    std::unique_ptr<TStylesCollection> FFormats;
    std::unique_ptr<TRefCollection> FSubAnalyzers;
    std::unique_ptr<TStringList> FSampleText;
};

// A container like the lexer library: its file lists its components as child objects.
class TFormLibrary : public TLoadableComponent {
    Q_OBJECT

public:
    explicit TFormLibrary(QObject* owner = nullptr) : TLoadableComponent(owner) {}

    QList<QPointer<TFormSample>> list;
    QStringList errors;  // messages seen by the error prompt

    QList<QObject*> GetChildren(const QObject*) const override
    {
        QList<QObject*> result;
        for (const auto& s : list)
            if (s)
                result << s.data();
        return result;
    }
    TFormSample* AddSample()
    {
        auto* s = new TFormSample(Owner());
        s->SetName(UniqueComponentName(Owner(), QStringLiteral("SyntAnal")));
        s->SetParentComponent(this);
        return s;
    }

protected:
    QList<const QMetaObject*> AllowedChildClasses() const override { return {&TFormSample::staticMetaObject}; }
    void OnReadError(const QString& Message, bool& Handled) override
    {
        errors << Message;
        TLoadableComponent::OnReadError(Message, Handled);
    }
};

inline void TFormSample::SetParentComponent(QObject* parent)
{
    if (auto* lib = qobject_cast<TFormLibrary*>(parent)) {
        lib->list << this;
        library = lib;
    }
}
