#pragma once
// Sets a flag for a scope and clears it on every way out, also when an exception passes: a
// raising editor call must not leave the document window locked.

class FlagScope {
public:
    explicit FlagScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~FlagScope() { FFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
};
