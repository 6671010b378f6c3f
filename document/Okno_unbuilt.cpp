// Commands of the document window that scripts can already name but whose work comes with
// the document's script and notes pages and the formatter. Until then a call says so
// instead of doing nothing silently.

#include "document/Okno.h"

#include "platform/Exception.h"

namespace {

[[noreturn]] void NotYet(const char* member)
{
    throw EInvalidOperation(QStringLiteral("TfOkno.%1 is not available yet").arg(QLatin1String(member)));
}

}  // namespace

void TfOkno::RunSkryptOptions(QObject*) { NotYet("RunSkryptOptions"); }
void TfOkno::RunNotatkiOptions(QObject*) { NotYet("RunNotatkiOptions"); }
void TfOkno::FormatowanieKodu() { NotYet("FormatowanieKodu"); }
