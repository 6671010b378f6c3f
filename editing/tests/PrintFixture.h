#pragma once
// The process's printer pointed at a PDF file for the length of a test, and the pages
// of that file read back with the PDF tools.

#include "editing/print/ecSystemPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class PdfPrinterOutput {
public:
    // A4 at 600 dpi with a 5 mm border the printer cannot print on.
    PdfPrinterOutput()
    {
        FFile = FDir.filePath(QStringLiteral("out.pdf"));
        QPrinter& printer = ecSystemPrinter::Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(FFile);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    }
    ~PdfPrinterOutput() { ecSystemPrinter::Printer().setOutputFileName(QString()); }

    bool Exists() const { return QFileInfo::exists(FFile); }

    int Pages() const
    {
        const QString info = Run(QStringLiteral("pdfinfo"), {FFile});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // The text of one page (1-based), in reading order.
    QString PageText(int Page) const
    {
        return Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                                 QString::number(Page), QStringLiteral("-layout"), FFile,
                                                 QStringLiteral("-")});
    }

private:
    static QString Run(const QString& Program, const QStringList& Args)
    {
        QProcess p;
        p.start(Program, Args);
        const bool ran = p.waitForFinished(60000);
        EXPECT_TRUE(ran) << Program.toStdString() << " did not run (poppler-utils is in scripts/deps)";
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir FDir;
    QString FFile;
};
