#pragma once
// The desktop's clipboard (QClipboard), the service registered by default. Without a GUI
// application there is no clipboard: reads find nothing, and opening it for a write raises.

#include "platform/ClipboardService.h"

class SystemClipboard : public ClipboardService {
protected:
    const QMimeData* Held() const override;
    void Publish(std::unique_ptr<QMimeData> Data) override;
    QString Unreachable() const override;
};
