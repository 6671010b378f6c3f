#pragma once
// The last lines of a program's output, never more than a set number: a command that
// prints without end ("yes") must not fill the memory while it runs. The lines that fall
// out in front are counted, so the reader can be told, once, that older output is gone.
// A line is at most the runner's line width, so the number of lines bounds the bytes too.

#include <QString>

#include <deque>

class ConsoleLines {
public:
    static constexpr int kDefaultLimit = 10000;
    static constexpr int kMaxLimit = 1000000;
    // The limit a stored value gives: one outside 1..kMaxLimit is taken as the default.
    static int ValidLimit(qint64 Stored);
    // The line that stands in for the dropped ones.
    static QString DroppedNotice(int Limit);

    explicit ConsoleLines(int Limit = kDefaultLimit) : FLimit(ValidLimit(Limit)) {}

    int Limit() const { return FLimit; }
    // Drops at once what no longer fits.
    void SetLimit(int Limit);
    void Add(const QString& Line);
    void Clear();
    bool IsEmpty() const { return FLines.empty(); }
    qsizetype Count() const { return qsizetype(FLines.size()); }
    // Lines dropped in front since the last Clear.
    qint64 Dropped() const { return FDropped; }
    // The lines held, in order; Clear follows.
    std::deque<QString> Take();
    // The notice when lines were dropped, then the lines; each followed by CR LF.
    QString Text() const;

private:
    void Trim();

    std::deque<QString> FLines;
    int FLimit;
    qint64 FDropped = 0;
};
