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
    QString GetDisplayName() const override { return m_name; }
    void SetDisplayName(const QString& value) override
    {
        m_name = value;
        Changed(false);
    }
    int Value() const { return m_value; }
    void SetValue(int value)
    {
        m_value = value;
        Changed(false);
    }
    void Assign(const TPersistent* source) override
    {
        if (auto* from = qobject_cast<const TTestItem*>(source)) {
            m_name = from->m_name;
            m_value = from->m_value;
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
        if (m_name.isEmpty())
            m_name = QStringLiteral("Item %1").arg(Collection()->Count());
    }

private:
    QString m_name;
    int m_value = 0;
};

class TTestCollection : public TCollection {
    Q_OBJECT

public:
    explicit TTestCollection(QObject* owner = nullptr) : TCollection(TCollectionItemClass::Of<TTestItem>(), owner) {}
    TTestItem* Item(int i) const { return static_cast<TTestItem*>(Items(i)); }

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
        notifies.emplace_back(action, item->DisplayName());
    }
};

// Records removal notices by name, taken while the removed component still has it.
class TTestComponent : public TComponent {
    Q_OBJECT

public:
    explicit TTestComponent(QObject* owner = nullptr) : TComponent(owner) {}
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
    Q_PROPERTY(qint64 Big MEMBER m_big)
    Q_PROPERTY(short Small MEMBER m_small)
    Q_PROPERTY(double Ratio MEMBER m_ratio)
    Q_PROPERTY(bool Active MEMBER m_active)
    Q_CLASSINFO("default:Active", "True")
    Q_PROPERTY(TBlockType BlockType MEMBER m_blockType)
    Q_CLASSINFO("default:BlockType", "btRangeStart")
    Q_PROPERTY(TFontStyles FontStyle MEMBER m_fontStyle)
    Q_CLASSINFO("default:FontStyle", "[fsBold]")
    Q_PROPERTY(QString Caption MEMBER m_caption)
    Q_PROPERTY(TColor BgColor MEMBER m_bgColor)
    Q_CLASSINFO("default:BgColor", "clNone")
    Q_PROPERTY(TFontCharset Charset MEMBER m_charset)
    Q_CLASSINFO("default:Charset", "DEFAULT_CHARSET")
    Q_PROPERTY(QStringList Lines MEMBER m_lines)
    Q_PROPERTY(QByteArray Data MEMBER m_data)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(TPen* Pen READ Pen WRITE SetPen)
    Q_CLASSINFO("stored:Pen", "IsPenStored")
    Q_PROPERTY(TTestCollection* Items READ Items)
    Q_PROPERTY(TTestComponent* Link MEMBER m_link)
    Q_PROPERTY(int Hidden MEMBER m_hidden STORED false)
    Q_PROPERTY(int Secret MEMBER m_secret)
    Q_CLASSINFO("stored:Secret", "false")
    Q_PROPERTY(int ReadOnly READ ReadOnly)
    Q_PROPERTY(QPointF Point MEMBER m_point)

public:
    TSample() : m_font(std::make_unique<TFont>()), m_pen(std::make_unique<TPen>()), m_items(std::make_unique<TTestCollection>(this)) {}
    int Count() const { return m_count; }
    void SetCount(int v) { m_count = v; }
    TFont* Font() const { return m_font.get(); }
    TPen* Pen() const { return m_pen.get(); }
    void SetPen(TPen* pen) { m_pen->Assign(pen); }
    TTestCollection* Items() const { return m_items.get(); }
    int ReadOnly() const { return 7; }
    Q_INVOKABLE bool IsPenStored() const { return m_penStored; }

    bool m_penStored = true;
    qint64 m_big = 0;
    short m_small = 0;
    double m_ratio = 0;
    bool m_active = true;
    TBlockType m_blockType = btRangeStart;
    TFontStyles m_fontStyle = fsBold;
    QString m_caption;
    TColor m_bgColor = clNone;
    TFontCharset m_charset = DEFAULT_CHARSET;
    QStringList m_lines;
    QByteArray m_data;
    TTestComponent* m_link = nullptr;
    int m_hidden = 0;
    int m_secret = 0;
    QPointF m_point;

private:
    int m_count = 5;
    std::unique_ptr<TFont> m_font;
    std::unique_ptr<TPen> m_pen;
    std::unique_ptr<TTestCollection> m_items;
};

// Changes an inherited default, as derived classes may.
class TSampleDerived : public TSample {
    Q_OBJECT
    Q_CLASSINFO("default:Count", "9")
    Q_PROPERTY(int Extra MEMBER m_extra)

public:
    TSampleDerived() { SetCount(9); }
    int m_extra = 0;
};

class TBadDefault : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TBlockType BlockType MEMBER m_blockType)
    Q_CLASSINFO("default:BlockType", "btNoSuchValue")

public:
    TBlockType m_blockType = btTagDetect;
};
