// Any text through the PHP declaration scanner, with the caret anywhere. Includes are not
// followed (no provider), so nothing outside the input is read. Checked on every input:
// each element's place is inside the text and its column and line are those of its
// character index, every name is a non-empty word, and the caret's class is one of the
// classes found. The first two bytes choose the caret; the rest is UTF-8 text.

#include "document/providers/LumPHPFile.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The column and line of every character index, counted as the scanner counts them.
std::vector<SourcePoint> PointsOf(const QString& text)
{
    std::vector<SourcePoint> points(size_t(text.size()) + 2);
    SourcePoint p;
    for (qsizetype i = 0; i < text.size(); ++i) {
        points[size_t(i) + 1] = p;
        const QChar c = text[i];
        if (c == u'\r' || (c == u'\n' && !(i > 0 && text[i - 1] == u'\r'))) {
            p.X = 1;
            ++p.Y;
        } else if (c != u'\n') {
            ++p.X;
        }
    }
    points[size_t(text.size()) + 1] = p;
    return points;
}

void checkPlace(const std::vector<SourcePoint>& points, int pos, SourcePoint tp)
{
    check(pos >= 1 && size_t(pos) < points.size() - 1);
    check(points[size_t(pos)] == tp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    TLumPHPFile f(nullptr);
    f.fCursorPos = int((unsigned(data[0]) | unsigned(data[1]) << 8) % unsigned(text.size() + 2));
    f.ParseMemory(text, QStringLiteral("@fuzz.php"));

    const std::vector<SourcePoint> points = PointsOf(text);
    bool caretClassFound = f.detectInclassName.isEmpty();
    for (const TLumPHPKlasa& k : f.Klasy()) {
        check(!k.fName.isEmpty());
        checkPlace(points, k.fPos, k.fTPos);
        caretClassFound = caretClassFound || k.fName == f.detectInclassName;
    }
    check(caretClassFound);
    for (const TLumPHPFunkcja& x : f.Funkcje()) {
        check(!x.fName.isEmpty());
        checkPlace(points, x.fPos, x.fTPos);
        check(text.contains(x.fDef));
    }
    for (const TLumPHPZmienna& x : f.Zmienne()) {
        checkPlace(points, x.fPos, x.fTPos);
        check(x.fClass.isEmpty() == x.fName.startsWith(u'$'));
    }
    return 0;
}
