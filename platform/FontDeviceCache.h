#pragma once
// What was prepared for the last few fonts, kept per thread and found by the font and the
// device's logical resolution; the one asked last moves to the front, the oldest goes.

#include <QCoreApplication>
#include <QFont>
#include <QPaintDevice>
#include <QThread>

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>

template <typename T, std::size_t Kept>
class TFontDeviceCache {
public:
    // The kept data of Font on Device's resolution (the screen's without one), made by
    // Make() when none is kept.
    template <typename MakeFn>
    static std::shared_ptr<T> Find(const QFont& Font, const QPaintDevice* Device, MakeFn&& Make)
    {
        std::deque<TEntry>& entries = Entries();
        const int dpiX = Device ? Device->logicalDpiX() : 0;
        const int dpiY = Device ? Device->logicalDpiY() : 0;
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->DpiX == dpiX && it->DpiY == dpiY && it->Font == Font) {
                if (it != entries.begin()) {
                    TEntry found = std::move(*it);
                    entries.erase(it);
                    entries.push_front(std::move(found));
                }
                return entries.front().Data;
            }
        if (entries.size() >= Kept)
            entries.pop_back();
        const QCoreApplication* app = QCoreApplication::instance();
        if (!FDropRegistered && app && app->thread() == QThread::currentThread()) {
            qAddPostRoutine(DropMainThread);
            FDropRegistered = true;
        }
        entries.push_front({Font, dpiX, dpiY, Make()});
        return entries.front().Data;
    }

private:
    struct TEntry {
        QFont Font;
        int DpiX;
        int DpiY;
        std::shared_ptr<T> Data;
    };

    static std::deque<TEntry>& Entries()
    {
        thread_local std::deque<TEntry> entries;
        return entries;
    }

    // The main thread's fonts are let go with the application, while the font database
    // that made them still stands, not after it at the program's exit.
    static inline bool FDropRegistered = false;
    static void DropMainThread()
    {
        Entries().clear();
        FDropRegistered = false;
    }
};
