// Any text and caret through the context queries of the completion providers: the HTML
// provider's tag context, attribute lookup and id/class scans (whole and after a change),
// the CSS provider's block context in both modes, the JavaScript provider's chain and
// parameter hints, the XML provider's tag context, learning scans and element path, the
// LaTeX provider's argument context, and the completion request that ties them together.
// The first two bytes choose the caret, the third the language key and the modes; the
// rest is text.

#include "document/PlainTextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumHTMLParser.h"
#include "document/providers/LumJSParser.h"
#include "document/providers/LumTEXParser.h"
#include "document/providers/LumXMLParser.h"
#include "document/providers/ProviderText.h"
#include "document/providers/XmlElementPath.h"
#include "engine/ecMemoStrings.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const char* const keys[] = {"", "html", "php", "javascript", "css", "xml", "latex", "c++"};
    PlainTextView view;
    view.text.SetTextStr(QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3)));
    const int length = view.text.TextLength();
    view.caret = int((unsigned(data[0]) | unsigned(data[1]) << 8) % unsigned(length + 1));
    const unsigned flags = data[2];
    view.key = QString::fromLatin1(keys[flags & 7]);

    CompletionProviders providers(QStringLiteral(TALDRIX_FUZZ_PROGRAM_FOLDER));
    TLumHTMLParser& html = providers.HTMLParser();
    TLumCSSParser& css = providers.CSSParser();

    QString tag, prop, val;
    const bool inTag = html.InTag(view, tag, prop, val);
    check(!inTag || html.lastTag().startsWith(u'<'));
    check(inTag || html.lastTag().isEmpty());
    check(html.lastTag().size() <= length);
    for (const QString& name : {prop, QStringLiteral("src"), QStringLiteral("color"), QStringLiteral("bgcolor")}) {
        const QString value = TLumHTMLParser::getProp(html.lastTag(), name);
        check(value.size() <= std::max(html.lastTag().size(), name.size()));
    }
    (void)TLumHTMLParser::getProp(view.text.Text(), QStringLiteral("id"));

    html.Parse(view);
    html.Change(view.caret, int(flags >> 3), 0);
    html.Parse(view);
    html.Change(-1, 0, 0);
    html.Parse(view);

    const int r = css.InCSS(view, tag, prop, val, (flags & 8) != 0, true);
    check(r >= 0 && r <= 4);
    check(r < 2 || tag == u"X");
    check(css.lastBlock().size() <= length && css.lastDesc().size() <= length);

    QStringList list, display;
    providers.GetData(view.key, view, list, display, TCaretPos{});
    check(list.size() == display.size());
    css.GetData(view, list, display, TCaretPos{}, (flags & 16) != 0);
    check(list.size() == display.size());

    TLumJSParser& js = *providers.JSParser();
    js.GetData(view, list, display, TCaretPos{});
    check(list.size() == display.size());
    QStringList hints;
    js.GetParamsData(view, hints, QStringLiteral("attr"), view.caret);
    js.GetParamsData(view, hints, QString(), int(flags) - 64);
    for (const QString& hint : hints)
        check(hint.startsWith(QStringLiteral("\\s1\\function ")));
    check(js.SectionsAt(ProviderText(view.text), view.caret).size() <= 2);

    TLumXMLParser& xml = *providers.XMLParser();
    const bool inXmlTag = xml.InTag(view, tag, prop, val);
    check(inXmlTag || tag.isEmpty());
    providers.Change(QStringLiteral("xml"), view.caret, int(flags >> 3), 0);
    xml.GetData(view, list, display, TCaretPos{});
    check(list.size() == display.size());
    providers.Change(QStringLiteral("xml"), -1, 0, 0);
    xml.ScanDocument(view);
    const QString path = xml.GetPath(view);
    check(path.isEmpty() || (path.startsWith(QStringLiteral("<b>")) && path.endsWith(QStringLiteral("</b>"))));
    for (const TLumZnacznik& t : xml.Znaczniki())
        check(!t.Tag.isEmpty());
    // Read through checkpoints a few characters apart, at the caret and then at every
    // tenth place and the caret again, the path is what the whole read gives.
    XmlElementPath stepped;
    stepped.SetCheckpointStep(1 + int(flags % 9));
    const QStringList whole = XmlElementPath().OpenAt(view.text, view.caret);
    check(stepped.OpenAt(view.text, view.caret) == whole);
    for (int at = length; at >= 0; at -= 10)
        check(stepped.OpenAt(view.text, at) == XmlElementPath().OpenAt(view.text, at));
    check(stepped.OpenAt(view.text, view.caret) == whole);

    TLumTEXParser& tex = *providers.TEXParser();
    const int code = tex.InTag(view, tag);
    check(code >= 0 && code <= 2);
    check(code != 0 || tag.isEmpty());
    check(tag.size() <= length);
    tex.GetData(view, list, display, TCaretPos{});
    check(list.size() == display.size());
    return 0;
}
