#pragma once
// A bitmap as scripts know it: only its size, which is all a script may set or read of one
// here; nothing draws from it.

#include "platform/Persistent.h"

class TBitmap : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

public:
    explicit TBitmap(QObject* parent = nullptr) : TPersistent(parent) {}
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value < 0 ? 0 : value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value < 0 ? 0 : value; }

private:
    int FWidth = 0;
    int FHeight = 0;
};
