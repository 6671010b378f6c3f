#pragma once
// The built-in 32 x 32 pictures of the template windows, drawn here so they need no files
// and look alike. A template picks one by its number:
//   0 text document      1 web page (HTML)   2 style sheet (CSS)   3 script (JS)
//   4 PHP                5 TeX document      6 C/C++ source        7 Python
//   8 Pascal             9 SQL               10 Makefile           11 Markdown
//   12 XML               13 project folder
// New pictures go at the end: template files store these numbers.

#include <QImage>
#include <vector>

constexpr int kTemplateIconSize = 32;

std::vector<QImage> BuiltInTemplateIcons();
