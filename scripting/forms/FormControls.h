#pragma once
// The controls a plug-in window builds from its definition, as its script sees them. Every
// kind publishes the same properties under the names scripts use (Caption, Text, Checked,
// ItemIndex, Items, Visible, Enabled, Left, Top, Width, Height, Name, Tag, Hint); a kind
// answers for what it has and ignores the rest, so a script touching a property its
// control lacks changes nothing instead of failing half-way through a window.
//
// Each control is a frame holding the Qt widget that does the work; positions and sizes
// are clamped, so no definition or script can ask Qt for a geometry it cannot hold.

#include "engine/ecStringList.h"

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

enum class TFormAlign { None, Top, Bottom, Left, Right, Client };

inline constexpr int kFormMaxSize = 32767;
inline constexpr int kFormMaxPosition = 32767;
int ClampFormSize(qint64 value);
int ClampFormPosition(qint64 value);

// "Nieprawidłowa lub powtórzona nazwa komponentu: " + the name in quotation marks.
QString BadComponentNameMessage(const QString& name);

class TFormControl : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(TStringList* Items READ Items)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
    explicit TFormControl(QWidget* parent);

    virtual QString Caption() const { return {}; }
    virtual void SetCaption(const QString&) {}
    virtual QString Text() const { return {}; }
    virtual void SetText(const QString&) {}
    virtual bool Checked() const { return false; }
    virtual void SetChecked(bool) {}
    virtual int ItemIndex() const { return -1; }
    virtual void SetItemIndex(int) {}
    virtual TStringList* Items() { return nullptr; }
    virtual bool Visible() const { return !isHidden(); }
    virtual void SetVisible(bool value) { setVisible(value); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    // Clamped; anchored edges and aligned neighbours follow.
    void SetBounds(qint64 left, qint64 top, qint64 width, qint64 height);
    QString Name() const { return objectName(); }
    // Raises EComponentError for a name that is no identifier or that another object of
    // the window carries.
    void SetName(const QString& value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& value) { setToolTip(value); }

    // Where child components go; null for kinds that hold none.
    virtual QWidget* Container() { return nullptr; }
    // Called once the children of the definition are built.
    virtual void ChildrenBuilt() {}

    bool AnchorLeft = true;
    bool AnchorTop = true;
    bool AnchorRight = false;
    bool AnchorBottom = false;
    TFormAlign Align = TFormAlign::None;

Q_SIGNALS:
    // A click the kind reports (a button pressed, a box ticked, a list item chosen, …).
    void Clicked(TFormControl* control);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The widget doing the work, kept filling the frame.
    void SetInner(QWidget* inner);
    QWidget* Inner() const { return FInner; }

private:
    QWidget* FInner = nullptr;
    int FTag = 0;
};

// The band at the top of the window: a bold title over a line of description.
class TFormHeader : public TFormControl {
    Q_OBJECT
public:
    explicit TFormHeader(QWidget* parent);
    QString Caption() const override;
    void SetCaption(const QString& value) override;
    QString Text() const override;
    void SetText(const QString& value) override;

private:
    QLabel* FTitle;
    QLabel* FDescription;
};

class TFormPanel : public TFormControl {
    Q_OBJECT
public:
    explicit TFormPanel(QWidget* parent);
    QString Caption() const override;
    void SetCaption(const QString& value) override;
    QWidget* Container() override { return this; }
    // The bottom bar has no bevel.
    void SetFlat();

private:
    QLabel* FCaption;
};

class TFormLabel : public TFormControl {
    Q_OBJECT
public:
    explicit TFormLabel(QWidget* parent);
    QString Caption() const override;
    void SetCaption(const QString& value) override;

private:
    QLabel* FLabel;
};

class TFormImage : public TFormControl {
    Q_OBJECT
public:
    explicit TFormImage(QWidget* parent);
    // Reads an existing picture file within the reader's allocation limit; anything else
    // leaves the image empty. Gives whether a picture was read.
    bool LoadPicture(const QString& fileName);
    void SetDrawing(bool proportional, bool stretch, bool center, bool autoSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
    bool FProportional = true;
    bool FStretch = false;
    bool FCenter = false;
};

class TFormButton : public TFormControl {
    Q_OBJECT
public:
    explicit TFormButton(QWidget* parent);
    QString Caption() const override;
    void SetCaption(const QString& value) override;
    QPushButton* Button() const { return FButton; }

private:
    QPushButton* FButton;
};

class TFormCheckBox : public TFormControl {
    Q_OBJECT
public:
    explicit TFormCheckBox(QWidget* parent);
    QString Caption() const override;
    void SetCaption(const QString& value) override;
    bool Checked() const override;
    void SetChecked(bool value) override;

private:
    QCheckBox* FBox;
};

// The list is a TStringList scripts edit like any other; the box takes its lines before the
// next read or paint, so a script adding many lines does not refill the box for each one.
class TFormComboBox : public TFormControl {
    Q_OBJECT
public:
    explicit TFormComboBox(QWidget* parent);
    void SetDropDownList(bool listOnly);
    QString Text() const override;
    void SetText(const QString& value) override;
    int ItemIndex() const override;
    void SetItemIndex(int value) override;
    TStringList* Items() override { return FItems; }
    QComboBox* Box() const;

protected:
    bool event(QEvent* event) override;

private:
    void Sync() const;
    QComboBox* FBox;
    TStringList* FItems;
    mutable bool FDirty = false;
};

class TFormEdit : public TFormControl {
    Q_OBJECT
public:
    explicit TFormEdit(QWidget* parent);
    QString Text() const override;
    void SetText(const QString& value) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* FEdit;
};

class TFormScrollBox : public TFormControl {
    Q_OBJECT
public:
    explicit TFormScrollBox(QWidget* parent);
    QWidget* Container() override { return FContent; }
    void ChildrenBuilt() override;

private:
    QScrollArea* FArea;
    QWidget* FContent;
};

class TFormGroupBox : public TFormControl {
    Q_OBJECT
public:
    explicit TFormGroupBox(QWidget* parent);
    QString Caption() const override;
    void SetCaption(const QString& value) override;
    QWidget* Container() override;

private:
    QGroupBox* FBox;
    QWidget* FContent;
};

class TFormPageControl : public TFormControl {
    Q_OBJECT
public:
    explicit TFormPageControl(QWidget* parent);
    QTabWidget* Tabs() const { return FTabs; }
    // Index of the active page; -1 with none.
    int ItemIndex() const override;
    void SetItemIndex(int value) override;

private:
    QTabWidget* FTabs;
};

// A page of a page control: its tab shows only while it is visible.
class TFormTabSheet : public TFormControl {
    Q_OBJECT
public:
    TFormTabSheet(TFormPageControl* pages);
    QString Caption() const override;
    void SetCaption(const QString& value) override;
    bool Visible() const override;
    void SetVisible(bool value) override;
    QWidget* Container() override { return this; }

private:
    int Index() const;
    QPointer<TFormPageControl> FPages;
};

class TFormBevel : public TFormControl {
    Q_OBJECT
public:
    enum Shape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };
    explicit TFormBevel(QWidget* parent);
    void SetShape(Shape shape);
    // "box", "frame", …; anything else is a box.
    static Shape ShapeOf(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape FShape = Box;
};
