#pragma once
// Cuts a program's output into lines as it arrives, in chunks of any size: a CR ends a
// line, so does a LF unless it follows a CR (also when the CR ended the chunk before),
// and a line that reaches its width is ended there. UTF-8 output is decoded with a decoder
// that keeps an unfinished character across chunks, and the width counts characters, so
// no character is ever split; output in the ANSI code page is decoded line by line and
// cut at 256 bytes. There a line whose bytes are valid UTF-8 is read as UTF-8 (a tool that
// writes UTF-8 whatever the locale says), and only the others go through the code page.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <functional>

class LineCutter {
public:
    enum class Coding { Utf8, Ansi };
    static constexpr int kWidth = 256;

    using LineHandler = std::function<void(const QString&)>;

    explicit LineCutter(LineHandler handler, Coding coding = DefaultCoding());

    void Feed(const char* data, qsizetype size);
    void Feed(const QByteArray& bytes) { Feed(bytes.constData(), bytes.size()); }
    // The output ended: the line being built is handed over, empty when the output ended
    // with a break, and an unfinished UTF-8 character becomes a replacement character.
    void Finish();

    // UTF-8 when the process runs in a UTF-8 locale, else the ANSI code page setting.
    static Coding DefaultCoding();

    // Whether the line being handed over was read through the code page because it was
    // not UTF-8 (and not plain ASCII); asked by the handler while it runs.
    bool LastLineFromCodePage() const { return FFromCodePage; }

private:
    void EndLine();
    void AddChar(QChar c);

    LineHandler FHandler;
    Coding FCoding;
    QStringDecoder FDecoder;
    QString FLine;       // Utf8: the characters so far
    QByteArray FBytes;   // Ansi: the bytes so far
    int FChars = 0;      // characters in FLine (a surrogate pair counts once)
    bool FAfterCR = false;
    bool FFromCodePage = false;
};
