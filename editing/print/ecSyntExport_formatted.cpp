// The formatted exporters' common part: the style entries of a run, hidden text and
// letter case.
#include "editing/print/ecSyntExport.h"

#include "editor/ecStyleList.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntMemoTypes.h"
#include "engine/ecStrUtils_chars.h"

TBaseFormattedExport::TBaseFormattedExport(QObject* Owner) : TPlainTextSyntExport(Owner) {}

int TBaseFormattedExport::NextRun(int& Pos)
{
    for (;;) {
        FStyles.Clear();
        const int r = GetRunStyles(Pos, FStyles);
        // The last entry that says anything about hiding decides.
        bool hidden = false;
        for (int i = FStyles.Count() - 1; i >= 0; --i) {
            const TSyntaxFormat* style = FStyles.Items(i)->Style();
            if (style && style->FormatFlags().testFlag(ffHidden)) {
                hidden = style->Hidden();
                break;
            }
        }
        if (!hidden || r <= Pos)
            return r;
        Pos = r;
    }
}

void TBaseFormattedExport::BeginExport()
{
    TPlainTextSyntExport::BeginExport();
    FStyles.Clear();
}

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
        ApplyChangeCase(s, Pos, FStyles);
    }
    return s;
}

QByteArray TBaseFormattedExport::EncodeData(QStringView Data) const { return Data.toUtf8(); }
