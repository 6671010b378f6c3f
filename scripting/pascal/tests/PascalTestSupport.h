#pragma once
// A stand-in for the program's registered units: a few unit names, a class and a record type,
// so compiling and running can be tested without the real adapters.

#include "scripting/pascal/PascalAdapter.h"

#include <QStringList>

class FakeClass : public PascalClass {
public:
    FakeClass(QString name, QStringList ancestors) : FName(std::move(name)), FAncestors(std::move(ancestors)) {}
    QString Name() const override { return FName; }
    bool InheritsFrom(QStringView folded) const override
    {
        if (PascalFold(FName) == folded)
            return true;
        for (const QString& a : FAncestors)
            if (PascalFold(a) == folded)
                return true;
        return false;
    }

private:
    QString FName;
    QStringList FAncestors;
};

class FakeAdapter : public PascalAdapter {
public:
    bool HasUnit(QStringView folded) const override
    {
        return folded == u"sysutils" || folded == u"classes" || folded == u"dialogs";
    }
    std::shared_ptr<const PascalClass> FindClass(QStringView folded) const override
    {
        if (folded == u"tstringlist")
            return std::make_shared<FakeClass>(QStringLiteral("TStringList"), QStringList{"TStrings", "TPersistent", "TObject"});
        return nullptr;
    }
    std::shared_ptr<const PascalRecordType> FindRecordType(QStringView folded) const override
    {
        if (folded != u"tpoint")
            return nullptr;
        auto t = std::make_shared<PascalRecordType>();
        t->Name = QStringLiteral("TPoint");
        t->FieldNames = {"X", "Y"};
        t->FoldedNames = {"x", "y"};
        return t;
    }
    bool GetGlobal(QStringView, QStringView, PascalArgs&, PascalValue&) override { return false; }
    bool GetMember(const PascalValue&, QStringView, QStringView, PascalArgs&, PascalValue&) override { return false; }
    bool SetMember(const PascalValue&, QStringView, QStringView, PascalArgs&, const PascalValue&) override { return false; }
    bool GetDefault(const PascalValue&, PascalArgs&, PascalValue&) override { return false; }
    bool SetDefault(const PascalValue&, PascalArgs&, const PascalValue&) override { return false; }
};
