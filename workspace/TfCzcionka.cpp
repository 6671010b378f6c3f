#include "workspace/TfCzcionka.h"

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "workspace/WorkspaceHost.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Each family in its own face at its default size: as high as "Wg" in it, plus 2 pixels,
// and written 1 pixel in from the item's corner.
class FontItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QFont FaceOf(const QModelIndex& index, const QFont& base)
    {
        QFont face = base;
        const QString family = index.data().toString();
        if (!family.isEmpty())
            face.setFamilies({family});
        return face;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(FaceOf(index, option.font));
        return {metrics.horizontalAdvance(index.data().toString()) + 2, metrics.height() + 2};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFont face = FaceOf(index, option.font);
        painter->setFont(face);
        const QFontMetrics metrics(face);
        painter->drawText(option.rect.left() + 1, option.rect.top() + 1 + metrics.ascent(), index.data().toString());
    }
};

}  // namespace

TfCzcionka::TfCzcionka(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("fCzcionka"));
    setWindowTitle(QStringLiteral("Czcionka"));
    setWindowFlag(Qt::Tool);

    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setItemDelegate(new FontItemDelegate(ListBox));
    // Laid out a batch at a time, so a machine with hundreds of families opens the window
    // at once and measures the rest while the first ones are shown.
    ListBox->setLayoutMode(QListView::Batched);
    ListBox->setBatchSize(40);
    ListBox->addItem(QString());
    ListBox->addItems(QFontDatabase::families());
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { ListBoxDblClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox);
    resize(260, 360);

    App().RegisterCreateWindow(this);
}

void TfCzcionka::ListBoxDblClick()
{
    QListWidgetItem* item = ListBox->currentItem();
    TfOkno* okno = Workspace().ActiveOkno();
    if (!item || !okno || !okno->Edytor)
        return;
    okno->Edytor->Core()->SetSelText(item->text());
}

void TfCzcionka::keyPressEvent(QKeyEvent* event)
{
    App().DefaultFormKeyDown(this, event);
    if (isVisible())
        QDialog::keyPressEvent(event);
}
