#pragma once
// A calculator line of the console, evaluated on a worker thread so that a long one (a
// large matrix product, a formula that recurses deeply) never holds the window. The
// calculator's state goes to the worker with the line and comes back when it ends, on the
// thread that started it; until then nobody else can touch it. Stop asks the engine to give
// up: it checks the request as it goes and the line then ends as stopped.

#include "calc/SysMathValue.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;
class TObliczenia;

class ConsoleCalculation : public QObject {
    Q_OBJECT
public:
    struct Result {
        std::unique_ptr<TObliczenia> calculator;  // handed back
        CalcValue value;
        int error = 0;          // the calculator's Blad
        QString errorText;      // and what it says of it
        int historyCount = 0;   // results in its history afterwards
        bool stopped = false;   // Stop came before the line ended
    };
    using Done = std::function<void(Result&)>;

    explicit ConsoleCalculation(QObject* parent = nullptr);
    // Stops a line still running and waits for the worker to let go of it.
    ~ConsoleCalculation() override;

    // Evaluates Line with Calculator (adding it to the history); Finished runs on this
    // object's thread when it ends. Called only while not Running.
    void Start(const QString& Line, std::unique_ptr<TObliczenia> Calculator, Done Finished);
    void Stop();
    bool Running() const { return FJob != nullptr; }

private:
    struct Job;
    std::shared_ptr<Job> FJob;
    QThreadPool* FPool;
};

// Whether a console line the calculator rejected was still meant as a calculation: numbers
// (decimal, with a comma, hexadecimal, with an exponent) joined by operators and brackets,
// nothing a shell would run. Such a line gets the calculator's error, not the shell's.
bool LooksLikeCalculation(const QString& Line);
