#pragma once
// Text laid out as one left-to-right line, without wrapping, as the editor paints a line:
// what measuring and placing glyphs need to agree with the painted text.

#include <QTextLayout>

// Lays `Layout`'s whole text out in its one line and returns that line.
inline QTextLine LayOutSingleLine(QTextLayout& Layout)
{
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    Layout.setTextOption(option);
    Layout.beginLayout();
    QTextLine line = Layout.createLine();
    line.setNumColumns(int(Layout.text().size()));
    Layout.endLayout();
    return line;
}
