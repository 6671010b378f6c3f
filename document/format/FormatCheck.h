#pragma once
// The check every formatting passes before it reaches a document: the new text is read
// again as the language's own reader would and compared with the old one. Style sheets
// and PHP code must give the same tokens apart from white space (and the ";" that may
// close a block's last declaration); markup must give the same elements, attributes,
// texts (white space runs counting as one blank), comments, raw element content and PHP
// blocks. A formatter fault thus leaves the document as it was instead of changing its
// meaning.

#include <QString>

namespace FormatCheck {

bool SameCss(const QString& Before, const QString& After);
// PHP code without its "<?php" and "?>".
bool SamePhp(const QString& Before, const QString& After);
// HTML (PHP pages included) or, with Xml, XML: names compared in any case in HTML only.
bool SameMarkup(const QString& Before, const QString& After, bool Xml);

}  // namespace FormatCheck
