/*
 * Applies a parsed TFormObject tree to an existing component. Read checks the header and the child
 * classes, then ReadObject goes through properties and children recursively. References to
 * components are only collected on the way and set by ResolveReferences, when the objects they
 * name exist. Components entered are listed in FLoading, and EndLoading calls their Loaded at the
 * end, after success and failure alike. Property faults reach ReadProperty, which offers them to
 * the caller's handler or ends the read.
 */
#include "engine/ecTextForm.h"

#include "platform/ClassRegistry.h"
#include "platform/Collection.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>

namespace {

// An error of one property: offered to the error handler, which may skip it.
class PropertyFault : public Exception {
public:
    using Exception::Exception;
};

// Faults carry only the bare reason; the catching method adds the path and the line.
[[noreturn]] void Fault(const QString& message) { throw PropertyFault(message); }

QString ClassOf(const QObject* obj) { return QString::fromLatin1(obj->metaObject()->className()); }

bool ClassNamed(const QMetaObject* mo, QStringView name)
{
    return name.compare(QLatin1StringView(mo->className()), Qt::CaseInsensitive) == 0;
}

// The header of the file names the class of the object read into, a base of it or a
// class derived from it (a lexer file read into a plain lexer).
bool HeaderFits(const QObject* component, QStringView className)
{
    // The object's own class and its bases are known from its meta-object. A derived class can be
    // found only by name in the registry, so it has to be registered to fit.
    for (const QMetaObject* mo = component->metaObject(); mo; mo = mo->superClass())
        if (ClassNamed(mo, className))
            return true;
    const TRegisteredClass* cls = FindClass(className);
    return cls && cls->metaObject->inherits(component->metaObject());
}

class Reader {
public:
    // The options are kept by reference and must outlive the reader. Without a root the component
    // itself owns the new children.
    Reader(QObject* component, const TTextFormReadOptions& options)
        : FComponent(component), FOptions(options), FRoot(options.Root ? options.Root : component)
    {
    }

    void Read(const TFormObject& form)
    {
        if (!HeaderFits(FComponent, form.ClassName))
            throw EReadError(QStringLiteral("Line %1: The file holds a %2, not a %3")
                                 .arg(form.Line)
                                 .arg(form.ClassName, ClassOf(FComponent)));
        // A class the file may not hold fails the load before anything is touched.
        CheckChildClasses(form);
        try {
            if (!form.Name.isEmpty())
                SetComponentName(FComponent, form.Name);
            ReadObject(FComponent, form);
            ResolveReferences();
        } catch (...) {
            // References not yet set are dropped after a failure, and EndLoading keeps quiet about
            // faults of its own so that the first error reaches the caller.
            FReferences.clear();
            EndLoading(false);
            throw;
        }
        // Stands outside the try block, so a fault of a Loaded goes to the caller directly and
        // does not start the failure path.
        EndLoading(true);
    }

private:
    // The holder is a guarded pointer, as it may be deleted between reading the property and
    // resolving it. The path and the line serve only the error message.
    struct Reference {
        QPointer<QObject> holder;
        const TPropInfo* prop;
        QString name;
        QString path;
        int line;
    };

    void ReadObject(QObject* obj, const TFormObject& form)
    {
        // The loading state begins before the first property is set, and the entry in FLoading
        // makes sure that EndLoading finishes it.
        if (auto* c = qobject_cast<TComponent*>(obj)) {
            c->BeginLoading();
            FLoading.append(c);
        }
        // Keyed by the name in the file, with its case folded, even if the object ended up with
        // another one. When a name occurs twice, the later object replaces the earlier one.
        if (!form.Name.isEmpty())
            FStreamNames.insert(form.Name.toCaseFolded(), obj);
        const QString path = obj->objectName().isEmpty() ? ClassOf(obj) : obj->objectName();
        for (const TFormProperty& p : form.Props)
            ReadProperty(obj, p, path);
        for (const TFormObject& child : form.Children)
            ReadChild(obj, child);
    }

    // The class must be listed itself: one derived from a listed class is refused, and so is a
    // name the registry does not know.
    const TRegisteredClass* AllowedClass(const TFormObject& form) const
    {
        const TRegisteredClass* cls = FindClass(form.ClassName);
        const bool allowed = cls && std::any_of(FOptions.AllowedChildClasses.begin(),
                                                FOptions.AllowedChildClasses.end(),
                                                [cls](const QMetaObject* mo) { return mo == cls->metaObject; });
        if (!allowed)
            throw EClassNotFound(QStringLiteral("Line %1: Class %2 is not allowed here").arg(form.Line).arg(form.ClassName));
        return cls;
    }

    // Covers the whole tree below the root before the first object is created; the root's own
    // class is the business of HeaderFits.
    void CheckChildClasses(const TFormObject& form) const
    {
        for (const TFormObject& child : form.Children) {
            AllowedClass(child);
            CheckChildClasses(child);
        }
    }

    void ReadChild(QObject* parent, const TFormObject& form)
    {
        // Ownership and nesting differ: FRoot owns children of each depth, while the parent from
        // the file is set separately below.
        QObject* child = AllowedClass(form)->create(FRoot);
        try {
            if (!form.Name.isEmpty())
                SetComponentName(child, form.Name);
            if (auto* c = qobject_cast<TComponent*>(child))
                c->SetParentComponent(parent);
        } catch (const Exception& e) {
            // The child has not been entered in FLoading or FStreamNames yet, so it can be deleted
            // here without a trace. This error is not offered to the handler.
            delete child;
            throw EReadError(QStringLiteral("Line %1: %2").arg(form.Line).arg(e.Message()));
        }
        ReadObject(child, form);
    }

    void ReadProperty(QObject* obj, const TFormProperty& p, const QString& path)
    {
        try {
            ApplyProperty(obj, p, path);
        } catch (const Exception& e) {
            // A failed nested read (in a collection item) has asked already.
            if (dynamic_cast<const EReadError*>(&e))
                throw;
            const QString message =
                QStringLiteral("Error reading %1.%2 (line %3): %4").arg(path, p.Name).arg(p.Line).arg(e.Message());
            // Starts as false, so without a handler the first fault ends the read. When the
            // handler accepts it, reading goes on with the next property.
            bool handled = false;
            if (FOptions.OnError)
                FOptions.OnError(message, handled);
            if (!handled)
                throw EReadError(message);
        }
    }

    void ApplyProperty(QObject* obj, const TFormProperty& p, const QString& path)
    {
        // Dotted names go through owned sub-objects only ("Font.Color"), never through
        // references to other components.
        const QStringList steps = p.Name.split(u'.');
        QObject* target = obj;
        // The last step is left out, as it names the property to set. For "Font.Color" the loop
        // moves target to the Font object, and Color is then looked up there.
        for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
            const TPropInfo* step = GetPropInfo(target, steps[i]);
            target = step && step->Kind() == TPropKind::Object ? GetObjectProp(target, *step) : nullptr;
            if (!target)
                Fault(QStringLiteral("Property %1 does not exist").arg(p.Name));
        }
        const TPropInfo* prop = GetPropInfo(target, steps.last());
        if (!prop)
            Fault(QStringLiteral("Property %1 does not exist").arg(p.Name));
        const TFormValue& v = p.Value;
        // Does not return, so the lines after a failed check can rely on it, for example on coll
        // not being null.
        const auto invalid = [&] { Fault(QStringLiteral("Invalid property value")); };

        switch (prop->Kind()) {
        case TPropKind::Collection: {
            auto* coll = qobject_cast<TCollection*>(GetObjectProp(target, *prop));
            if (v.Type != TFormValueType::Collection || !coll)
                invalid();
            ReadCollection(coll, v, path + u'.' + p.Name);
            return;
        }
        case TPropKind::Lines: {
            if (v.Type != TFormValueType::List)
                invalid();
            QStringList lines;
            // The lines are gathered first and set in one call, so one element that is not a
            // string leaves the property as it was.
            for (const TFormValue& line : v.List) {
                if (line.Type != TFormValueType::String)
                    invalid();
                lines << line.Text;
            }
            SetPropValue(target, *prop, lines);
            return;
        }
        case TPropKind::Binary:
            if (v.Type != TFormValueType::Binary)
                invalid();
            SetPropValue(target, *prop, v.Bytes);
            return;
        case TPropKind::Component:
            if (v.Type == TFormValueType::Nil) {
                SetPropValue(target, *prop, QVariant::fromValue<QObject*>(nullptr));
                return;
            }
            // The checks are made now, so that a wrong value is reported as a fault of this
            // property. The object itself may come later in the file, hence only its name is
            // noted.
            if (v.Type != TFormValueType::Ident || !prop->IsWritable())
                invalid();
            FReferences.push_back({target, prop, v.Text, path + u'.' + p.Name, p.Line});
            return;
        case TPropKind::Integer:
        case TPropKind::Int64:
            if (v.Type != TFormValueType::Integer)
                invalid();
            SetPropValue(target, *prop, v.Int);
            return;
        case TPropKind::Float:
            // The parser makes an integer of a number without point or exponent, so "2" has to be
            // accepted for a float property as well.
            if (v.Type == TFormValueType::Integer)
                SetPropValue(target, *prop, double(v.Int));
            else if (v.Type == TFormValueType::Float)
                SetPropValue(target, *prop, v.Float);
            else
                invalid();
            return;
        // True and false have no token of their own and arrive as identifiers, like the names of
        // an enumeration.
        case TPropKind::Boolean:
        case TPropKind::Enumeration:
            if (v.Type != TFormValueType::Ident)
                invalid();
            SetPropValue(target, *prop, TextToValue(*prop, v.Text));
            return;
        case TPropKind::Set:
            if (v.Type != TFormValueType::Set)
                invalid();
            // The names are joined into bracketed text again, such as "[a, b]", because
            // TextToValue takes a set in that form.
            SetPropValue(target, *prop,
                         TextToValue(*prop, u'[' + v.Names.join(QStringLiteral(", ")) + u']'));
            return;
        case TPropKind::String:
            if (v.Type != TFormValueType::String)
                invalid();
            SetPropValue(target, *prop, v.Text);
            return;
        case TPropKind::Color:
        case TPropKind::Charset:
            if (v.Type == TFormValueType::Integer)
                SetPropValue(target, *prop, v.Int);
            else if (v.Type == TFormValueType::Ident)
                SetPropValue(target, *prop, TextToValue(*prop, v.Text));
            else
                invalid();
            return;
        // An owned object cannot be assigned as a whole; its properties are reached through dotted
        // names.
        case TPropKind::Object:
        case TPropKind::Other: invalid();
        }
    }

    // The items of the file replace those already there. EndUpdate is called on both ways out, as
    // each BeginUpdate needs its partner.
    void ReadCollection(TCollection* coll, const TFormValue& v, const QString& path)
    {
        coll->BeginUpdate();
        try {
            coll->Clear();
            for (const TFormItem& item : v.Items) {
                TCollectionItem* obj = coll->Add();
                const QString itemPath = QStringLiteral("%1[%2]").arg(path).arg(obj->Index());
                for (const TFormProperty& p : item.Props) {
                    // The item may be gone when a handler of the collection dropped it.
                    QPointer<TCollectionItem> guard(obj);
                    ReadProperty(obj, p, itemPath);
                    // Only the rest of this item's properties is given up; the next item is still
                    // added.
                    if (!guard)
                        break;
                }
            }
        } catch (...) {
            coll->EndUpdate();
            throw;
        }
        coll->EndUpdate();
    }

    // A name of the file wins over a component of the root with that name: a child
    // renamed on a clash is still the one its file refers to.
    QObject* FindReference(const QString& name) const
    {
        // An object deleted in the meantime gives null here, and the search goes on with the root
        // and then the components it owns.
        if (QObject* obj = FStreamNames.value(name.toCaseFolded()))
            return obj;
        if (FRoot->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return FRoot;
        return FindOwnedComponent(FRoot, name);
    }

    void ResolveReferences()
    {
        const std::vector<Reference> refs = std::exchange(FReferences, {});
        for (const Reference& r : refs) {
            // A holder that is gone and, below, a name found nowhere are passed over without
            // asking the handler.
            if (!r.holder)
                continue;
            QObject* target = FindReference(r.name);
            if (!target)
                continue;
            try {
                // Checked before the assignment, so an object of an unrelated class never reaches
                // the setter. The property's own class and those derived from it fit.
                if (!target->metaObject()->inherits(r.prop->ObjectClass()))
                    Fault(QStringLiteral("%1 is not a %2")
                              .arg(r.name, QString::fromLatin1(r.prop->ObjectClass()->className())));
                SetPropValue(r.holder, *r.prop, QVariant::fromValue(target));
            } catch (const Exception& e) {
                const QString message =
                    QStringLiteral("Error reading %1 (line %2): %3").arg(r.path).arg(r.line).arg(e.Message());
                bool handled = false;
                if (FOptions.OnError)
                    FOptions.OnError(message, handled);
                if (!handled)
                    throw EReadError(message);
            }
        }
    }

    // Ends the loading state of everything read, in reading order. After a failure the
    // objects still leave it, and a fault of one Loaded does not hide the first error.
    void EndLoading(bool rethrow)
    {
        // The list is taken out of the member first, so a second call would find nothing and
        // Loaded runs once for each entry. ReadObject added parents before their children.
        const QList<QPointer<TComponent>> loading = std::exchange(FLoading, {});
        std::exception_ptr first;
        for (const QPointer<TComponent>& c : loading) {
            // A Loaded that ran earlier may have deleted this component.
            if (!c)
                continue;
            try {
                c->Loaded();
            } catch (...) {
                // Later faults are dropped, but the remaining components still get their Loaded.
                if (!first)
                    first = std::current_exception();
            }
        }
        if (first && rethrow)
            std::rethrow_exception(first);
    }

    QObject* FComponent;
    const TTextFormReadOptions& FOptions;
    QObject* FRoot;
    QHash<QString, QPointer<QObject>> FStreamNames;
    std::vector<Reference> FReferences;
    QList<QPointer<TComponent>> FLoading;
};

}  // namespace

void ReadTextForm(QObject* component, const TFormObject& form, const TTextFormReadOptions& options)
{
    // A reader gathers names and references for a single file, so each call makes its own.
    Reader reader(component, options);
    reader.Read(form);
}
