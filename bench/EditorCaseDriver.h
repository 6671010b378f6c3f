#pragma once
// The editor-control cases, written once against a small interface so that the same code
// drives our editor, QScintilla and QPlainTextEdit (Qt 6, bench/editor_cases.cpp) and Kate's
// editor part (Qt 5, bench/peers/kate/): it uses only what Qt 5.15 and Qt 6 share.
//
// Every case runs one editor in a 1280 x 800 top-level window, shown and exposed before the
// timing starts. A "key" is a QKeyEvent press sent to the widget that takes the keyboard,
// then a forced synchronous repaint() of the widget that paints the text; the time is taken
// from sending the press to the end of that repaint (the release follows, outside it).
//
// Results go to stdout one per line, tab-separated, for bench/peers/editor.sh to put side by
// side:  RESULT <case> <metric> <side> <value> <unit>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <map>
#include <cstdio>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND_TOGGLE CALLGRIND_TOGGLE_COLLECT
#else
#define BENCH_CALLGRIND_TOGGLE
#endif

namespace editorcases {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kOneLineKeys = 20;
// Full repaints timed in the repaint case; the median is reported.
constexpr int kRepaints = 21;

// One editor, as the cases see it.
class Side {
public:
    virtual ~Side() = default;
    virtual QWidget* Window() = 0;      // the top-level window
    virtual QWidget* KeyTarget() = 0;   // where key events go
    virtual QWidget* PaintTarget() = 0; // what repaint() draws the text of
    // Highlighting for a file of this name ("x.php", "x.js"); an empty name: none.
    virtual void SetHighlighting(const QString& fileName) = 0;
    virtual void SetText(const QString& text) = 0;
    // Before the timing: what the side needs to take the text in from where it reads it. A
    // side that opens files gets its file written here, so that writing it is not counted.
    virtual void PrepareText(const QByteArray& bytes) { (void)bytes; }
    // The text taken in, from the bytes of the input (timed where the case times loading):
    // an editor widget is handed the decoded text, a side that opens files opens the one
    // PrepareText wrote and decodes it itself.
    virtual void TakeText(const QByteArray& bytes) { SetText(QString::fromUtf8(bytes)); }
    virtual void GoTo(int line, int column) = 0;
    virtual void SetWordWrap(bool on) = 0;
    // Between two keys, outside the timing: what a key left queued for later.
    virtual void Idle() {}
    // After a load, outside its timing: the work the side does in the background on a new
    // text, run to its end; milliseconds, or a negative value when it has none.
    virtual double BackgroundWork() { return -1; }
};

inline double ResidentMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

struct Options {
    QString caseName;
    QString sideName;
    QString input;
    int keys = 1000;
    bool callgrind = false;  // count instructions of one step only
    // The step counted: "keys" (the key loop), in the load cases and on the one line "load"
    // (to the first paint), on the one line also "wrap", in the wrap case "wrap" (word wrap
    // switched on) or "end" (Ctrl+End), in the repaint case "repaint" (the timed repaints).
    QString callgrindStep = QStringLiteral("keys");
    // Every key's time on standard error, one a line, in the order typed: a median hides
    // a stretch of keys that cost more than the rest.
    bool series = false;
};

// Counts the paints of scroll bars: a bar repainted with every key costs some styles more
// than the line typed into.
// With --series, the paints of every widget are counted by class too (on standard error):
// a side that repaints more than its text per key shows it there.
class BarPaints : public QObject {
public:
    int count = 0;
    bool byClass = false;
    std::map<std::string, int> paints;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (qobject_cast<QScrollBar*>(receiver))
            ++count;
        if (byClass) {
            std::string name = receiver->metaObject()->className();
            if (!receiver->objectName().isEmpty())
                name += ' ' + receiver->objectName().toStdString();
            ++paints[name];
        }
        return false;
    }
};

class Driver {
public:
    Driver(Side& side, Options options) : s(side), o(std::move(options)) {}

    int Run()
    {
        const QByteArray bytes = ReadInput();
        if (o.caseName == QLatin1String("typing-php"))
            TypingCase(bytes, QStringLiteral("x.php"), 50'000, true);
        else if (o.caseName == QLatin1String("typing-plain"))
            TypingCase(bytes, QString(), 0, false);
        else if (o.caseName == QLatin1String("scroll"))
            ScrollCase(bytes);
        else if (o.caseName == QLatin1String("load-php"))
            LoadCase(bytes, QStringLiteral("x.php"));
        else if (o.caseName == QLatin1String("load-plain"))
            LoadCase(bytes, QString());
        else if (o.caseName == QLatin1String("oneline"))
            OneLineCase(bytes);
        else if (o.caseName == QLatin1String("typing-oneline"))
            TypingOneLineCase(bytes);
        else if (o.caseName == QLatin1String("wrap"))
            WrapCase(bytes);
        else if (o.caseName == QLatin1String("repaint-php"))
            RepaintCase(bytes);
        else {
            std::fprintf(stderr, "unknown case %s\n", qPrintable(o.caseName));
            return 2;
        }
        return 0;
    }

private:
    Side& s;
    Options o;

    QByteArray ReadInput()
    {
        QFile f(o.input);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(o.input));
        return f.readAll();
    }

    void Report(const char* metric, double value, const char* unit)
    {
        std::printf("RESULT\t%s\t%s\t%s\t%.3f\t%s\n", qPrintable(o.caseName), metric, qPrintable(o.sideName), value,
                    unit);
        std::fflush(stdout);
    }

    void Show()
    {
        s.Window()->resize(kWidth, kHeight);
        s.Window()->show();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }

    void Paint() { s.PaintTarget()->repaint(); }

    // Press, repaint (timed), release; milliseconds.
    double Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(s.KeyTarget(), &press);
        Paint();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(s.KeyTarget(), &release);
        return ms;
    }

    double Typed(int i)
    {
        static const char word[] = "echo ";
        const char c = word[i % 5];
        return c == ' ' ? Key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "))
                        : Key(Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
    }

    void Latencies(const char* metric, int keys)
    {
        std::vector<double> ms;
        ms.reserve(size_t(keys));
        const bool counted = Counted("keys");
        if (counted)
            BENCH_CALLGRIND_TOGGLE;
        BarPaints bars;
        bars.byClass = o.series;
        qApp->installEventFilter(&bars);
        for (int i = 0; i < keys; ++i) {
            ms.push_back(Typed(i));
            s.Idle();
        }
        QApplication::processEvents();
        qApp->removeEventFilter(&bars);
        if (counted)
            BENCH_CALLGRIND_TOGGLE;
        if (o.callgrind)
            return;
        Report((std::string(metric) + ": scroll bar paints").c_str(), bars.count, "paints");
        if (o.series) {
            for (const double v : ms)
                std::fprintf(stderr, "%.3f\n", v);
            for (const auto& [name, n] : bars.paints)
                std::fprintf(stderr, "paints\t%d\t%s\n", n, name.c_str());
        }
        std::sort(ms.begin(), ms.end());
        Report((std::string(metric) + " median").c_str(), ms[ms.size() / 2], "ms");
        Report((std::string(metric) + " p99").c_str(), ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], "ms");
    }

    bool Counted(const char* step) const { return o.callgrind && o.callgrindStep == QLatin1String(step); }

    // The text loaded and painted once, outside any timing.
    void Load(const QByteArray& bytes, const QString& highlighting)
    {
        s.SetHighlighting(highlighting);
        Show();
        s.PrepareText(bytes);
        s.TakeText(bytes);
        Paint();
        QApplication::processEvents();
    }

    void TypingCase(const QByteArray& bytes, const QString& highlighting, int line, bool endOfLine)
    {
        Load(bytes, highlighting);
        s.GoTo(line, 0);
        if (endOfLine)
            Key(Qt::Key_End);
        Paint();
        Latencies("key to paint", o.keys);
    }

    void ScrollCase(const QByteArray& bytes)
    {
        Load(bytes, QString());
        s.GoTo(900'000, 0);
        Paint();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 200; ++i)
            Key(Qt::Key_PageDown);
        Report("200 PageDown", double(t.nsecsElapsed()) / 1e6, "ms");

        s.GoTo(900'000, 0);
        Paint();
        t.restart();
        for (int i = 0; i < 500; ++i) {
            const QPointF at(kWidth / 2.0, kHeight / 2.0);
            QWheelEvent wheel(at, s.PaintTarget()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(s.PaintTarget(), &wheel);
            Paint();
        }
        Report("500 wheel steps", double(t.nsecsElapsed()) / 1e6, "ms");

        s.GoTo(0, 0);
        Paint();
        Report("Ctrl+End until painted", Key(Qt::Key_End, Qt::ControlModifier), "ms");
    }

    void LoadCase(const QByteArray& bytes, const QString& highlighting)
    {
        s.SetHighlighting(highlighting);
        Show();
        s.PrepareText(bytes);
        const double before = ResidentMiB();
        QElapsedTimer t;
        t.start();
        if (Counted("load"))
            BENCH_CALLGRIND_TOGGLE;
        s.TakeText(bytes);
        Paint();
        if (Counted("load"))
            BENCH_CALLGRIND_TOGGLE;
        Report("load to first paint", double(t.nsecsElapsed()) / 1e6, "ms");
        QApplication::processEvents();
        Report("resident memory added", ResidentMiB() - before, "MiB");
        if (const double ms = s.BackgroundWork(); ms >= 0)
            Report("background work after the load", ms, "ms");
    }

    void OneLineCase(const QByteArray& bytes)
    {
        s.SetHighlighting(QStringLiteral("x.js"));
        Show();
        s.PrepareText(bytes);
        QElapsedTimer t;
        t.start();
        if (Counted("load"))
            BENCH_CALLGRIND_TOGGLE;
        s.TakeText(bytes);
        Paint();
        if (Counted("load"))
            BENCH_CALLGRIND_TOGGLE;
        Report("load to first paint", double(t.nsecsElapsed()) / 1e6, "ms");
        QApplication::processEvents();
        Report("End", Key(Qt::Key_End), "ms");
        // A key here costs some editors seconds: fewer keys, the p99 is then their slowest.
        Latencies("key to paint at the end", std::min(o.keys, kOneLineKeys));
        t.restart();
        if (Counted("wrap"))
            BENCH_CALLGRIND_TOGGLE;
        s.SetWordWrap(true);
        Paint();
        if (Counted("wrap"))
            BENCH_CALLGRIND_TOGGLE;
        Report("word wrap on", double(t.nsecsElapsed()) / 1e6, "ms");
    }

    // Keys typed in the middle of one long line of script: what the editor does per key that
    // grows with the line, beyond the caret's neighbourhood, shows here.
    void TypingOneLineCase(const QByteArray& bytes)
    {
        Load(bytes, QStringLiteral("x.js"));
        s.GoTo(0, int(QString::fromUtf8(bytes).size() / 2));
        Paint();
        QApplication::processEvents();
        Latencies("key to paint in the middle", o.keys);
    }

    // The whole view painted again with line 50 000 in it, as after a window was uncovered:
    // no edit, the layout and the highlighting are already there.
    void RepaintCase(const QByteArray& bytes)
    {
        Load(bytes, QStringLiteral("x.php"));
        s.GoTo(50'000, 0);
        Paint();
        QApplication::processEvents();
        std::vector<double> ms;
        if (Counted("repaint"))
            BENCH_CALLGRIND_TOGGLE;
        for (int i = 0; i < kRepaints; ++i) {
            QElapsedTimer t;
            t.start();
            Paint();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (Counted("repaint"))
            BENCH_CALLGRIND_TOGGLE;
        std::sort(ms.begin(), ms.end());
        Report("full repaint at line 50 000", ms[ms.size() / 2], "ms");
    }

    void WrapCase(const QByteArray& bytes)
    {
        Load(bytes, QStringLiteral("x.php"));
        QElapsedTimer t;
        t.start();
        if (Counted("wrap"))
            BENCH_CALLGRIND_TOGGLE;
        s.SetWordWrap(true);
        Paint();
        if (Counted("wrap"))
            BENCH_CALLGRIND_TOGGLE;
        Report("word wrap on", double(t.nsecsElapsed()) / 1e6, "ms");
        if (Counted("end"))
            BENCH_CALLGRIND_TOGGLE;
        const double endMs = Key(Qt::Key_End, Qt::ControlModifier);
        if (Counted("end"))
            BENCH_CALLGRIND_TOGGLE;
        Report("Ctrl+End wrapped", endMs, "ms");
    }
};

// Reads --case=, --side=, --input=, --keys=, --callgrind[=keys|load|wrap|end|repaint], --series.
inline Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--case=")))
            o.caseName = a.mid(7);
        else if (a.startsWith(QLatin1String("--side=")))
            o.sideName = a.mid(7);
        else if (a.startsWith(QLatin1String("--input=")))
            o.input = a.mid(8);
        else if (a.startsWith(QLatin1String("--keys=")))
            o.keys = a.mid(7).toInt();
        else if (a == QLatin1String("--callgrind"))
            o.callgrind = true;
        else if (a == QLatin1String("--series"))
            o.series = true;
        else if (a.startsWith(QLatin1String("--callgrind="))) {
            o.callgrind = true;
            o.callgrindStep = a.mid(12);
        }
    }
    return o;
}

}  // namespace editorcases
