#include "platform/NetworkState.h"

#include <QNetworkInformation>

namespace {
std::optional<bool> g_override;
}

void SetNetworkStateOverride(std::optional<bool> Online)
{
    g_override = Online;
}

bool IsConnect()
{
    if (g_override)
        return *g_override;
    if (!QNetworkInformation::instance() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    // A network of any kind counts: the service may be reached through it.
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}
