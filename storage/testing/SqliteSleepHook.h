#pragma once
// For tests of code that opens SQLite files another connection holds: SQLite's default file
// system with its sleep replaced, so the busy wait of a connection becomes visible (and
// instant) to the test. Registered as the default while it lives.

#include <functional>
#include <sqlite3.h>

class SleepHook {
public:
    explicit SleepHook(std::function<void()> onSleep)
    {
        s_onSleep = std::move(onSleep);
        s_calls = 0;
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "taldrix-sleep-hook";
        s_vfs.xSleep = &sleep;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~SleepHook()
    {
        sqlite3_vfs_register(s_base, 1);
        sqlite3_vfs_unregister(&s_vfs);
        s_onSleep = nullptr;
    }
    static int Calls() { return s_calls; }

private:
    static int sleep(sqlite3_vfs*, int microseconds)
    {
        ++s_calls;
        if (s_onSleep)
            s_onSleep();
        return microseconds;
    }
    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline std::function<void()> s_onSleep;
    static inline int s_calls = 0;
};
