#pragma once
// A watch on one plain object's life. The editor keeps markers, folds and line layouts
// behind plain pointers; whoever hands one out to code that may outlive it (a script) gives
// the token's pointer instead, watched weakly: the token goes with the object, so a later
// use sees it gone rather than reaching freed memory.
//
// The token is made on first request, so objects nobody watches cost one empty pointer.
// A copy of the object is another object: it starts without a token, and assigning one
// object to another keeps each its own.

#include <memory>

class TLifeToken {
public:
    TLifeToken() = default;
    TLifeToken(const TLifeToken&) {}
    TLifeToken& operator=(const TLifeToken&) { return *this; }

    // Shared with every watcher; expires when the object holding the token is destroyed.
    std::shared_ptr<void> Get() const
    {
        if (!FToken)
            FToken = std::make_shared<char>(0);
        return FToken;
    }

private:
    mutable std::shared_ptr<void> FToken;
};
