#pragma once
// The file browser's list: one item chosen at a time, and a drag of it carries its path as
// other programs expect it together with the list's name, so that the program's own windows
// can tell it from files dragged in from elsewhere.

#include <QListView>

class FileListView : public QListView {
    Q_OBJECT

public:
    explicit FileListView(QWidget* Parent = nullptr);

protected:
    void startDrag(Qt::DropActions SupportedActions) override;
};
