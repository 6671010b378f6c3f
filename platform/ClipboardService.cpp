#include "platform/ClipboardService.h"

#include "platform/SystemClipboard.h"

#include <QMimeData>
#include <utility>

ClipboardService::ClipboardService() = default;
ClipboardService::~ClipboardService() = default;

void ClipboardService::Open()
{
    ++FOpenCount;
}

void ClipboardService::Close()
{
    if (FOpenCount == 0)
        return;
    if (--FOpenCount > 0 || !FPending)
        return;
    Publish(std::move(FPending));
}

QMimeData& ClipboardService::Pending()
{
    if (!FPending)
        FPending = std::make_unique<QMimeData>();
    return *FPending;
}

namespace {

// A write outside a bracket is a bracket of its own.
class Bracket {
public:
    explicit Bracket(ClipboardService& service) : FService(service) { FService.Open(); }
    ~Bracket() { FService.Close(); }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

private:
    ClipboardService& FService;
};

}  // namespace

void ClipboardService::WriteText(const QString& Text)
{
    Bracket bracket(*this);
    Pending().setText(Text);
}

void ClipboardService::Write(const QString& Format, const QByteArray& Data)
{
    Bracket bracket(*this);
    Pending().setData(Format, Data);
}

const QMimeData* ClipboardService::Data() const
{
    return FPending ? FPending.get() : Held();
}

namespace {

ClipboardService* g_registered = nullptr;

}  // namespace

ClipboardService& Clipboard()
{
    if (g_registered)
        return *g_registered;
    static SystemClipboard system;
    return system;
}

ClipboardService* RegisterClipboardService(ClipboardService* Service)
{
    return std::exchange(g_registered, Service);
}
