#include "app/ConsoleCalculation.h"

#include "calc/SysMath.h"
#include "calc/SysMathErrors.h"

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
            } catch (...) {
                // Out of memory and the like: the line failed like any other.
                job->result.error = kbNieznany;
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
