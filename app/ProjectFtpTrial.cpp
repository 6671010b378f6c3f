/*
 * Chains FTP commands on one session: each Finished signal runs the handler, which reads the step
 * just completed from the shared State, sets the next one and starts its command. An error in any
 * step before the goodbye ends the chain at once.
 */
#include "app/ProjectFtpTrial.h"

#include "remote/ftp/FtpSession.h"
#include "storage/FtpUrl.h"

#include <QObject>
#include <memory>
#include <utility>

void RunFtpTrial(const FtpTrialSettings& Settings, QObject* Receiver,
                 std::function<void(bool, const QString&)> Done)
{
    if (!Receiver || !Done)
        return;
    FtpOptions options;
    options.host = Settings.host;
    options.port = Settings.port;
    options.user = Settings.user;
    options.password = Settings.password;
    options.passive = Settings.passive;
    // Off gives false for both flags, IfOffered gives true for both, and any other mode gives tls
    // true with tlsOptional false.
    options.tls = Settings.tls != int(FtpTlsMode::Off);
    options.tlsOptional = Settings.tls == int(FtpTlsMode::IfOffered);
    // A child of the receiver: freeing the receiver frees the session, which cancels its
    // command and closes the connection.
    auto* session = new FtpSession(options, Receiver);

    enum class Step { Login, CurrentFolder, ChangeFolder, Quit };
    struct State {
        Step step = Step::Login;
        QString folder;
        std::function<void(bool, const QString&)> done;
    };
    auto state = std::make_shared<State>(State{Step::Login, Settings.folder, std::move(Done)});
    QObject::connect(session, &FtpSession::Finished, session, [session, state](quint64, const FtpResult& result) {
        auto finish = [&](bool ok, const QString& error) {
            // Done is moved out before it is called, so a second Finished would find it empty and
            // report nothing. The session is still emitting this signal, so it is freed later from
            // the event loop, not here.
            auto done = std::exchange(state->done, nullptr);
            session->deleteLater();
            if (done)
                done(ok, error);
        };
        // Whatever the server says to the goodbye, the settings have worked.
        if (state->step == Step::Quit) {
            finish(true, QString());
            return;
        }
        if (!result.ok()) {
            const QString text = result.error.text.trimmed();
            finish(false, text.isEmpty() ? QStringLiteral("Nie udało się połączyć z serwerem FTP.") : text);
            return;
        }
        switch (state->step) {
        case Step::Login:
            state->step = Step::CurrentFolder;
            session->Start(FtpCommand::CurrentFolder());
            break;
        case Step::CurrentFolder:
            // Without a folder there is nothing to change to, and the fall-through goes straight
            // to the goodbye.
            if (!state->folder.isEmpty()) {
                state->step = Step::ChangeFolder;
                session->Start(FtpCommand::ChangeFolder(state->folder));
                break;
            }
            [[fallthrough]];
        case Step::ChangeFolder:
            state->step = Step::Quit;
            session->Start(FtpCommand::Quit());
            break;
        case Step::Quit:
            break;
        }
    });
    session->Start(FtpCommand::Login());
}
