/*
 * Routes messages to the handlers the main window has set, or to App() while there are none; each
 * handler is tested by itself, so one may be set without the other.
 */
#include "platform/MessageForms.h"

#include "platform/AppServices.h"

#include <QTextDocument>

#include <utility>

namespace {

MessageForms& Forms()
{
    // Built on first use, so a call during static initialisation finds it ready.
    static MessageForms forms;
    return forms;
}

}  // namespace

void ShowMarkupError(const QString& Markup, const QString& Title)
{
    if (Forms().markupError)
        Forms().markupError(Markup, Title);
    else
        App().ShowMessageError(Markup, Title);
}

void ShowPlainMessage(const QString& Text, const QString& Title, int Icon)
{
    if (Forms().plainMessage)
        Forms().plainMessage(Text, Title, Icon);
    else
        App().MyShowMessage(Text, Title, Icon);
}

MessageForms SetMessageForms(MessageForms Forms_) { return std::exchange(Forms(), std::move(Forms_)); }

QString PlainToolTip(const QString& Text)
{
    return Qt::mightBeRichText(Text) ? Qt::convertFromPlainText(Text, Qt::WhiteSpaceNormal) : Text;
}
