/*
 * Shows a folder tree beside the templates of the chosen folder and tells its owner by signals
 * what was chosen. SetRoot only records the root; Refresh fills the tree, at once when visible or
 * else at the next show. Each move of the tree's current item leads to ListCategory, which reads
 * the INI files, resolves their icons and announces the new category. The paths stored under
 * PathRole link the visible items to the disk, and FImages holds the built-in pictures followed by
 * those of the current category.
 */
#include "workspace/TemplateBrowser.h"

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/MessageForms.h"
#include "workspace/TemplateIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int PathRole = TemplateBrowser::PathRole;
constexpr int DescRole = Qt::UserRole + 1;

QIcon iconOf(const QImage& image)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// Folder holds Path (or is it): a name that climbs out or a link that points out of
// the template's folder is none of its files.
bool insideFolder(const QString& folder, const QString& path)
{
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    // The canonical forms have ".." and links resolved and are empty for a missing file, which
    // therefore fails. The added "/" keeps out a sibling with the same beginning: for /t/web, the
    // file /t/web2/a.png is not inside.
    return !base.isEmpty() && !target.isEmpty() && target.startsWith(base + QLatin1Char('/'));
}

void addFolders(QStandardItem* parent, const QString& folder, const QIcon& icon)
{
    // Links are not followed: a category is a folder of the template store itself, and a
    // link to an outer folder could also loop back into the tree.
    const QFileInfoList subfolders =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        auto* item = new QStandardItem(icon, sub.fileName());
        item->setEditable(false);
        // The path grows from the cleaned root, so it has the same form ChooseCategory searches
        // for.
        item->setData(sub.absoluteFilePath(), PathRole);
        parent->appendRow(item);
        addFolders(item, sub.absoluteFilePath(), icon);
    }
}

}  // namespace

TemplateBrowser::TemplateBrowser(const Keys& keys, QWidget* parent) : QWidget(parent), FKeys(keys)
{
    setObjectName(QStringLiteral("TemplateBrowser"));
    for (const QImage& image : BuiltInTemplateIcons())
        FImages.push_back(iconOf(image));
    // Marks where the built-in pictures end; ListCategory cuts the list back to this size, so it
    // is set once, before any icon file is loaded.
    FBuiltIn = int(FImages.size());

    FModel = new QStandardItemModel(this);
    tvKategorie = new QTreeView(this);
    tvKategorie->setObjectName(QStringLiteral("tvKategorie"));
    // Setting the model creates the selection model that the currentChanged connection below
    // needs, so it has to come first.
    tvKategorie->setModel(FModel);
    tvKategorie->setHeaderHidden(true);
    tvKategorie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvKategorie->setSelectionMode(QAbstractItemView::SingleSelection);
    tvKategorie->setFixedWidth(170);

    lvSzablony = new QListWidget(this);
    lvSzablony->setObjectName(QStringLiteral("lvSzablony"));
    lvSzablony->setViewMode(QListView::IconMode);
    lvSzablony->setIconSize(QSize(kTemplateIconSize, kTemplateIconSize));
    lvSzablony->setGridSize(QSize(112, 76));
    lvSzablony->setMovement(QListView::Static);
    lvSzablony->setResizeMode(QListView::Adjust);
    lvSzablony->setWordWrap(true);
    lvSzablony->setSelectionMode(QAbstractItemView::SingleSelection);

    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setTextFormat(Qt::RichText);
    lInfo->setWordWrap(true);
    lInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lInfo->hide();

    lOpis = new QLabel(this);
    lOpis->setObjectName(QStringLiteral("lOpis"));
    // Descriptions are the template author's plain text: shown as written, never read as tags.
    lOpis->setTextFormat(Qt::PlainText);
    lOpis->setWordWrap(true);
    lOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves three lines of text, so a short description does not make the label lower than
    // that: a font height of 16 gives 48 pixels.
    lOpis->setMinimumHeight(3 * lOpis->fontMetrics().height());
    lOpis->setFrameShape(QFrame::StyledPanel);
    lOpis->setMargin(4);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(lvSzablony, 1);
    right->addWidget(lInfo);
    right->addWidget(lOpis);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvKategorie);
    layout->addLayout(right, 1);

    // Clicks and keys alike move the current category.
    connect(tvKategorie->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ListCategory(current.data(PathRole).toString()); });
    connect(lvSzablony, &QListWidget::itemSelectionChanged, this, &TemplateBrowser::SelectionChanged);
    connect(lvSzablony, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            Q_EMIT TemplateActivated(item->data(PathRole).toString());
    });
}

// Marks the tree as stale. A hidden browser does not read the disk here; showEvent does that once
// it appears.
void TemplateBrowser::SetRoot(const QString& Folder, const QString& Caption)
{
    FRoot = QDir::cleanPath(QDir(Folder).absolutePath());
    FCaption = Caption;
    FFilled = false;
    if (isVisible())
        Refresh();
}

void TemplateBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows keep the tree and the selection as they were, until SetRoot clears the flag
    // again.
    if (!FFilled)
        Refresh();
}

void TemplateBrowser::Refresh()
{
    // Set before the work, since the signals sent while filling may reach code that shows or
    // queries the browser.
    FFilled = true;
    FModel->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    auto* root = new QStandardItem(folderIcon, FCaption);
    root->setEditable(false);
    root->setData(FRoot, PathRole);
    FModel->appendRow(root);
    addFolders(root, FRoot, folderIcon);
    tvKategorie->expandAll();
    // Moving the current index normally lists the root through currentChanged; the check below
    // covers the case where that left another folder listed.
    tvKategorie->setCurrentIndex(root->index());
    if (FFolder != FRoot)
        ListCategory(FRoot);
}

// Searches the tree as it was last filled, at all depths, and stops at the first hit. Returns
// false and leaves the current category alone when the folder is not in it.
bool TemplateBrowser::ChooseCategory(const QString& Folder)
{
    const QString wanted = QDir::cleanPath(QDir(Folder).absolutePath());
    const QModelIndexList found =
        FModel->match(FModel->index(0, 0), PathRole, wanted, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tvKategorie->setCurrentIndex(found.first());
    return true;
}

void TemplateBrowser::ListCategory(const QString& Folder)
{
    FFolder = Folder;
    {
        // Clearing a list with a selection would call SelectionChanged and send an extra
        // TemplateChosen. With the list silenced, the description is cleared by hand below and the
        // empty TemplateChosen is sent once, at the end.
        const QSignalBlocker quiet(lvSzablony);
        lvSzablony->clear();
    }
    lOpis->clear();
    // Drops the icon files of the previous category, so loaded pictures do not pile up while the
    // user moves through the tree.
    FImages.resize(FBuiltIn);
    if (!Folder.isEmpty()) {
        const QFileInfoList files =
            QDir(Folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        const QString global = QStringLiteral("Global");
        for (const QFileInfo& file : files) {
            if (file.fileName().startsWith(QLatin1Char('.')))
                continue;
            TMemIniFile ini;
            try {
                ini = TMemIniFile(file.absoluteFilePath());
            } catch (const Exception&) {
                // An unreadable template is still listed: choosing it says its file is missing.
            }
            // The second argument of each lookup names the key and the third stands in for a
            // missing one, so an INI left empty by the failed read shows its file name, picture 0
            // and "Brak opisu".
            auto* item = new QListWidgetItem(ini.ReadString(global, FKeys.Name, file.fileName()));
            const int index = IconIndex(ini.ReadString(global, FKeys.Icon, QStringLiteral("0")), Folder);
            // A number outside the pictures draws none; the item keeps its place in the grid.
            item->setIcon(Image(index));
            item->setData(PathRole, file.absoluteFilePath());
            item->setData(DescRole, ini.ReadString(global, FKeys.Desc, QStringLiteral("Brak opisu")));
            item->setToolTip(PlainToolTip(file.fileName()));
            lvSzablony->addItem(item);
        }
    }
    // Listeners first learn that no template is chosen and then get the new category, so a window
    // can set its texts for the category last.
    Q_EMIT TemplateChosen(QString());
    Q_EMIT CategoryChosen(Folder);
}

// Returns an index for Image(). A number comes back unchecked, even -1 or 99, since Image()
// handles the range; text is loaded as a file and gets the next free index. A file that is
// missing, outside the folder or not a picture falls back to 0.
int TemplateBrowser::IconIndex(const QString& Value, const QString& Folder)
{
    bool number = false;
    const int index = Value.toInt(&number);
    if (number)
        return index;
    // Names written with "\" are accepted too. An absolute Value replaces the folder in
    // filePath(), which is why the result must still pass insideFolder.
    const QString path = QDir(Folder).filePath(QString(Value).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (Value.isEmpty() || !insideFolder(Folder, path))
        return 0;
    QImage image(path);
    if (image.isNull())
        return 0;
    // The proportions are kept, so a 64 x 32 picture becomes 32 x 16, not a stretched square.
    if (image.size() != QSize(kTemplateIconSize, kTemplateIconSize))
        image = image.scaled(kTemplateIconSize, kTemplateIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    FImages.push_back(iconOf(image));
    return int(FImages.size()) - 1;
}

QIcon TemplateBrowser::Image(int Index) const
{
    // A transparent picture of full size stands in for an index out of range, so the caption below
    // it stays in line with its neighbours.
    if (Index < 0 || Index >= int(FImages.size())) {
        QPixmap blank(kTemplateIconSize, kTemplateIconSize);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }
    return FImages[size_t(Index)];
}

QString TemplateBrowser::SelectedTemplate() const
{
    const QList<QListWidgetItem*> selected = lvSzablony->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(PathRole).toString();
}

// Runs on changes of the selection in the list; ListCategory silences it while clearing and sends
// the empty choice itself.
void TemplateBrowser::SelectionChanged()
{
    const QList<QListWidgetItem*> selected = lvSzablony->selectedItems();
    if (selected.isEmpty()) {
        lOpis->clear();
        Q_EMIT TemplateChosen(QString());
        return;
    }
    lOpis->setText(selected.first()->data(DescRole).toString());
    Q_EMIT TemplateChosen(selected.first()->data(PathRole).toString());
}
