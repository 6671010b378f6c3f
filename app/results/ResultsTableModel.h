#pragma once
// The rows of the "Wyniki" page: a header line and rows of texts. The page's view shows
// whichever model is set on it; this one holds what the compiler printed. The number of
// rows filled so far (Tag) is kept apart from the rows shown, since a fresh table shows one
// empty row that the first result fills.

#include <QAbstractTableModel>
#include <QStringList>

class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultsTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Headers, and one empty row; no result yet.
    void Reset(const QStringList& Headers, int HelpContext);
    // Writes the texts into the next row, adding it when the empty one is used up.
    void AddResult(const QStringList& Texts);

    int Tag() const { return FTag; }
    // 1 while the rows are compiler results: a double click opens the file at the line.
    int HelpContext() const { return FHelpContext; }
    const QStringList& Headers() const { return FHeaders; }
    QString Text(int Row, int Column) const;

private:
    QStringList FHeaders;
    QList<QStringList> FRows;
    int FTag = 0;
    int FHelpContext = 0;
};
