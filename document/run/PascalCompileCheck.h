#pragma once
// The Pascal interpreter's compile-only service for the background check. The interpreter
// lives in a higher layer and registers it at start-up; until then Pascal documents get
// no background check.

#include <QString>
#include <memory>
#include <optional>

class IPascalCompileCheck {
public:
    virtual ~IPascalCompileCheck() = default;
    // Compiles Source in a private instance without running it; called on the check's own
    // thread. The error's message ("Error in unit 'u' on line 3 : ..."), or nothing.
    virtual std::optional<QString> CompileError(const QString& Source) = 0;
};

// Registers the service (null removes it); any thread.
void RegisterPascalCompileCheck(std::shared_ptr<IPascalCompileCheck> Check);
std::shared_ptr<IPascalCompileCheck> PascalCompileCheck();
