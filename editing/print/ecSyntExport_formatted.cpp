// The formatted exporters' common part: the style entries of a run, hidden text and
// letter case.
#include "editing/print/ecSyntExport.h"

#include "editor/ecStyleList.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoTypes.h"
#include "engine/ecStrUtils_chars.h"

TBaseFormattedExport::TBaseFormattedExport(QObject* Owner) : TPlainTextSyntExport(Owner) {}

void TBaseFormattedExport::BeginExport()
{
    TPlainTextSyntExport::BeginExport();
    FStyles.Clear();
}

// Either switch is enough. The editor is asked only when the exporter's own switch is off, and
// must exist then.
bool TBaseFormattedExport::ChangesText() const
{
    return FUseCaseFormatting || SyntMemo()->OptionsEx().testFlag(soUseCaseFormat);
}

QString TBaseFormattedExport::GetText(int Pos, int Count)
{
    QString s = TPlainTextSyntExport::GetText(Pos, Count);
    if (ChangesText()) {
        switch (SyntMemo()->CharCase()) {
        case ecUpperCase: ChangeStringCase(s, ccUpper); break;
        case ecLowerCase: ChangeStringCase(s, ccLower); break;
        case ecNormal: break;
        }
        // Runs after the editor-wide case, so the styles act on text already converted. FStyles
        // must still hold the entries of the run at Pos, as NextShownRun left them; entries of
        // another run would give this piece the wrong case.
        ApplyChangeCase(s, Pos, FStyles);
    }
    return s;
}

QByteArray TBaseFormattedExport::EncodeData(QStringView Data) const { return Data.toUtf8(); }
