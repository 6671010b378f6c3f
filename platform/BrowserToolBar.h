#pragma once
// The row of small buttons above a web view (back, forward, reload...) with the address panel
// after them. The panel's width follows the row's: the row's width less a fixed margin that
// the buttons stand in, so a long address never pushes a button out of sight.

#include <QStyle>
#include <QWidget>

class QToolButton;

class BrowserToolBar : public QWidget {
    Q_OBJECT

public:
    // PanelMargin: how much narrower than the row the address panel is.
    BrowserToolBar(QWidget* Parent, int PanelMargin);

    // A button showing Icon, with Caption as its text and Hint (or the caption) as its tip;
    // its tag is what the click reports.
    QToolButton* AddButton(const char* Name, const QString& Caption, QStyle::StandardPixmap Icon, int Tag,
                           const QString& Hint = {});
    // The panel placed after the buttons; the bar owns it from now on. Null removes none.
    void SetPanel(QWidget* Panel);
    QWidget* Panel() const { return FPanel; }

    static int Tag(const QObject* Button);

Q_SIGNALS:
    void ButtonClicked(QObject* Button);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void PlaceChildren();

    int FPanelMargin;
    int FButtonsWidth = 0;
    QWidget* FPanel = nullptr;
};
