/*
 * Feeds small XML texts to AnaliseXML and checks the one string it returns: empty when the parser
 * has no complaint, otherwise the reason, a line break, "Line: " with the number, another break
 * and the start of that line. XmlCheckFinding reads the number back out of this layout, so the two
 * must change together. The later tests use texts that name outside resources or would expand
 * enormously.
 */
#include "document/run/LumMicrosoftAnaliseXML.h"

#include "document/run/tests/RunTestSupport.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QString Analise(const char* text)
{
    return TLumMicrosoftAnaliseXML::AnaliseXML(QString::fromUtf8(text));
}

TEST(AnaliseXml, WellFormedTextsGiveNothing)
{
    // The second text declares windows-1250 although it arrives as an already decoded QString; the
    // declaration must not turn its Polish letters into an error.
    for (const char* text : {"<a/>", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<a>Zażółć</a>",
                             "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;&amp;</a>", "<a xmlns:p=\"urn:x\"><p:b/></a>"})
        EXPECT_EQ(Analise(text), QString()) << text;
}

TEST(AnaliseXml, ErrorGivesReasonLineAndTheLinesStart)
{
    struct Case {
        const char* text;
        const char* reason;
        const char* line;
    };
    const Case cases[] = {
        {"<a>\n  <b>\n</a>", "Opening and ending tag mismatch: b line 2 and a", "3\r\n</a>"},
        {"<a>\r\n<b x=1/></a>", "AttValue: \" or ' expected", "2\r\n<b x=1/></a>"},
        {"", "Document is empty", "1\r\n"},
        {"<a>\n\r\n<ą>0123456789012345678901234567890123456789</b></a>",
         "Opening and ending tag mismatch: ą line 3 and b", "3\r\n<ą>0123456789012345678901234567890123456"},
        {"<a><p:b/></a>", "Namespace prefix p on b is not defined", "1\r\n<a><p:b/></a>"},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf8(c.reason) + QStringLiteral("\r\nLine: ") + QString::fromUtf8(c.line);
        EXPECT_EQ(Analise(c.text), expected) << c.text;
    }
}

// A document cannot make the check reach a server or read a file: no DTD is fetched and
// no external entity, general or parameter, is read.
TEST(AnaliseXml, ExternalDtdsAndEntitiesAreNeverFetched)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(listener.serverPort());
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.ent"));
    // Malformed on purpose: if the parser read this file, the entity would bring an error into the
    // result.
    WriteFile(secret, "<unclosed");
    const QByteArray fileUrl = QUrl::fromLocalFile(secret).toEncoded();

    // The last check of this test picks index 4, the entity pointing to the local file, so new
    // texts belong at the end.
    const QByteArray texts[] = {
        "<!DOCTYPE a SYSTEM \"" + url + "/a.dtd\"><a/>",
        "<!DOCTYPE a PUBLIC \"-//x//y\" \"" + url + "/b.dtd\"><a/>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + url + "/e\">]><a>&e;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "/p\"> %p;]><a/>",
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + fileUrl + "\">]><a>&e;</a>",
        "<?xml-stylesheet href=\"" + url + "/s.xsl\"?><a xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
        "<xi:include href=\"" + url + "/i\"/></a>",
    };
    for (const QByteArray& text : texts) {
        const QString result = TLumMicrosoftAnaliseXML::AnaliseXML(QString::fromUtf8(text));
        EXPECT_FALSE(result.contains(QLatin1String("unclosed"))) << text.constData();
        // A connection made by the parser is complete before it returns.
        EXPECT_FALSE(listener.waitForNewConnection(0)) << text.constData();
    }
    // The file's malformed content was never parsed: the document itself is well-formed.
    EXPECT_EQ(TLumMicrosoftAnaliseXML::AnaliseXML(QString::fromUtf8(texts[4])), QString());
}

TEST(AnaliseXml, NestedEntitiesEndInAnErrorNotInAnExplosion)
{
    QByteArray text = "<!DOCTYPE r [\n<!ENTITY a0 \"xxxxxxxxxx\">\n";
    // Each entity repeats the one before it ten times: a0 holds 10 characters, a1 stands for 100,
    // and a11 would reach 10 to the power of 12.
    for (int i = 1; i < 12; ++i)
        text += "<!ENTITY a" + QByteArray::number(i) + " \"" + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10)
                + "\">\n";
    text += "]>\n<r>&a11;</r>\n";
    const QString result = TLumMicrosoftAnaliseXML::AnaliseXML(QString::fromUtf8(text));
    // Only the place marker is looked for, so the parser may word its reason in its own way.
    EXPECT_TRUE(result.contains(QLatin1String("\r\nLine: "))) << result.toStdString();
}

}  // namespace
