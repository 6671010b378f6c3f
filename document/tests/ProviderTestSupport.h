#pragma once
// Shared pieces of the completion provider tests: the providers over the small fixture
// vocabularies in tests/data/sfiles/, and the popup's display lines.

#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumHTMLParser.h"
#include "document/testing/TestTextView.h"

#include <QString>
#include <QStringList>

// A program folder whose data/sfiles/ holds the fixture vocabularies (html.ini, css.ini,
// js/data.ini and latex/latex.dat).
inline QString FixtureProgramFolder() { return QStringLiteral(TALDRIX_DOCUMENT_TESTS "/"); }

inline QString Shown(const char* kind, const QString& name)
{
    return QStringLiteral("\\s2\\\\i0\\") + QString::fromUtf8(kind) + QStringLiteral(" \\tl\\\\s1\\") + name;
}

// The two lists of one completion request.
struct Completion {
    QStringList list;
    QStringList display;
};

inline Completion HtmlCompletion(CompletionProviders& p, const TestTextView& view)
{
    Completion c;
    p.HTMLParser().GetData(view, c.list, c.display, TCaretPos{});
    return c;
}
