#include "app/StartSplash.h"

#include <utility>

namespace {

StartSplash& Current()
{
    static StartSplash splash;
    return splash;
}

}  // namespace

void RegisterStartSplash(StartSplash Splash) { Current() = std::move(Splash); }

bool StartSplashExists()
{
    const StartSplash& s = Current();
    return s.Tag && s.SetTag && s.Free;
}

void RequestStartSplashFade(int Tick)
{
    if (!StartSplashExists())
        return;
    StartSplash& s = Current();
    const int tag = s.Tag();
    // A fade already running is left to finish.
    if (tag != 2 && (tag == 1 || Tick > 10))
        s.SetTag(2);
}

void FreeStartSplash()
{
    if (!StartSplashExists())
        return;
    // Taken out first: freeing the window may unregister it, and it must not be freed twice.
    const StartSplash s = std::exchange(Current(), StartSplash{});
    s.Free();
}
