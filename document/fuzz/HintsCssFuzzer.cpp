// Any style block and selector through the hints panel's preview page. The first byte gives
// the selector's length; the selector, then the block, follow as UTF-8. Checked on every
// input: the block stays inside the one style element, and no markup of the input's reaches
// the page.

#include "document/hints/HintsCss.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t length = std::min<size_t>(data[0], size - 1);
    const char* text = reinterpret_cast<const char*>(data + 1);
    const QString selector = QString::fromUtf8(text, qsizetype(length));
    const QString css = QString::fromUtf8(text + length, qsizetype(size - 1 - length));

    const auto exists = [](const QString& path) { return path.size() % 2 == 0; };
    const QString block = HintsRewriteUrls(HintsBlockText(css), QStringLiteral("/a (b)/c'd\"/"),
                                           QStringLiteral("/proj/"), exists);
    const HintsSample sample = HintsSampleFor(HintsSelectorElement(selector), QStringLiteral("file:///x/tx.jpg"));
    const QString page = HintsPreviewPage(block, sample);

    static const QString head = QStringLiteral("<html><head><meta charset=\"utf-8\"><style type=\"text/css\">\r\n");
    static const QString close = QStringLiteral("}\r\n</style></head><body>\r\n");
    if (!page.startsWith(head) || page.count(QStringLiteral("</style"), Qt::CaseInsensitive) != 1)
        std::abort();
    const qsizetype end = page.indexOf(close);
    if (end < 0 || page.mid(head.size(), end - head.size()).contains(u'<'))
        std::abort();
    static const QRegularExpression element(QStringLiteral(
        "^(<div id=\"element\">Przykładowy element</div>|<table><tr><t[dh]>Przykładowy element</t[dh]></tr></table>|"
        "<img src=\"file:///x/tx.jpg\" />|<[hb]r />|<([a-z][a-z0-9-]*)>Przykładowy element</\\2>)\r\n</body></html>\r\n$"));
    if (!element.match(page.mid(end + close.size())).hasMatch())
        std::abort();
    return 0;
}
