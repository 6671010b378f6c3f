/*
 * Carries out the answer's notices in file order, one per round. TakeNotice removes a notice under
 * the file's lock, and the lock is free again before the caller's actions run, so an open question
 * does not hold up the download worker. Rounds go on until no notice is left or a pending
 * download, an accepted installer or a request to quit ends the walk.
 */
#include "app/update/UpdateNotices.h"

#include "app/update/UpdateSecurity.h"

#include <algorithm>

namespace {

// Done means no notice was found, Pending that a "get" line comes before any notice, and Notice
// that the taken line is to be acted on.
enum class Step { Done, Pending, Notice };

// Takes the first notice out of the file; stops at a pending download.
Step TakeNotice(UpdateAnswerFile& Answer, UpdateLine& Taken)
{
    // Stays Done when the file cannot be read, because Edit then skips the callback.
    Step step = Step::Done;
    Answer.Edit([&](QStringList& lines) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const UpdateLine line = ParseUpdateLine(lines.at(i));
            if (line.Command == QLatin1String("get")) {
                step = Step::Pending;
                return false;
            }
            if (line.Command == QLatin1String("show") || line.Command == QLatin1String("showie")) {
                Taken = line;
                lines.removeAt(i);
                step = Step::Notice;
                return true;
            }
            // A request to quit is carried out once, however often the answer repeats it.
            if (line.Command == QLatin1String("terminate")) {
                Taken = line;
                // Copies further down go too, while notices between them stay: "terminate",
                // "show", "terminate" leaves "show".
                lines.erase(std::remove_if(lines.begin() + i, lines.end(),
                                           [](const QString& l) {
                                               return ParseUpdateLine(l).Command == QLatin1String("terminate");
                                           }),
                            lines.end());
                step = Step::Notice;
                return true;
            }
        }
        return false;
    });
    return step;
}

QString NoticeHtml(const QString& Text)
{
    // The service's text is shown as text: only its "$" line breaks become mark-up.
    QString html = Text.toHtmlEscaped();
    // Escaping has to come first, or the breaks would be escaped as well: "a<b$c" becomes
    // "a&lt;b<br>c".
    html.replace(QLatin1Char('$'), QStringLiteral("<br>"));
    return html;
}

// False when the tick ends here.
bool RunShow(const QStringList& Fields, UpdateNoticeActions& Actions)
{
    if (Fields.size() < 2)
        return true;
    const QString& letters = Fields.at(1);
    // The letters are tested in a fixed order, so "s" wins over "n" and "d" whatever their order
    // in the field.
    if (letters.contains(QLatin1Char('s'))) {
        Actions.ShowPlain(Fields.at(0));
        return true;
    }
    if (letters.contains(QLatin1Char('n')) && Fields.size() >= 4) {
        // An installer is offered only with the hash the download is checked against.
        const QUrl url = HttpsUpdateUrl(Fields.at(3));
        // A missing fifth field gives an empty hash, which fails the test below, and the offer is
        // skipped.
        const QString sha = Fields.size() >= 5 ? Fields.at(4).trimmed().toLower() : QString();
        if (!url.isValid() || !IsSha256Text(sha))
            return true;
        if (Actions.AskInstall(NoticeHtml(Fields.at(0)), Fields.at(2))) {
            Actions.Install(url, sha);
            // Acceptance ends the walk; a refusal goes on to the next notice.
            return false;
        }
        return true;
    }
    if (letters.contains(QLatin1Char('d')) && Fields.size() >= 4) {
        const QUrl url = HttpsUpdateUrl(Fields.at(3));
        // The address is tested first, so no question is asked about one that could not be opened.
        if (url.isValid() && Actions.AskOpen(Fields.at(0), Fields.at(2)))
            Actions.OpenAddress(url);
    }
    return true;
}

}  // namespace

bool RunUpdateNotices(UpdateAnswerFile& Answer, UpdateNoticeActions& Actions)
{
    for (;;) {
        UpdateLine line;
        switch (TakeNotice(Answer, line)) {
        case Step::Done:
            return true;
        case Step::Pending:
            return false;
        case Step::Notice:
            break;
        }
        if (line.Command == QLatin1String("terminate")) {
            Actions.Quit();
            // Notices still in the file wait for a later walk.
            return false;
        }
        const QStringList fields = SplitUpdateFields(line.Argument);
        if (line.Command == QLatin1String("showie")) {
            Actions.ShowPage(fields);
            continue;
        }
        if (!RunShow(fields, Actions))
            return false;
    }
}
