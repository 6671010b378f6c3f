#pragma once
// What goes wrong in a script, in three shapes:
// - PascalCompileError: the text does not compile. Its message reads
//   "Error in unit '<unit>' on line <n> : <text>", the form the background checker reads the
//   line from, so nothing before "on line " may hold a colon.
// - PascalException: a script exception in flight inside a run (raise, a run-time fault, a
//   failing callback). Scripts catch it with try/except.
// - PascalRunError: what reaches the host when a run ends without the script catching its
//   exception, or when a limit or a cancel stopped it (those no script can catch).

#include "platform/Exception.h"
#include "scripting/pascal/PascalValue.h"

#include <QString>
#include <memory>
#include <vector>

class PascalCompileError : public Exception {
public:
    PascalCompileError(QString unitName, int line, int column, QString text);
    const QString& UnitName() const { return FUnitName; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    const QString& Text() const { return FText; }

private:
    QString FUnitName;
    int FLine;
    int FColumn;
    QString FText;
};

// The interpreter's exception classes. A class names its parent; a C++ exception of a class
// the table lacks keeps its own name and its C++ ancestors' names.
class PascalExceptionClass : public PascalClass {
public:
    PascalExceptionClass(QString name, const PascalExceptionClass* parent);
    QString Name() const override { return FName; }
    bool InheritsFrom(QStringView folded) const override;
    const PascalExceptionClass* Parent() const { return FParent; }
    // Display names from this class up to Exception.
    std::vector<QString> Chain() const;

private:
    QString FName;
    QString FFolded;
    const PascalExceptionClass* FParent;
};

// The built-in class of that (folded) name, or null.
std::shared_ptr<const PascalExceptionClass> FindPascalExceptionClass(QStringView folded);

class PascalExceptionObject : public PascalObject {
public:
    // `chain`: display names, the object's own class first, ending with "Exception".
    PascalExceptionObject(std::vector<QString> chain, QString message);
    QString ClassName() const override { return FChain.front(); }
    bool InheritsFrom(QStringView folded) const override;
    QString Message;

private:
    std::vector<QString> FChain;
    std::vector<QString> FFolded;
};

class PascalException {
public:
    explicit PascalException(std::shared_ptr<PascalExceptionObject> object) : Object(std::move(object)) {}
    std::shared_ptr<PascalExceptionObject> Object;
    // Where it was raised; set by the statement that first sees it.
    bool Located = false;
    QString UnitName;
    int Line = 0;
};

// Raise a script exception of a built-in class (unknown names fall back to Exception).
[[noreturn]] void PascalRaise(QStringView className, QString message);
// The script exception a C++ exception becomes: platform exceptions keep their class name
// and ancestors, std::bad_alloc becomes EOutOfMemory, anything else Exception.
PascalException PascalExceptionFromCurrent();

class PascalRunError : public Exception {
public:
    enum class Reason {
        ScriptException,  // an exception the script did not catch
        CallDepth,        // too deep recursion (frames or native stack)
        StepLimit,        // the host's step budget ran out
        Deadline,         // the host's time limit passed
        Cancelled,        // RequestCancel or the statement hook
        SizeLimit,        // a string or array past the cap
        Busy,             // the interpreter was already running
        MemoryLimit,      // the process grew past the host's memory budget
    };
    PascalRunError(Reason reason, QString message, QString className, QString unitName, int line);
    Reason Why() const { return FReason; }
    const QString& ClassName() const { return FClassName; }
    const QString& UnitName() const { return FUnitName; }
    int Line() const { return FLine; }

private:
    Reason FReason;
    QString FClassName;
    QString FUnitName;
    int FLine;
};
