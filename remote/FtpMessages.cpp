#include "remote/FtpMessages.h"

#include "platform/EscapeMarkup.h"

QString ServerMessage(const QString& reply)
{
    if (!(reply.contains(QLatin1Char('<')) && reply.contains(QLatin1Char('>'))))
        return reply;
    return QStringLiteral("<span>") + EscapeMarkup(reply) + QStringLiteral("</span>");
}
