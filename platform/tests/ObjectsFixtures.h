/*
 * Supplies the items, collections, components and property-rich objects that the object-model
 * tests work on. The item reports its edits through Changed, and the collection overrides Update
 * and Notify to record what reaches it. The component does the same for removal notices. The
 * sample classes carry defaults and stored rules as Q_CLASSINFO text beside their properties, so
 * that text and the members' start values have to be changed together.
 */
#pragma once
// Small classes that exercise the object model the way the editor's own classes will.

#include "platform/Collection.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/FontCharset.h"
#include "platform/Pen.h"

#include <QPointF>
#include <QStringList>
#include <memory>
#include <vector>

// An enumeration declared outside the classes that use it, as subsystems share theirs.
namespace TestEnums {
// Gives the namespace a meta-object, which Q_ENUM_NS needs to make names such as btRangeStart
// available at run time.
Q_NAMESPACE
enum TBlockType { btTagDetect, btLineBreak, btRangeStart, btRangeEnd };
Q_ENUM_NS(TBlockType)
}  // namespace TestEnums
using TestEnums::TBlockType;
using enum TestEnums::TBlockType;

class TTestItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString DisplayName READ GetDisplayName WRITE SetDisplayName)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_CLASSINFO("default:Value", "0")

public:
    QString GetDisplayName() const override { return FName; }
    void SetDisplayName(const QString& value) override
    {
        FName = value;
        Changed(false);
    }
    int Value() const { return FValue; }
    void SetValue(int value)
    {
        // Reports a change of this item alone, even when the new value equals the old one.
        FValue = value;
        Changed(false);
    }
    void Assign(const TPersistent* source) override
    {
        // Copies the fields directly so that a full copy sends one Changed, where the two setters
        // would send two. A source of another class fails the cast and goes to the base, which
        // raises EConvertError.
        if (auto* from = qobject_cast<const TTestItem*>(source)) {
            FName = from->FName;
            FValue = from->FValue;
            Changed(false);
            return;
        }
        TPersistent::Assign(source);
    }
    void Touch(bool allItems) { Changed(allItems); }

protected:
    // Named after the items already there, which needs the finished item in its collection.
    void AddedToCollection() override
    {
        // The count already includes this item, so the first becomes "Item 1". Numbers can repeat:
        // with two items, deleting one and adding another gives "Item 2" again. An item that
        // already has a name keeps it when it joins another collection.
        if (FName.isEmpty())
            FName = QStringLiteral("Item %1").arg(Collection()->Count());
    }

private:
    QString FName;
    int FValue = 0;
};

class TTestCollection : public TCollection {
    Q_OBJECT

public:
    explicit TTestCollection(QObject* owner = nullptr) : TCollection(TCollectionItemClass::Of<TTestItem>(), owner) {}
    TTestItem* Item(int i) const { return static_cast<TTestItem*>(Items(i)); }

    // item is null when the whole collection changed; countThen shows whether a removed item had
    // already left the list.
    struct Notice {
        TCollectionItem* item;
        int countThen;
    };
    std::vector<Notice> updates;
    std::vector<std::pair<TCollectionNotification, QString>> notifies;

protected:
    void Update(TCollectionItem* item) override
    {
        updates.push_back({item, Count()});
        TCollection::Update(item);
    }
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        // Keeps the name by value, because the item may be freed right after the notice.
        notifies.emplace_back(action, item->DisplayName());
    }
};

// Records removal notices by name, taken while the removed component still has it.
class TTestComponent : public TComponent {
    Q_OBJECT

public:
    explicit TTestComponent(QObject* owner = nullptr) : TComponent(owner) {}
    // Destroying runs here, while removed, onRemove and the Notification override still exist;
    // from the base destructor a virtual call would no longer reach this class.
    ~TTestComponent() override { Destroying(); }

    std::vector<QObject*> removed;
    std::function<void(QObject*)> onRemove;
    QList<QObject*> children;

    QList<QObject*> GetChildren(const QObject*) const override { return children; }

protected:
    void Notification(QObject* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove) {
            removed.push_back(component);
            // Comes last, after the record is made, since a handler may free further components
            // and so bring in nested notices.
            if (onRemove)
                onRemove(component);
        }
    }
};

// Keeps its name while clashing names of its owner are replaced, as stream readers do.
class TRenaming : public TComponent {
    Q_OBJECT

public:
    explicit TRenaming(QObject* owner = nullptr) : TComponent(owner) {}
    void SetName(const QString& newName) override
    {
        QString name = newName;
        const QObject* clash = FindOwnedComponent(Owner(), name);
        // A name held by another component is replaced by the class name without its first letter
        // plus a free number: with "Renaming1" in use, the result is "Renaming2". Finding itself
        // is no clash, so setting its own name again passes unchanged.
        if (clash && clash != this)
            name = UniqueComponentName(Owner(), ClassName().mid(1));
        TComponent::SetName(name);
    }
};

// One property of every kind, with defaults and stored rules.
class TSample : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_CLASSINFO("default:Count", "5")
    Q_PROPERTY(qint64 Big MEMBER FBig)
    Q_PROPERTY(short Small MEMBER FSmall)
    Q_PROPERTY(double Ratio MEMBER FRatio)
    Q_PROPERTY(bool Active MEMBER FActive)
    Q_CLASSINFO("default:Active", "True")
    Q_PROPERTY(TBlockType BlockType MEMBER FBlockType)
    Q_CLASSINFO("default:BlockType", "btRangeStart")
    Q_PROPERTY(TFontStyles FontStyle MEMBER FFontStyle)
    Q_CLASSINFO("default:FontStyle", "[fsBold]")
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(TColor BgColor MEMBER FBgColor)
    Q_CLASSINFO("default:BgColor", "clNone")
    Q_PROPERTY(TFontCharset Charset MEMBER FCharset)
    Q_CLASSINFO("default:Charset", "DEFAULT_CHARSET")
    Q_PROPERTY(QStringList Lines MEMBER FLines)
    Q_PROPERTY(QByteArray Data MEMBER FData)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(TPen* Pen READ Pen WRITE SetPen)
    Q_CLASSINFO("stored:Pen", "IsPenStored")
    Q_PROPERTY(TTestCollection* Items READ Items)
    Q_PROPERTY(TTestComponent* Link MEMBER FLink)
    Q_PROPERTY(int Hidden MEMBER FHidden STORED false)
    Q_PROPERTY(int Secret MEMBER FSecret)
    Q_CLASSINFO("stored:Secret", "false")
    Q_PROPERTY(int ReadOnly READ ReadOnly)
    Q_PROPERTY(QPointF Point MEMBER FPoint)

public:
    TSample() : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FItems(std::make_unique<TTestCollection>(this)) {}
    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    TFont* Font() const { return FFont.get(); }
    TPen* Pen() const { return FPen.get(); }
    // Copies the values into the pen held here; the caller keeps its own object, and pointers got
    // from Pen() stay good.
    void SetPen(TPen* pen) { FPen->Assign(pen); }
    TTestCollection* Items() const { return FItems.get(); }
    int ReadOnly() const { return 7; }
    // Invokable so that the name given in "stored:Pen" can be called through the meta-object.
    Q_INVOKABLE bool IsPenStored() const { return FPenStored; }

    bool FPenStored = true;
    qint64 FBig = 0;
    short FSmall = 0;
    double FRatio = 0;
    bool FActive = true;
    TBlockType FBlockType = btRangeStart;
    TFontStyles FFontStyle = fsBold;
    QString FCaption;
    TColor FBgColor = clNone;
    TFontCharset FCharset = DEFAULT_CHARSET;
    QStringList FLines;
    QByteArray FData;
    TTestComponent* FLink = nullptr;
    int FHidden = 0;
    int FSecret = 0;
    QPointF FPoint;

private:
    int FCount = 5;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TTestCollection> FItems;
};

// Changes an inherited default, as derived classes may.
class TSampleDerived : public TSample {
    Q_OBJECT
    Q_CLASSINFO("default:Count", "9")
    Q_PROPERTY(int Extra MEMBER FExtra)

public:
    // The base constructor leaves 5, so the value is brought in line with the default of 9
    // declared here.
    TSampleDerived() { SetCount(9); }
    int FExtra = 0;
};

// Declares again, in another case, a property of its base (as a control publishes its
// own "Cursor" over the widget's "cursor"), and holds a set whose last element is bit 31.
class TSampleShadow : public TSample {
    Q_OBJECT

public:
    // The unsigned base type is needed because 1u << 31 is 2147483648, one more than a 32-bit int
    // can hold.
    enum TWideElement : unsigned { wsFirst = 1u << 0, wsLast = 1u << 31 };
    Q_DECLARE_FLAGS(TWideSet, TWideElement)
    Q_FLAG(TWideSet)

private:
    // Differs from the inherited Count in case and in type, text against int, so a lookup that
    // ignores case meets two candidates.
    Q_PROPERTY(QString count MEMBER FCountText)
    Q_PROPERTY(TWideSet Wide READ Wide WRITE SetWide)

public:
    TWideSet Wide() const { return FWide; }
    void SetWide(TWideSet Value) { FWide = Value; }
    QString FCountText;
    TWideSet FWide;
};

// Declares a default that is none of the four enumerators, so its text can't be turned into a
// value.
class TBadDefault : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TBlockType BlockType MEMBER FBlockType)
    Q_CLASSINFO("default:BlockType", "btNoSuchValue")

public:
    TBlockType FBlockType = btTagDetect;
};
