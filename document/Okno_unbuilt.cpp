// Commands of the document window that scripts can already name but whose work comes with
// the formatter. Until then a call says so instead of doing nothing silently.

#include "document/Okno.h"

#include "platform/Exception.h"

namespace {

[[noreturn]] void NotYet(const char* member)
{
    throw EInvalidOperation(QStringLiteral("TfOkno.%1 is not available yet").arg(QLatin1String(member)));
}

}  // namespace

void TfOkno::FormatowanieKodu() { NotYet("FormatowanieKodu"); }
