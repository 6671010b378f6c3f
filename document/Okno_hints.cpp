// Feeding the hints panel from the caret: a picture or colour of the tag under it, or the
// style block it stands in.

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/OknoHints.h"
#include "document/TfPodpowiedzi.h"
#include "document/hints/HintsCss.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumHTMLParser.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_textsource.h"

#include <QFileInfo>

void UpdateHints(TfOkno& Okno)
{
    DocumentHost& host = Okno.Host();
    TfPodpowiedzi* hints = host.fPodpowiedzi();
    if (!hints || !host.PodpowiedziActive())
        return;
    bool shown = false;
    const QString& local = Okno.fSyntaxLocal;
    if (Okno.Providers() && (local == u"html" || local == u"php" || local == u"javascript")) {
        TLumHTMLParser& html = Okno.Providers()->HTMLParser();
        QString tag, prop, val;
        if (!html.InTag(Okno, tag, prop, val)) {
            // The caret is in a PHP or style region, yet the language there still reads as
            // HTML: the regions were found before the last edits. A fresh analysis finds them.
            const QString before = tag.toLower();
            if ((before == u"<?php" || before == u"<style") && local == u"html") {
                if (TClientSyntAnalyzer* analysis = Okno.TextSource->SyntObj())
                    analysis->Clear();
            }
        } else {
            const QString name = tag.toLower();
            const QString& text = html.lastTag();
            if (name == u"img" || name == u"body") {
                QString source = TLumHTMLParser::getProp(text, QStringLiteral("src"));
                if (source.isEmpty())
                    source = TLumHTMLParser::getProp(text, QStringLiteral("background"));
                const QString file = HintsResolveReference(
                    source, TfPodpowiedzi::DocumentFolder(Okno), TfPodpowiedzi::ProjectFolder(Okno),
                    [](const QString& Path) { return QFileInfo::exists(Path); });
                // Only a path of the machine's own files is looked at: nothing relative to
                // wherever the program happened to start.
                if (QFileInfo(file).isAbsolute() && QFileInfo(file).isFile())
                    shown = hints->ShowImage(&Okno, file);
            }
            if (!shown) {
                QString color = TLumHTMLParser::getProp(text, QStringLiteral("color"));
                if (color.isEmpty())
                    color = TLumHTMLParser::getProp(text, QStringLiteral("bgcolor"));
                if (!color.isEmpty())
                    shown = hints->ShowColor(&Okno, color);
            }
        }
    }
    if (!shown && Okno.Providers() && local == u"css") {
        TLumCSSParser& css = Okno.Providers()->CSSParser();
        QString tag, prop, val;
        if (css.InCSS(Okno, tag, prop, val, false, true) > 0 && !css.lastBlock().isEmpty())
            shown = hints->ShowCSS(&Okno, css.lastBlock(), css.lastDesc());
    }
    if (!shown)
        hints->ShowInfo(&Okno);
}
