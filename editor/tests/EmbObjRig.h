#pragma once
// A formatting text source over a short text, and the styles the formatting tests lay on it.

#include "editor/ecEmbObj.h"
#include "engine/ecMemoStrings.h"
#include "platform/Font.h"

#include <memory>
#include <vector>

struct EmbObjRig {
    TecEmbeddedObjects src;

    explicit EmbObjRig(const QString& text = QString(60, u'x')) { src.Lines()->SetText(text); }

    struct Span {
        int from, to, style;
        friend bool operator==(const Span&, const Span&) = default;
    };
    std::vector<Span> Spans() const
    {
        std::vector<Span> out;
        for (int i = 0; i < src.RangeCount(); ++i)
            out.push_back({src.Ranges(i)->StartPos(), src.Ranges(i)->EndPos(), src.Ranges(i)->StyleIdx()});
        return out;
    }
};

// A style that sets only the font attributes given (and clears none of the others).
inline std::unique_ptr<TSyntaxFormat> AttrStyle(TFontStyles attrs, TColor bg = clNone)
{
    auto s = std::make_unique<TSyntaxFormat>();
    TFormatFlags flags;
    if (attrs.testFlag(TFont::fsBold))
        flags |= ffBold;
    if (attrs.testFlag(TFont::fsItalic))
        flags |= ffItalic;
    if (attrs.testFlag(TFont::fsUnderline))
        flags |= ffUnderline;
    s->SetFormatFlags(flags);
    s->Font()->SetStyle(attrs);
    s->Font()->SetColor(clNone);
    s->SetBgColor(bg);
    return s;
}
