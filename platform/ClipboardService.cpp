#include "platform/ClipboardService.h"

#include "platform/StandardTexts.h"
#include "platform/SystemClipboard.h"

#include <QMimeData>
#include <exception>
#include <utility>

ClipboardService::ClipboardService() = default;
ClipboardService::~ClipboardService() = default;

void ClipboardService::Open()
{
    if (FOpenCount == 0)
        if (const QString reason = Unreachable(); !reason.isEmpty())
            throw EClipboardError(ClipboardFailureText(reason));
    ++FOpenCount;
}

void ClipboardService::Close()
{
    if (FOpenCount == 0)
        return;
    if (--FOpenCount > 0 || !FPending)
        return;
    FRefusal.clear();
    Publish(std::move(FPending));
    const QString refusal = std::exchange(FRefusal, QString());
    // Brackets close from destructors too, also while another error unwinds the stack.
    if (!refusal.isEmpty() && std::uncaught_exceptions() == 0)
        throw EClipboardError(ClipboardFailureText(refusal));
}

QMimeData& ClipboardService::Pending()
{
    if (!FPending)
        FPending = std::make_unique<QMimeData>();
    return *FPending;
}

// A write outside a bracket is a bracket of its own; its Close may raise, so it is no
// destructor's work.
void ClipboardService::WriteText(const QString& Text)
{
    Open();
    Pending().setText(Text);
    Close();
}

void ClipboardService::Write(const QString& Format, const QByteArray& Data)
{
    Open();
    Pending().setData(Format, Data);
    Close();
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
