#pragma once
// The companion window of the set editor: a sample text and what the selected group makes
// of it, side by side.

#include <QWidget>

class QPushButton;
class QSplitter;
class TCustomSyntaxMemo;

class TMultiReplacePreview : public QWidget {
    Q_OBJECT

public:
    explicit TMultiReplacePreview(QWidget* Parent = nullptr);

    QPushButton* UpdateButton = nullptr;
    QSplitter* Splitter = nullptr;
    TCustomSyntaxMemo* SrcMemo = nullptr;
    TCustomSyntaxMemo* DstMemo = nullptr;
};
