#pragma once
// The style-block preview of the hints panel, without widgets: the block text and its
// selector as the panel uses them, the picture references rewritten against the document's
// and the project's folders, and the page that shows the block on a sample element.
//
// The page holds text of the document's choosing, so nothing from it may become markup: the
// selector is used only when it is a plain tag name, and every "<" of the block is written as
// a style-sheet escape, which no browser reads as the end of the style element.

#include <QString>

#include <functional>

// The block text: blanks, one opening "{" and one closing "}" around it taken off.
QString HintsBlockText(const QString& CSS);
// The element a selector styles: cut at the first ":", then ".", then "#", in lower case
// ("a:hover" gives "a", ".uwaga" an empty text).
QString HintsSelectorElement(const QString& DSC);

struct HintsSample {
    QString Selector;  // what the block is written under
    QString Element;   // the markup it styles
};
// The sample for an element name (HintsSelectorElement); a name that is no plain tag name,
// or none, gives a div with the id "element". PictureUrl is the address of the sample
// picture that an "img" block shows.
HintsSample HintsSampleFor(const QString& Element, const QString& PictureUrl);

// Whether a reference (a picture's src, a url() of a block) names a file relative to some
// folder: no absolute path, no address with a scheme ("http:", "C:"), at least 3 characters.
bool HintsIsRelativeReference(const QString& Reference);

using HintsFileExists = std::function<bool(const QString& Path)>;
// The file a relative reference names: in DocumentFolder, or, when nothing is there and
// ProjectFolder is not empty, in ProjectFolder. Folders end with "/"; an empty DocumentFolder
// (an untitled document) has no file. Other references come back as they are.
QString HintsResolveReference(const QString& Reference, const QString& DocumentFolder, const QString& ProjectFolder,
                              const HintsFileExists& Exists);

// Every url(...) of the block with a relative reference rewritten to its file
// (HintsResolveReference). Quotes around a reference stay around the new path; a url( without
// its ")" ends the search.
QString HintsRewriteUrls(const QString& Block, const QString& DocumentFolder, const QString& ProjectFolder,
                         const HintsFileExists& Exists);

// The preview page: five lines ended by CR LF, the block under the sample's selector in the
// style element, the sample element in the body.
QString HintsPreviewPage(const QString& Block, const HintsSample& Sample);
