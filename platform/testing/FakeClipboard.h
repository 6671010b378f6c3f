#pragma once
// A clipboard of the test's own, registered for its lifetime (the one registered before
// comes back afterwards): what the program writes stays here, and the test can put data
// on it as another program would. The shared test main registers one for the whole run,
// so no test reaches the desktop's clipboard by accident.

#include "platform/ClipboardService.h"

#include <QMimeData>
#include <initializer_list>
#include <utility>

class FakeClipboard : public ClipboardService {
public:
    int publishCount = 0;  // brackets that went out
    QString unreachable;   // set: opening fails for this reason
    QString refusal;       // set: writes are refused for this reason, nothing is kept

    FakeClipboard() : FPrevious(RegisterClipboardService(this)) {}
    ~FakeClipboard() override { RegisterClipboardService(FPrevious); }

    // Replaces the contents as another program would.
    void Put(std::initializer_list<std::pair<QString, QByteArray>> formats)
    {
        auto data = std::make_unique<QMimeData>();
        for (const auto& [format, bytes] : formats)
            data->setData(format, bytes);
        FHeld = std::move(data);
    }
    void Clear() { FHeld.reset(); }
    // What the clipboard holds, bypassing an open bracket.
    const QMimeData* HeldData() const { return FHeld.get(); }

protected:
    const QMimeData* Held() const override { return FHeld.get(); }
    void Publish(std::unique_ptr<QMimeData> data) override
    {
        if (!refusal.isEmpty()) {
            Refuse(refusal);
            return;
        }
        FHeld = std::move(data);
        ++publishCount;
    }
    QString Unreachable() const override { return unreachable; }

private:
    ClipboardService* FPrevious;
    std::unique_ptr<QMimeData> FHeld;
};
