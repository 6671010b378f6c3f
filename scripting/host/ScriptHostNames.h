#pragma once
// The global names a script host answers beyond the registered units: "MainForm",
// "GetBuffer", "_PATH"… Each name states how many arguments it takes; a call whose count
// does not fit is left unanswered, so the interpreter goes on looking for the name (and
// reports it as undeclared when nobody knows it). Names compare without case.
//
// The host fills the table at start-up; parts that join later add their names, or replace
// a stand-in answer (a name that answers nil until its window exists) by adding the name
// again.

#include "scripting/pascal/PascalAdapter.h"

#include <QString>
#include <functional>
#include <vector>

// How many arguments a name takes.
struct TScriptArgCount {
    int Min = 0;
    int Max = -1;  // -1: no upper bound
    static TScriptArgCount Any() { return {0, -1}; }
    static TScriptArgCount None() { return {0, 0}; }
    static TScriptArgCount Exactly(int n) { return {n, n}; }
    static TScriptArgCount AtLeast(int n) { return {n, -1}; }
    bool Fits(int count) const { return count >= Min && (Max < 0 || count <= Max); }
};

class TScriptHostNames {
public:
    // Gets the call's arguments, sets the value (left empty: unset).
    using Answer = std::function<void(PascalArgs& args, PascalValue& value)>;

    // A name added again replaces the earlier entry in its place.
    void Add(const QString& name, TScriptArgCount count, Answer answer);
    bool Contains(const QString& name) const;
    QStringList Names() const;

    // Answers the name when it is in the table and the count fits; false otherwise.
    bool GetValue(const QString& name, PascalArgs& args, PascalValue& value) const;

private:
    struct Entry {
        QString Name;
        QString Folded;
        TScriptArgCount Count;
        Answer Fn;
    };
    const Entry* Find(const QString& folded) const;
    std::vector<Entry> FEntries;
};
