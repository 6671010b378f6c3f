#pragma once
// The base of every object whose published properties are saved, loaded, scripted or
// shown in forms: components, collections, collection items and owned sub-objects such
// as fonts and pens. It adds copying by value (Assign) and the owner used for naming.

#include <QObject>

class TPersistent : public QObject {
    Q_OBJECT

public:
    explicit TPersistent(QObject* parent = nullptr) : QObject(parent) {}

    // Copies the state of `source` into this object. The default asks the source to copy
    // itself (AssignTo), so either side may know how; when neither does it raises
    // EConvertError ("Cannot assign a TFont to a TPen").
    virtual void Assign(const TPersistent* source);

    // The object this one belongs to for naming and streaming (a collection's owner, an
    // item's collection, a component's owner); null when it stands alone.
    virtual QObject* GetOwner() const { return nullptr; }

    QString ClassName() const;

protected:
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};
