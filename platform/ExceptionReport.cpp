/*
 * Turns a caught exception into text and passes it to one process-wide handler, or to App()'s
 * error message while that handler is empty.
 */
#include "platform/ExceptionReport.h"

#include "platform/AppServices.h"
#include "platform/Exception.h"

namespace {

ExceptionReportHandler& Handler()
{
    static ExceptionReportHandler handler;
    return handler;
}

void Report(const QString& message)
{
    if (Handler())
        Handler()(message);
    else
        App().ShowMessageError(message);
}

}  // namespace

QString ExceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

void ShowException(const std::exception& e) { Report(ExceptionMessage(e)); }

void ShowCurrentException()
{
    try {
        // Rethrows the exception being handled so that its type can be told apart. With none being
        // handled, this throw ends in std::terminate.
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        Report(QStringLiteral("Unknown error"));
    }
}

ExceptionReportHandler SetExceptionReportHandler(ExceptionReportHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
