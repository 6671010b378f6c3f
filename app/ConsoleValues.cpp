/*
 * Turns calculator values into console text. ArrayToSTR lays out a matrix itself and hands its
 * cells, or a value that is no matrix, to VtoS. VtoS picks a form by the value's kind; real
 * numbers and texts that read as numbers go through FTS, which rounds with FTF before printing.
 */
#include "app/ConsoleValues.h"

#include "calc/SysMathValue.h"

#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

QString shortest(double V)
{
    QString s = QString::number(V, 'g', QLocale::FloatingPointShortest);
    // A value rounded to zero from below is still zero; "-0" would read as a different result.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString complexText(double R, double I)
{
    if (I == 0)
        return FTS(R);
    if (R == 0) {
        if (I == -1)
            return QStringLiteral("-i");
        if (I == 1)
            return QStringLiteral("i");
        return shortest(I) + u'i';
    }
    // The sign moves into the operator and a magnitude of 1 is left out, so 3 and -1 give "3 - i".
    const double magnitude = I < 0 ? -I : I;
    return FTS(R) + (I < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) +
           (magnitude == 1 ? QString() : shortest(magnitude)) + u'i';
}

}  // namespace

// Rounds by way of text: 0.66666 becomes "0.6667" and is read back as a number, so shortest later
// prints 2.5 and not 2.5000.
double FTF(double V) { return QString::number(V, 'f', 4).toDouble(); }

QString FTS(double V) { return shortest(FTF(V)); }

QString VtoS(const CalcValue& V)
{
    switch (V.Kind()) {
    case CalcKind::Complex:
        return complexText(V.AsComplex().Re(), V.AsComplex().Im());
    case CalcKind::Real:
        return FTS(V.AsReal());
    case CalcKind::Text: {
        bool ok = false;
        const double x = V.AsText().toDouble(&ok);
        return ok ? FTS(x) : V.AsText();
    }
    case CalcKind::Empty:
    case CalcKind::Matrix:
        break;
    }
    return QString();
}

QString ArrayToSTR(const CalcValue& V)
{
    if (!V.IsMatrix())
        return VtoS(V);
    const CalcMatrix& m = V.AsMatrix();
    std::vector<QStringList> rows(static_cast<size_t>(m.Rows()));
    std::vector<qsizetype> widths(static_cast<size_t>(m.Cols()), 1);
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) {
            rows[static_cast<size_t>(r)] << VtoS(m.At(r, c));
            // Cells "5" and "12" in one column give width 2; each is padded to 4 and followed by a
            // blank: "[   5 ]" and "[  12 ]".
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], rows[static_cast<size_t>(r)].back().size());
        }
    QString out;
    for (const QStringList& row : rows) {
        out += u'[';
        for (qsizetype c = 0; c < row.size(); ++c)
            out += row[c].rightJustified(widths[static_cast<size_t>(c)] + 2, u' ') + u' ';
        out += QStringLiteral("]\r\n");
    }
    return out;
}
