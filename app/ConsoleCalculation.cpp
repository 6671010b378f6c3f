#include "app/ConsoleCalculation.h"

#include "calc/SysMath.h"
#include "calc/SysMathErrors.h"

#include <QRegularExpression>
#include <QThreadPool>

struct ConsoleCalculation::Job {
    QString line;
    std::atomic<bool> stop{false};
    Result result;
    Done finished;
};

ConsoleCalculation::ConsoleCalculation(QObject* parent) : QObject(parent), FPool(new QThreadPool(this))
{
    FPool->setMaxThreadCount(1);
}

ConsoleCalculation::~ConsoleCalculation()
{
    Stop();
    FPool->waitForDone();
}

void ConsoleCalculation::Start(const QString& Line, std::unique_ptr<TObliczenia> Calculator, Done Finished)
{
    auto job = std::make_shared<Job>();
    job->line = Line;
    job->result.calculator = std::move(Calculator);
    job->finished = std::move(Finished);
    FJob = job;
    FPool->start([job, this] {
        {
            PrzerwanieObliczen stop(&job->stop);
            TObliczenia& calculator = *job->result.calculator;
            try {
                job->result.value = calculator.WykonajKomende(job->line, true);
                job->result.error = calculator.Blad();
                job->result.errorText = calculator.BladOpis();
                if (!calculator.BladPrzyczyna().isEmpty())
                    job->result.errorText += QStringLiteral(": ") + calculator.BladPrzyczyna();
            } catch (...) {
                // Out of memory and the like: the line failed like any other.
                job->result.error = kbNieznany;
                job->result.errorText = OpisBledu(kbNieznany);
            }
            job->result.historyCount = calculator.Historia().Ilosc();
            // A line that ended well before the request came keeps its result.
            job->result.stopped = job->stop.load() && job->result.error != 0;
        }
        // The owner waits for this worker before it goes, so it is still there; when it is
        // gone before the queued call runs, the call is dropped and the state goes with
        // the job.
        QMetaObject::invokeMethod(
            this,
            [job, this] {
                if (FJob != job)
                    return;
                FJob.reset();
                job->finished(job->result);
            },
            Qt::QueuedConnection);
    });
}

void ConsoleCalculation::Stop()
{
    if (FJob)
        FJob->stop = true;
}

bool LooksLikeCalculation(const QString& Line)
{
    const QString line = Line.trimmed();
    // A path is a program to run, even one named with digits only.
    if (line.isEmpty() || line.startsWith(u'/') || line.contains(QLatin1String("./")))
        return false;
    static const QRegularExpression number(QStringLiteral("0[xX][0-9A-Fa-f]+|[0-9]+(?:[.,][0-9]+)?(?:[eE][0-9]+)?i?"));
    if (!line.contains(number))
        return false;
    QString rest = line;
    rest.replace(number, QStringLiteral(" "));
    static const QRegularExpression operators(QStringLiteral("^[\\s+\\-*/^%(),.\\[\\];<>=!&|]*$"));
    return operators.match(rest).hasMatch();
}
