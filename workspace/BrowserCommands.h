#pragma once
// What the tool buttons of the preview window and the help panel do to their web view, by
// the button's tag: 0 the start page, 1 back, 2 forward, 3 reload, 4 stop, 5 the online
// version of the start page. A start page or online version that is empty does nothing,
// and so does any other tag.

#include <QString>

class BrowserToolBar;
class QToolButton;
class WebView;

// The buttons of tags 0 to 5, added to Bar in that order.
struct BrowserButtons {
    QToolButton* Poczatek;
    QToolButton* Wstecz;
    QToolButton* Dalej;
    QToolButton* Odswiez;
    QToolButton* Stop;
    QToolButton* StronaGlowna;
};
BrowserButtons AddBrowserButtons(BrowserToolBar* Bar);

void RunBrowserCommand(WebView* View, int Tag, const QString& URL, const QString& URLONLINE);
