// The clipboard routines and the canvas text routines, on the offscreen platform.

#include "engine/ecStrUtils.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

namespace {

constexpr int kEastEurope = 238;  // EASTEUROPE_CHARSET: windows-1250

void PutOnClipboard(std::initializer_list<std::pair<QString, QByteArray>> formats)
{
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : formats)
        data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

class StrUtilsClipboard : public testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
};

}  // namespace

TEST_F(StrUtilsClipboard, TextGoesOutInBothFormsAndComesBack)
{
    SetClipboardText(QStringLiteral("Zażółć Ж"), kEastEurope);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Zażółć Ж"));
    EXPECT_EQ(AnsiClipboardFormat(kEastEurope), QStringLiteral("text/plain;charset=windows-1250"));
    EXPECT_EQ(data->data(AnsiClipboardFormat(kEastEurope)), QByteArray("Za\xBF\xF3\xB3\xE6 ?"));
    EXPECT_EQ(GetClipboardText(kEastEurope), QStringLiteral("Zażółć Ж"));
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("Zażółć Ж"));
}

TEST_F(StrUtilsClipboard, BestTextPrefersTheFormWithFewerQuestionMarks)
{
    const QString ansi = AnsiClipboardFormat(kEastEurope);
    PutOnClipboard({{QStringLiteral("text/plain"), "a??"}, {ansi, "\xB9?"}});
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("ą?"));
    EXPECT_EQ(GetClipboardText(kEastEurope), QStringLiteral("a??"));

    PutOnClipboard({{QStringLiteral("text/plain"), "a?"}, {ansi, "\xB9?"}});  // a tie keeps Unicode
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("a?"));

    PutOnClipboard({{ansi, "\xB9"}});  // only the ANSI form: it is the text
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QStringLiteral("ą"));
    EXPECT_EQ(GetClipboardText(kEastEurope), QStringLiteral("ą"));

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(GetBestClipboardText(kEastEurope), QString());
    EXPECT_EQ(GetClipboardText(kEastEurope), QString());
}

TEST_F(StrUtilsClipboard, BlockTypeTravelsWithTheTextInOneBracket)
{
    {
        TClipboardScope scope;
        SetClipboardText(QStringLiteral("col"), 1);
        SetClipboardBlockType(2);
    }
    EXPECT_EQ(GetClipboardText(1), QStringLiteral("col"));
    EXPECT_EQ(GetClipboardBlockType(), 2);

    // A write outside a bracket starts the clipboard afresh.
    SetClipboardBlockType(3);
    EXPECT_EQ(GetClipboardBlockType(), 3);
    EXPECT_EQ(GetClipboardText(1), QString());

    EXPECT_THROW(SetClipboardBlockType(4), Exception);
}

TEST_F(StrUtilsClipboard, BlockTypeFromOutsideCountsOnlyWhenValid)
{
    const std::pair<QByteArray, int> cases[] = {
        {QByteArray(1, '\1'), 1}, {QByteArray(1, '\3'), 3}, {QByteArray(1, '\4'), 0},
        {QByteArray(1, '\xFF'), 0}, {QByteArray(), 0},      {QByteArray("\2junk"), 2},
    };
    for (const auto& [bytes, kind] : cases) {
        PutOnClipboard({{kBlockTypeMime, bytes}});
        EXPECT_EQ(GetClipboardBlockType(), kind) << bytes.toHex().constData();
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(GetClipboardBlockType(), 0);
}

TEST_F(StrUtilsClipboard, BuffersAndDataBlocks)
{
    SetClipboardBuffer(kRtfMime, QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(GetClipboardBuffer(kRtfMime, 5), QByteArray("{\\rtf"));
    EXPECT_EQ(GetClipboardBuffer(kRtfMime, 100), QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(GetClipboardBuffer(kBlockTypeMime, 1), QByteArray());

    EXPECT_EQ(GetTextFromHandle(QByteArray("\xB9x\0junk", 7), CF_TEXT, kEastEurope), QStringLiteral("ąx"));
    EXPECT_EQ(GetTextFromHandle(QByteArray("\x05\x01y\0\0\0z\0", 8), CF_UNICODETEXT, 1), QStringLiteral("ąy"));
    EXPECT_EQ(GetTextFromHandle(QByteArray("abc"), 7, 1), QString());
    EXPECT_EQ(GetTextFromHandle(QByteArray(), CF_TEXT, 1), QString());
    EXPECT_EQ(GetHandleFirstByte(QByteArray("\x07z")), 7);
    EXPECT_EQ(GetHandleFirstByte(QByteArray()), 0);
}

TEST(StrUtilsCanvas, ExtentAndDrawingUseOneLine)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(TALDRIX_TEST_FONT));
    ASSERT_GE(id, 0);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(20);

    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetricsF fm(font, &image);
    const double advance = fm.horizontalAdvance(QLatin1Char('M'));

    EXPECT_EQ(CanvasTextExtent(p, u"abcdef", 1, -1).width(), qCeil(advance * 6));
    EXPECT_EQ(CanvasTextExtent(p, u"abcdef", 3, 2).width(), qCeil(advance * 2));
    EXPECT_EQ(CanvasTextExtent(p, u"abcdef", 5, 10).width(), qCeil(advance * 2));
    EXPECT_EQ(CanvasTextExtent(p, u"&a&b", 1, -1).width(), qCeil(advance * 4));  // no mnemonics
    EXPECT_EQ(CanvasTextExtent(p, u"", 1, -1), QSize(0, qCeil(fm.height())));

    CanvasTextOut(p, 30, 20, QStringLiteral("ÉjM"));
    p.end();
    int top = image.height(), bottom = -1, left = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
            }
    // The text hangs from Y: its accent starts near the top of the line box, its "j"
    // descends below the baseline, and nothing leaves the box.
    EXPECT_GE(top, 20);
    EXPECT_LT(top, 20 + qCeil(fm.ascent()) / 2);
    EXPECT_GT(bottom, 20 + qFloor(fm.ascent()));
    EXPECT_LE(bottom, 20 + qCeil(fm.height()));
    EXPECT_GE(left, 30);
    EXPECT_LT(left, 30 + qCeil(advance));
}
