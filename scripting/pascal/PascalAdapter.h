#pragma once
// What a script reaches beyond its own text comes through two doors, asked in this order
// after the script's own names: the program's registered units (this adapter) and then the
// host's OnGetValue. The adapter is filled once at start-up and only read afterwards, so
// interpreters on several threads may ask it at the same time.

#include "scripting/pascal/PascalValue.h"

#include <QStringView>
#include <vector>

// The arguments of one call. An argument given as a script variable can receive a value
// back: the callee stores it in Values[i] and sets WriteBack[i].
struct PascalArgs {
    std::vector<PascalValue> Values;
    std::vector<char> IsVariable;
    std::vector<char> WriteBack;
    bool Indexed = false;  // written in brackets: an indexed property rather than a call

    int Count() const { return static_cast<int>(Values.size()); }
    void Add(PascalValue v, bool isVariable = false)
    {
        Values.push_back(std::move(v));
        IsVariable.push_back(isVariable);
        WriteBack.push_back(false);
    }
};

class PascalAdapter {
public:
    virtual ~PascalAdapter();

    // Compile time (read-only; any thread).
    virtual bool HasUnit(QStringView folded) const = 0;
    virtual std::shared_ptr<const PascalClass> FindClass(QStringView folded) const = 0;
    virtual std::shared_ptr<const PascalRecordType> FindRecordType(QStringView folded) const = 0;

    // Run time. Each returns false when it does not know the name, so the next door is asked;
    // a known name with a wrong argument count raises.
    // A unit-level name: routine, constant or class.
    virtual bool GetGlobal(QStringView name, QStringView folded, PascalArgs& args, PascalValue& result) = 0;
    // A member of an object or class value: a method call or a property read.
    virtual bool GetMember(const PascalValue& target, QStringView name, QStringView folded, PascalArgs& args,
                           PascalValue& result) = 0;
    virtual bool SetMember(const PascalValue& target, QStringView name, QStringView folded, PascalArgs& args,
                           const PascalValue& value) = 0;
    // target[args] on an object: its default indexed property.
    virtual bool GetDefault(const PascalValue& target, PascalArgs& args, PascalValue& result) = 0;
    virtual bool SetDefault(const PascalValue& target, PascalArgs& args, const PascalValue& value) = 0;
};
