/*
 * Gives the exceptions of a script run the class names its handlers are matched by. A table built
 * on first use links the built-in classes to their parents; PascalRaise looks a name up there and
 * hands the class's ancestry to the exception object as a list of names.
 * PascalExceptionFromCurrent does the same for a C++ exception, reading the names from run-time
 * type information and taking the table's ancestry when the thrown class is listed. Matching
 * compares folded names, so lookups need folded text.
 */
#include "scripting/pascal/PascalErrors.h"

#include <QHash>
#include <cxxabi.h>
#include <new>
#include <stdexcept>
#include <typeinfo>

PascalCompileError::PascalCompileError(QString unitName, int line, int column, QString text)
    : Exception(QStringLiteral("Error in unit '%1' on line %2 : %3").arg(unitName).arg(line).arg(text)),
      FUnitName(std::move(unitName)),
      FLine(line),
      FColumn(column),
      FText(std::move(text))
{
}

// FFolded is made from FName, because the parameter has already been moved from; FName must stay
// declared before it.
PascalExceptionClass::PascalExceptionClass(QString name, const PascalExceptionClass* parent)
    : FName(std::move(name)), FFolded(PascalFold(FName)), FParent(parent)
{
}

bool PascalExceptionClass::InheritsFrom(QStringView folded) const
{
    // Starts at the class itself, so a class inherits from its own name.
    for (const PascalExceptionClass* c = this; c; c = c->FParent)
        if (c->FFolded == folded)
            return true;
    return false;
}

std::vector<QString> PascalExceptionClass::Chain() const
{
    std::vector<QString> chain;
    for (const PascalExceptionClass* c = this; c; c = c->FParent)
        chain.push_back(c->FName);
    return chain;
}

namespace {

// Built once, read from any thread afterwards.
struct ExceptionTable {
    // Owns the classes; the parent pointers inside them are plain pointers, so entries must stay
    // for as long as the table lives.
    QHash<QString, std::shared_ptr<const PascalExceptionClass>> byName;

    const PascalExceptionClass* add(const char* name, const char* parent)
    {
        // The parent is looked up at once, so its row must come before its children's rows;
        // otherwise the child would be added without a parent.
        const PascalExceptionClass* p = parent ? byName.value(PascalFold(QString::fromLatin1(parent))).get() : nullptr;
        auto cls = std::make_shared<const PascalExceptionClass>(QLatin1String(name), p);
        byName.insert(PascalFold(QString::fromLatin1(name)), cls);
        return cls.get();
    }

    ExceptionTable()
    {
        static const char* const pairs[][2] = {
            {"Exception", nullptr},
            {"EAbort", "Exception"},
            {"EConvertError", "Exception"},
            {"EInvalidCast", "Exception"},
            {"EVariantError", "Exception"},
            {"EIntError", "Exception"},
            {"EDivByZero", "EIntError"},
            {"ERangeError", "EIntError"},
            {"EIntOverflow", "EIntError"},
            {"EMathError", "Exception"},
            {"EInvalidOp", "EMathError"},
            {"EZeroDivide", "EMathError"},
            {"EOverflow", "EMathError"},
            {"EUnderflow", "EMathError"},
            {"EHeapException", "Exception"},
            {"EOutOfMemory", "EHeapException"},
            {"EInvalidPointer", "EHeapException"},
            {"EListError", "Exception"},
            {"EStringListError", "EListError"},
            {"EStreamError", "Exception"},
            {"EFOpenError", "EStreamError"},
            {"EFCreateError", "EStreamError"},
            {"EReadError", "EStreamError"},
            {"EWriteError", "EStreamError"},
            {"EInvalidOperation", "Exception"},
            {"EComponentError", "Exception"},
            {"EPropertyError", "Exception"},
            {"EScriptError", "Exception"},
        };
        for (const auto& p : pairs)
            add(p[0], p[1]);
    }
};

const ExceptionTable& Table()
{
    static const ExceptionTable table;
    return table;
}

QString Demangled(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates the buffer with malloc, hence the free below, which also accepts
    // null after a failure. The mangled name then serves as a fallback.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString result = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(type.name());
    std::free(name);
    // Scripts know classes without namespaces: "a::EFoo" becomes "EFoo".
    const qsizetype colon = result.lastIndexOf(u':');
    return colon >= 0 ? result.mid(colon + 1) : result;
}

// The C++ class names from the thrown type up through single inheritance.
std::vector<QString> CppChain(const std::type_info* type)
{
    std::vector<QString> chain;
    while (type) {
        chain.push_back(Demangled(*type));
        if (chain.back() == u"Exception")
            break;  // the platform's root: std::exception above it is no script class
        // This type information exists for classes with one public, non-virtual base. With several
        // bases the cast gives null and the chain ends there.
        const auto* single = dynamic_cast<const abi::__si_class_type_info*>(type);
        type = single ? single->__base_type : nullptr;
    }
    return chain;
}

}  // namespace

std::shared_ptr<const PascalExceptionClass> FindPascalExceptionClass(QStringView folded)
{
    return Table().byName.value(folded.toString());
}

PascalExceptionObject::PascalExceptionObject(std::vector<QString> chain, QString message)
    : PascalObject(Owner::Script), Message(std::move(message)), FChain(std::move(chain))
{
    // Keeps the list from being empty, which ClassName relies on, and lets a handler for Exception
    // match whatever was thrown.
    if (FChain.empty() || PascalFold(FChain.back()) != u"exception")
        FChain.push_back(QStringLiteral("Exception"));
    for (const QString& n : FChain)
        FFolded.push_back(PascalFold(n));
}

bool PascalExceptionObject::InheritsFrom(QStringView folded) const
{
    for (const QString& n : FFolded)
        if (n == folded)
            return true;
    // The root object class is not stored in the chain, so it is matched here.
    return folded == u"tobject";
}

void PascalRaise(QStringView className, QString message)
{
    auto cls = FindPascalExceptionClass(PascalFold(className));
    if (!cls)
        cls = FindPascalExceptionClass(u"exception");
    throw PascalException(std::make_shared<PascalExceptionObject>(cls->Chain(), std::move(message)));
}

PascalException PascalExceptionFromCurrent()
{
    // Rethrows to find the type, so this must be called while an exception is being handled;
    // without one, the bare throw ends the process.
    try {
        throw;
    } catch (const PascalException& e) {
        // Returned as a copy, so a location already recorded is kept.
        return e;
    } catch (const Exception& e) {
        std::vector<QString> chain = CppChain(&typeid(e));
        // A class the interpreter knows keeps its script ancestors too (EDivByZero is an EIntError).
        if (!chain.empty()) {
            // An EDivByZero derived directly from Exception in C++ starts as EDivByZero, Exception
            // and becomes EDivByZero, EIntError, Exception.
            if (auto known = FindPascalExceptionClass(PascalFold(chain.front())))
                chain = known->Chain();
        }
        return PascalException(std::make_shared<PascalExceptionObject>(std::move(chain), e.Message()));
    } catch (const std::bad_alloc&) {
        return PascalException(std::make_shared<PascalExceptionObject>(
            FindPascalExceptionClass(u"eoutofmemory")->Chain(), QStringLiteral("Out of memory")));
    } catch (const std::exception& e) {
        return PascalException(std::make_shared<PascalExceptionObject>(
            std::vector<QString>{QStringLiteral("Exception")}, QString::fromUtf8(e.what())));
    } catch (...) {
        return PascalException(std::make_shared<PascalExceptionObject>(
            std::vector<QString>{QStringLiteral("Exception")}, QStringLiteral("Unknown error")));
    }
}

PascalRunError::PascalRunError(Reason reason, QString message, QString className, QString unitName, int line)
    : Exception(std::move(message)),
      FReason(reason),
      FClassName(std::move(className)),
      FUnitName(std::move(unitName)),
      FLine(line)
{
}
