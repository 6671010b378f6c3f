/*
 * Shows the entries of a remote folder through one model and two stacked views: a list view for
 * three of the styles and a table for the report. New items reset the model and then refit the
 * report's columns, while a change of style only sets up the list view and switches the page. An
 * in-place edit does not write to the model: NameEdited announces it, and the shown name changes
 * through SetCaption or with new items.
 */
#include "remote/FtpFileList.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QMimeDatabase>
#include <QStyle>
#include <QTableView>

// Indexed by the FtpListItem column numbers, so the order must match them. The larger width comes
// first: a file name column is kept between 80 and 200 pixels before scaling.
const TFtpFileList::ColumnSpec TFtpFileList::Columns[FtpListItem::ColumnCount] = {
    {"Nazwa pliku", 200, 80, Qt::AlignLeft | Qt::AlignVCenter},
    {"Prawa", 80, 80, Qt::AlignCenter},
    {"Właściciel", 120, 80, Qt::AlignCenter},
    {"Grupa", 120, 80, Qt::AlignCenter},
    {"Wielkość", 120, 70, Qt::AlignRight | Qt::AlignVCenter},
    {"Data", 120, 70, Qt::AlignCenter},
};

FtpListModel::FtpListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FtpListModel::SetItems(std::vector<FtpListItem> items)
{
    // The reset makes the views drop their selection and any open editor, since old row numbers no
    // longer mean the same entries. The icon cache stays, as it depends on names and not on rows.
    beginResetModel();
    FItems = std::move(items);
    endResetModel();
}

void FtpListModel::Clear() { SetItems({}); }

// Entries have no children, so a valid parent must report no rows.
int FtpListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(FItems.size()); }

int FtpListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FtpListItem::ColumnCount; }

QVariant FtpListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(FItems.size()))
        return {};
    const FtpListItem& item = FItems[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::EditRole:
        // The tool tip repeats the whole text, which a narrow column may cut, and an editor starts
        // with the name as shown.
        return item.texts[size_t(index.column())];
    case Qt::DecorationRole:
        return index.column() == FtpListItem::Name ? QVariant(IconFor(item)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(TFtpFileList::Columns[index.column()].alignment);
    default:
        return {};
    }
}

QVariant FtpListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FtpListItem::ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(TFtpFileList::Columns[section].caption);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(TFtpFileList::Columns[section].alignment);
    return {};
}

Qt::ItemFlags FtpListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == FtpListItem::Name)
        f |= Qt::ItemIsEditable;
    return f;
}

bool FtpListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != FtpListItem::Name || index.row() >= Count())
        return false;
    const QString name = value.toString();
    // An editor closed without a change asks for no rename.
    if (name == FItems[size_t(index.row())].texts[FtpListItem::Name])
        return false;
    // The stored text is still the old name here, so no dataChanged is sent; the receiver of the
    // signal settles what the row shows next.
    Q_EMIT NameEdited(index.row(), name);
    return true;
}

void FtpListModel::SetCaption(int row, const QString& caption)
{
    // The list may have been replaced by a shorter one since the row number was taken, so a row
    // out of range is ignored.
    if (row < 0 || row >= Count())
        return;
    // Only the shown text changes. item.info.name keeps its value, and the icon goes on following
    // that.
    FItems[size_t(row)].texts[FtpListItem::Name] = caption;
    const QModelIndex at = index(row, FtpListItem::Name);
    Q_EMIT dataChanged(at, at);
}

QIcon FtpListModel::IconFor(const FtpListItem& item) const
{
    // The name alone decides: the entry is on the server, nothing here to look at.
    QStyle* style = QApplication::style();
    if (item.info.isdir) {
        if (FFolderIcon.isNull())
            FFolderIcon = QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
        return FFolderIcon;
    }
    const QString& name = item.info.name;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // The key starts at the first dot, so double extensions stay apart: "Photo.JPG" gives ".jpg"
    // and "a.tar.gz" gives ".tar.gz". A name without a dot, such as "README", is its own key with
    // its case kept.
    const QString key = dot >= 0 ? name.mid(dot).toLower() : name;
    auto found = FIcons.constFind(key);
    if (found != FIcons.constEnd())
        return *found;
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Tried in turn: the theme's icon for the exact type, its icon for the general kind, then the
    // style's plain file icon.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName(), style->standardIcon(QStyle::SP_FileIcon));
    FIcons.insert(key, icon);
    return icon;
}

TFtpFileList::TFtpFileList(int slot, QWidget* parent) : QStackedWidget(parent), FSlot(slot)
{
    setObjectName(QStringLiteral("Lista%1").arg(slot));
    FModel = new FtpListModel(this);

    FIcons = new QListView(this);
    FIcons->setObjectName(QStringLiteral("IconView"));
    FIcons->setModel(FModel);
    FIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FIcons->setResizeMode(QListView::Adjust);
    FIcons->setUniformItemSizes(true);
    FIcons->setDragEnabled(true);
    // Large lists are laid out in batches, so a folder of many entries shows at once.
    FIcons->setLayoutMode(QListView::Batched);
    FIcons->setBatchSize(2000);

    FReport = new QTableView(this);
    FReport->setObjectName(QStringLiteral("ReportView"));
    FReport->setModel(FModel);
    // Must follow both setModel calls: setModel gives a view a new selection model, which would
    // undo the sharing, and a shared one has to belong to the same model.
    FReport->setSelectionModel(FIcons->selectionModel());
    FReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    FReport->setShowGrid(true);
    FReport->setWordWrap(false);
    FReport->setDragEnabled(true);
    FReport->verticalHeader()->hide();
    FReport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height from the font, so rows need no measuring: a font 17 pixels high gives rows
    // of 23.
    FReport->verticalHeader()->setDefaultSectionSize(FReport->fontMetrics().height() + 6);
    FReport->horizontalHeader()->setHighlightSections(false);
    FReport->horizontalHeader()->setStretchLastSection(false);
    // Limits how many rows FitColumns measures for each column, which keeps long listings quick.
    FReport->horizontalHeader()->setResizeContentsPrecision(500);
    FReport->setIconSize(QSize(16, 16));

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FIcons), static_cast<QAbstractItemView*>(FReport)}) {
        // A double click opens an entry: a name is edited by F2 or a click on a selected one.
        view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { Q_EMIT MenuRequested(view->viewport()->mapToGlobal(at)); });
        addWidget(view);
    }
    // Both views must exist by now, since SetViewStyle goes through View(). With no items yet, the
    // columns are fitted to their captions.
    SetViewStyle(LargeIcons);
    FitColumns();
}

QItemSelectionModel* TFtpFileList::Selection() const { return FIcons->selectionModel(); }

QList<int> TFtpFileList::SelectedRows() const
{
    // The icon views select names, the report whole rows: a row counts by its name.
    QList<int> rows;
    // A selected report row yields an index for each of its columns; counting the name alone lists
    // the row once.
    for (const QModelIndex& index : Selection()->selectedIndexes())
        if (index.column() == FtpListItem::Name)
            rows << index.row();
    // The selection gives its indexes in the order of its ranges, not of the list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QAbstractItemView* TFtpFileList::View() const
{
    return FStyle == Report ? static_cast<QAbstractItemView*>(FReport) : static_cast<QAbstractItemView*>(FIcons);
}

void TFtpFileList::SetViewStyle(int style)
{
    // A stored number outside 0 to 3, such as 7, falls back to large icons.
    if (style < LargeIcons || style > List)
        style = LargeIcons;
    // Asked before FStyle changes, because View() answers by FStyle and would already name the new
    // view.
    const bool hadFocus = View()->hasFocus();
    FStyle = style;
    // Three styles share one list view, so each case sets the icon size, grid, flow and wrapping
    // again; a value left out would linger from the style before.
    switch (style) {
    case LargeIcons:
        FIcons->setViewMode(QListView::IconMode);
        FIcons->setIconSize(QSize(32, 32));
        FIcons->setGridSize(QSize(96, 64));
        FIcons->setFlow(QListView::LeftToRight);
        FIcons->setWrapping(true);
        FIcons->setMovement(QListView::Static);
        FIcons->setWordWrap(true);
        break;
    case SmallIcons:
        FIcons->setViewMode(QListView::ListMode);
        FIcons->setIconSize(QSize(16, 16));
        FIcons->setGridSize(QSize(160, 20));
        FIcons->setFlow(QListView::LeftToRight);
        FIcons->setWrapping(true);
        FIcons->setWordWrap(false);
        break;
    case List:
        FIcons->setViewMode(QListView::ListMode);
        FIcons->setIconSize(QSize(16, 16));
        // An empty size turns the grid off, so entries take the room their names need while they
        // run down and wrap into columns.
        FIcons->setGridSize(QSize());
        FIcons->setFlow(QListView::TopToBottom);
        FIcons->setWrapping(true);
        FIcons->setWordWrap(false);
        break;
    // The report uses its own view and needs nothing set here.
    default:
        break;
    }
    setCurrentWidget(View());
    if (hadFocus)
        View()->setFocus();
}

void TFtpFileList::SetItems(std::vector<FtpListItem> items)
{
    FModel->SetItems(std::move(items));
    FitColumns();
}

void TFtpFileList::Clear() { SetItems({}); }

void TFtpFileList::FitColumns()
{
    QHeaderView* header = FReport->horizontalHeader();
    // The bounds are for a small font; a larger one widens them all alike, so that at
    // least a whole date fits.
    const int date = FReport->fontMetrics().horizontalAdvance(QStringLiteral("2024-12-31 23:59:59")) + 12;
    // The date column's upper bound is 120. If a date with its margin takes 180 pixels, the scale
    // is 1.5 and the name column may span 120 to 300; at 120 or less the scale stays 1, so bounds
    // never shrink.
    const double scale = std::max(1.0, double(date) / Columns[FtpListItem::Date].maxWidth);
    for (int c = 0; c < FtpListItem::ColumnCount; ++c) {
        // Sized to the header and a sample of the rows, within the column's bounds.
        FReport->resizeColumnToContents(c);
        header->resizeSection(c, std::clamp(header->sectionSize(c), int(Columns[c].minWidth * scale),
                                            int(Columns[c].maxWidth * scale)));
    }
}
