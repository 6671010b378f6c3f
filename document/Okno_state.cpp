// The editor state of a document kept in its side folder ("style.ecstl"): caret, selection,
// user ranges, scroll position, markers and bookmarks come back when the file is opened
// again.

#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore_state.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"

#include <QFileInfo>

namespace {

const QString kStateFile = QStringLiteral("style.ecstl");

// Turns what the editor reports of a failed write into an error for the caller.
class ReportCatcher {
public:
    ReportCatcher()
        : FPrevious(SetExceptionReportHandler([this](const QString& Message) { FMessage = Message; }))
    {
    }
    ~ReportCatcher() { SetExceptionReportHandler(std::move(FPrevious)); }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
    ExceptionReportHandler FPrevious;
};

}  // namespace

void TfOkno::LoadStateFile()
{
    const QString file = fBackupPath + kStateFile;
    const QFileInfo info(file);
    // Only a plain file of the size a view state has. The view is a convenience: anything
    // else at the name is passed over without a word and the document opens as without it.
    // A link is not followed: the side folder is the program's own, and no link there is.
    if (info.isSymLink() || !info.isFile() || info.size() > EditorState::MaxFileSize)
        return;
    // Positions that no longer fit the text (the file changed since the state was written)
    // are brought inside it or dropped by the editor.
    Edytor->Core()->LoadStateFromFile(file);
}

void TfOkno::SaveStateFile()
{
    QString failure;
    {
        const ReportCatcher catcher;
        Edytor->Core()->SaveStateToFile(fBackupPath + kStateFile);
        failure = catcher.Message();
    }
    // The caller tells the user that the text itself was saved and only its side data was not.
    if (!failure.isEmpty())
        throw Exception(failure);
}
