#pragma once
// The remote file list of one connection page: one model of the folder's entries shown in
// four styles (large icons, small icons, report with columns, list). Both views share the
// model and the selection, so a change of style keeps what is selected.

#include "remote/ftp/FtpListItems.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QStackedWidget>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTableView;

class FtpListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FtpListModel(QObject* parent = nullptr);

    // Replaces every row; the rows come in the order to show.
    void SetItems(std::vector<FtpListItem> items);
    void Clear();
    int Count() const { return int(FItems.size()); }
    const FtpListItem& Item(int row) const { return FItems[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Names are edited in place; the edit asks for the rename and changes nothing itself.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The caption shown for a row's name, while its rename is out or after it failed.
    void SetCaption(int row, const QString& caption);

Q_SIGNALS:
    // An in-place edit of row's name ended with `name`.
    void NameEdited(int row, const QString& name);

private:
    QIcon IconFor(const FtpListItem& item) const;

    std::vector<FtpListItem> FItems;
    // Icons by the part of a name that decides its type: a long listing has few kinds.
    mutable QHash<QString, QIcon> FIcons;
    mutable QIcon FFolderIcon;
};

class TFtpFileList : public QStackedWidget {
    Q_OBJECT
public:
    // The view styles, as the stored setting numbers them.
    enum { LargeIcons = 0, SmallIcons = 1, Report = 2, List = 3 };

    TFtpFileList(int slot, QWidget* parent = nullptr);

    int Slot() const { return FSlot; }
    FtpListModel* Model() const { return FModel; }
    QItemSelectionModel* Selection() const;
    // The selected rows, in list order.
    QList<int> SelectedRows() const;
    // The view that shows the list now.
    QAbstractItemView* View() const;
    QListView* IconView() const { return FIcons; }
    QTableView* ReportView() const { return FReport; }

    int ViewStyle() const { return FStyle; }
    void SetViewStyle(int style);
    // Fills the list (null: empties it) and fits the report's columns to what it shows.
    void SetItems(std::vector<FtpListItem> items);
    void Clear();

    // The column captions and the widths their fitting keeps within.
    struct ColumnSpec {
        const char* caption;
        int maxWidth;
        int minWidth;
        Qt::Alignment alignment;
    };
    static const ColumnSpec Columns[FtpListItem::ColumnCount];

Q_SIGNALS:
    // The context menu was asked for at `global`.
    void MenuRequested(const QPoint& global);

private:
    void FitColumns();

    int FSlot;
    int FStyle = LargeIcons;
    FtpListModel* FModel = nullptr;
    QListView* FIcons = nullptr;
    QTableView* FReport = nullptr;
};
