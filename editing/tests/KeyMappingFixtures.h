#pragma once
// Helpers for key-map tests: a queue on a clock the test moves, and a compact way to
// build small maps.

#include "editing/commands/KeyMapping.h"

// A key queue whose clock only moves when the test says so.
struct TimedQueue {
    quint32 now = 100000;
    TKeyQueue queue;

    TimedQueue()
    {
        queue.SetTickSource([this] { return now; });
    }
    // Presses `key` `afterMs` milliseconds after the previous key.
    TimedQueue& Press(TShortCut key, quint32 afterMs = 100)
    {
        now += afterMs;
        queue.Add(key);
        return *this;
    }
};

// The strokes of an item as texts ("Ctrl+K · B").
inline QStringList StrokeTexts(const TecCommandItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->KeyStrokes()->Count(); ++i)
        texts << item->KeyStrokes()->Items(i)->AsString();
    return texts;
}
