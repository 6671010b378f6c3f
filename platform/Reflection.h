#pragma once
// Published properties: what a stream writes for an object, what a script reads and sets
// by name, what a form's attributes fill in. They are the Q_PROPERTYs a class declares
// below QObject, in declaration order with inherited ones first. A class states default
// and "stored" rules beside them with Q_CLASSINFO:
//
//     Q_PROPERTY(TColor BgColor READ BgColor WRITE SetBgColor)
//     Q_CLASSINFO("default:BgColor", "clNone")      // left out while it holds clNone
//     Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
//     Q_CLASSINFO("stored:Font", "IsFontStored")    // a Q_INVOKABLE bool method, "true" or "false"
//
// A default is written as the value would be in a stream: the name of an enumeration
// value, "[fsBold, fsItalic]" for a set, a colour or charset name, True/False, a number.
// A derived class changes an inherited default by declaring it again. Without a default,
// strings and lines are stored when not empty, collections always, component references
// when set, everything else always; STORED false in the Q_PROPERTY keeps a property out.
//
// Kinds come from the property's type: TColor and TFontCharset have their own; a Q_ENUM is
// an enumeration and a Q_FLAG a set (declare set elements with the masks 1 << ordinal, so
// the set's value is its bit mask); QStringList is a list of lines; a pointer to a
// TCollection is a collection, to another TPersistent an owned sub-object whose own
// properties are streamed ("Font.Color"), to any other QObject a reference to a component.
//
// Values cross this interface in plain form: int for integers, enumerations, sets, colours
// and charsets; qint64, double, bool, QString, QStringList, QByteArray; QObject* for the
// object kinds.

#include "platform/Exception.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <vector>

enum class TPropKind {
    Integer,
    Int64,
    Float,
    Boolean,
    Enumeration,
    Set,
    String,
    Color,
    Charset,
    Lines,
    Binary,
    Object,      // owned sub-object (font, pen, grammar): its properties are the stored ones
    Collection,  // owned collection: its items are stored
    Component,   // reference to a component owned elsewhere: stored by name
    Other,       // anything else; reachable by scripts, not by streams
};

class TPropInfo {
public:
    const QString& Name() const { return FName; }
    TPropKind Kind() const { return FKind; }
    const QMetaProperty& MetaProperty() const { return FMeta; }
    // Enumeration and Set: the names of the values.
    const QMetaEnum& Enumerator() const { return FEnum; }
    // Object, Collection, Component: the class the property holds.
    const QMetaObject* ObjectClass() const { return FObjectClass; }
    bool IsWritable() const { return FMeta.isWritable(); }
    bool HasDefault() const { return FDefault.isValid(); }
    // In plain form (see top); invalid when the property has none.
    const QVariant& DefaultValue() const { return FDefault; }
    // Whether a value of this kind has a text form (ValueToText / TextToValue).
    bool IsSimple() const;

private:
    friend class TClassProps;
    enum class StoredRule { Default, Never, Method };

    QString FName;
    TPropKind FKind = TPropKind::Other;
    QMetaProperty FMeta;
    QMetaEnum FEnum;
    const QMetaObject* FObjectClass = nullptr;
    QVariant FDefault;
    StoredRule FStored = StoredRule::Default;
    QMetaMethod FStoredMethod;

    friend bool IsStoredProp(const QObject* object, const TPropInfo& prop);
};

// All published properties of a class, built once per class.
class TClassProps {
public:
    // Raises EPropertyError when the class declares a default or stored rule that does not
    // fit its property (a programming error, found by any test that touches the class).
    static const TClassProps& Of(const QMetaObject* cls);
    static const TClassProps& Of(const QObject* object) { return Of(object->metaObject()); }

    const QMetaObject* Class() const { return FClass; }
    const std::vector<TPropInfo>& Properties() const { return FProps; }
    // Compared without case, as scripts and files name them.
    const TPropInfo* Find(QStringView name) const;

private:
    explicit TClassProps(const QMetaObject* cls);
    const QMetaObject* FClass;
    std::vector<TPropInfo> FProps;
};

const TPropInfo* GetPropInfo(const QObject* object, QStringView name);

// Reading and writing in plain form. Both raise EPropertyError for a property of another
// class than the object's; SetPropValue also for a read-only property or a value of the
// wrong kind or out of range (nothing is cut or guessed).
QVariant GetPropValue(const QObject* object, const TPropInfo& prop);
void SetPropValue(QObject* object, const TPropInfo& prop, const QVariant& value);
// By name; an unknown name raises EPropertyError.
QVariant GetPropValue(const QObject* object, QStringView name);
void SetPropValue(QObject* object, QStringView name, const QVariant& value);
// The object an Object, Collection or Component property holds (null for other kinds).
QObject* GetObjectProp(const QObject* object, const TPropInfo& prop);

// Whether a stream writes the property of this object now (see top).
bool IsStoredProp(const QObject* object, const TPropInfo& prop);
// Whether the property holds its declared default (false when it has none).
bool IsDefaultPropValue(const QObject* object, const TPropInfo& prop);

// Text forms of simple values: "12", "True", "btRangeStart", "[fsBold, fsItalic]",
// "clRed" or a decimal colour, "DEFAULT_CHARSET" or a number, floats in fixed notation;
// strings as they are. TextToValue reads names without case and raises EPropertyError for
// text that does not fit the property.
QString ValueToText(const TPropInfo& prop, const QVariant& value);
QVariant TextToValue(const TPropInfo& prop, QStringView text);
QString GetPropText(const QObject* object, const TPropInfo& prop);
void SetPropText(QObject* object, const TPropInfo& prop, QStringView text);

// Enumeration and set names.
QString GetEnumName(const QMetaEnum& enumerator, int value);  // empty when the value has none
std::optional<int> GetEnumValue(const QMetaEnum& enumerator, QStringView name);
// "[a, b]" with the elements in declaration order; raises EPropertyError for bits no
// element stands for.
QString SetToString(const QMetaEnum& enumerator, int mask);
std::optional<int> StringToSet(const QMetaEnum& enumerator, QStringView text);

// A dotted path from an object through its sub-objects ("Font.Color", "Pen.Width"):
// the object that holds the last property and that property; both null when a step does
// not exist or does not lead to an object.
struct TPropTarget {
    QObject* object = nullptr;
    const TPropInfo* prop = nullptr;
};
TPropTarget FindPropPath(QObject* object, QStringView path);
