// The page "Wyniki" saved in its four formats and read back: texts that look like mark-up,
// separators or control words stay plain text in every one of them.

#include "app/results/ResultsExport.h"
#include "app/results/ResultsTableModel.h"
#include "platform/Exception.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QStringList kHeaders{QStringLiteral("Plik"), QStringLiteral("Linia"), QStringLiteral("Komunikat")};
const QList<QStringList> kRows{
    {QStringLiteral("/tmp/a \"b\",c.php"), QStringLiteral("12,5"), QStringLiteral("<b>Zażółć</b> & \"gęślą\"; x")},
    {QStringLiteral("{\\rtf1 C:\\w}"), QStringLiteral("3"), QStringLiteral("dwie\nlinie</td></tr><script>")},
};

QList<QStringList> Expected()
{
    return QList<QStringList>{kHeaders} + kRows;
}

void Fill(ResultsTableModel& model)
{
    model.Reset(kHeaders, 1);
    for (const QStringList& row : kRows)
        model.AddResult(row);
}

QList<QStringList> ReadCsv(const QString& text)
{
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            rows.back() << field;
            field.clear();
        } else if (c == u'\r' && text.mid(i, 2) == QLatin1String("\r\n")) {
            rows.back() << field;
            field.clear();
            rows << QStringList();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().isEmpty())
        rows.removeLast();
    return rows;
}

// Rows of cells of an XML export: cells are elements named `cell` under elements named `row`.
QList<QStringList> ReadXml(const QByteArray& bytes, const QStringList& rowNames, const QStringList& cellNames)
{
    QList<QStringList> rows;
    QXmlStreamReader xml(bytes);
    QString cell;
    bool inCell = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (rowNames.contains(xml.name().toString()))
                rows << QStringList();
            else if (cellNames.contains(xml.name().toString())) {
                inCell = true;
                cell.clear();
            } else if (inCell && xml.name() == QLatin1String("br"))
                cell += u'\n';
            break;
        case QXmlStreamReader::Characters:
            if (inCell)
                cell += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (cellNames.contains(xml.name().toString()) && inCell) {
                rows.back() << cell;
                inCell = false;
            }
            break;
        default: break;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

// The cells of the RTF table: the text between "\intbl" and "\cell", its escapes undone.
QList<QStringList> ReadRtf(const QByteArray& bytes)
{
    EXPECT_FALSE(bytes.contains(char(0x80)));  // 7-bit: everything else is escaped
    const QString text = QString::fromLatin1(bytes);
    QList<QStringList> rows;
    qsizetype at = 0;
    const QRegularExpression control(QStringLiteral("^\\\\([a-z]+)(-?\\d+)? ?"));
    while ((at = text.indexOf(QLatin1String("\\trowd"), at)) >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("\\row\n"), at);
        QStringList row;
        qsizetype cellAt = at;
        while ((cellAt = text.indexOf(QLatin1String("\\intbl"), cellAt)) >= 0 && cellAt < end) {
            qsizetype i = cellAt + 6;
            QString cell;
            while (true) {
                if (text.mid(i, 5) == QLatin1String("\\cell") && !text[i + 5].isLetter())
                    break;
                const QChar c = text[i];
                if (c == u'\\' && (text[i + 1] == u'\\' || text[i + 1] == u'{' || text[i + 1] == u'}')) {
                    cell += text[i + 1];
                    i += 2;
                } else if (c == u'\\') {
                    const auto m = control.match(QStringView(text).mid(i));
                    EXPECT_TRUE(m.hasMatch()) << text.mid(i, 20).toStdString();
                    if (m.captured(1) == QLatin1String("u")) {
                        cell += QChar(char16_t(m.captured(2).toInt()));
                        i += m.capturedLength() + 1;  // the "?" for readers without Unicode
                        continue;
                    }
                    if (m.captured(1) == QLatin1String("line"))
                        cell += u'\n';
                    i += m.capturedLength();
                } else {
                    if (c != u'{' && c != u'}')
                        cell += c;
                    ++i;
                }
            }
            row << cell.trimmed();
            cellAt = i;
        }
        rows << row;
        at = end;
    }
    return rows;
}

struct ResultsExport : ::testing::Test {
    QTemporaryDir dir;
    ResultsTableModel model;
    void SetUp() override { Fill(model); }
    QByteArray Save(ResultsFormat format, const QString& name)
    {
        const QString path = dir.filePath(name);
        ExportResults(model, format, path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

TEST_F(ResultsExport, EveryFormatReadsBackToTheSameCells)
{
    EXPECT_EQ(ReadCsv(QString::fromUtf8(Save(ResultsFormat::Csv, QStringLiteral("w.csv")))), Expected());
    EXPECT_EQ(ReadXml(Save(ResultsFormat::Html, QStringLiteral("w.html")), {QStringLiteral("tr")},
                      {QStringLiteral("th"), QStringLiteral("td")}),
              Expected());
    const QByteArray xls = Save(ResultsFormat::Xls, QStringLiteral("w.xls"));
    EXPECT_TRUE(xls.contains("urn:schemas-microsoft-com:office:spreadsheet"));
    EXPECT_EQ(ReadXml(xls, {QStringLiteral("Row")}, {QStringLiteral("Data")}), Expected());
    const QByteArray doc = Save(ResultsFormat::Doc, QStringLiteral("w.doc"));
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_EQ(ReadRtf(doc), Expected());
}

TEST_F(ResultsExport, AFailedSaveReportsAndKeepsTheOldFile)
{
    // A folder that cannot take the file: a plain file stands where the folder should be.
    const QString blocker = dir.filePath(QStringLiteral("zajete"));
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.write("keep");
    block.close();
    EXPECT_THROW(ExportResults(model, ResultsFormat::Csv, blocker + QStringLiteral("/w.csv")), Exception);
    ASSERT_TRUE(block.open(QIODevice::ReadOnly));
    EXPECT_EQ(block.readAll(), QByteArray("keep"));
}

TEST_F(ResultsExport, ASaveIntoAReadOnlyFolderKeepsTheFileThere)
{
    TALDRIX_UNPRIVILEGED_ONLY();
    const QString locked = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(locked);
    const QString target = locked + QStringLiteral("/w.csv");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old text");
    old.close();
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(ExportResults(model, ResultsFormat::Html, target), Exception);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old text"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
