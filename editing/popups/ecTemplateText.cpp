#include "editing/popups/ecTemplateText.h"

#include "engine/ecStrUtils_text.h"

namespace {

const QString CaretMark = QStringLiteral("<caret>");
const QString PasteMark = QStringLiteral("<paste>");
const QString MarkerMark = QStringLiteral("<marker>");

bool MarkAt(const QString& Text, qsizetype At, const QString& Mark)
{
    return QStringView(Text).mid(At, Mark.size()).compare(Mark, Qt::CaseInsensitive) == 0;
}

}  // namespace

TTemplateText ExpandTemplateText(const QStringList& Code, bool Advanced, int Indent, const QString& Clipboard,
                                 const QString& LineBreak)
{
    TTemplateText result;
    QString& text = result.Text;
    const QString indent(std::max(0, Indent), QLatin1Char(' '));
    for (qsizetype i = 0; i < Code.size(); ++i) {
        if (i > 0)
            text += indent;
        // A template read from a file may carry that file's breaks inside a line.
        text += WithLineBreaks(Code.at(i), LineBreak);
        text += LineBreak;
    }

    if (Advanced) {
        // The line break after the last line keeps a mark that ends the template within
        // the scanned range.
        qsizetype i = 0;
        while (i < text.size() - 6) {
            if (text.at(i) != QLatin1Char('<')) {
                ++i;
            } else if (result.CaretOffset < 0 && MarkAt(text, i, CaretMark)) {
                text.remove(i, CaretMark.size());
                result.CaretOffset = int(i);
            } else if (MarkAt(text, i, PasteMark)) {
                // The pasted text is not scanned: marks inside it stay as they are.
                text.replace(i, PasteMark.size(), Clipboard);
                i += Clipboard.size();
            } else if (MarkAt(text, i, MarkerMark)) {
                text.remove(i, MarkerMark.size());
                result.Markers.push_back(int(i));
            } else {
                ++i;
            }
        }
    } else {
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            text.remove(bar, 1);
            result.CaretOffset = int(bar);
        }
    }

    if (text.size() > LineBreak.size() && text.endsWith(LineBreak))
        text.chop(LineBreak.size());
    return result;
}
