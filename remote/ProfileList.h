#pragma once
// The list of connection profiles on a window's connection page, as the FTP and the database
// windows keep it: named rows of one table of the settings database, shown in a list, loaded
// into the window's fields, saved from them and deleted. Passwords never go to the table:
// they are kept in the secret store under the connection's account, and those an older
// version left in the table move there the first time the list is filled. What differs
// between the windows is given as a binding: the table, which fields a row fills and which
// columns the fields give, and the account of a row and of the fields.

#include <QString>

#include <functional>

class QListWidget;
class QWidget;
class TLumInsertUpdateRow;
class TLumTable;
struct SecretAnswer;

class TProfileList {
public:
    struct TBinding {
        QString Table;  // one of the program's own table names, never outside text
        // The account the password of a stored row is kept under.
        std::function<QString(const TLumTable& Row)> RowAccount;
        // The account of the connection the fields show.
        std::function<QString()> ShownAccount;
        // Fills the fields from a row (the name is already taken); the password field is
        // emptied here, the store's answer comes later through ShowPassword.
        std::function<void(const TLumTable& Row)> Show;
        // The store's answer for a loaded profile; Legacy is the password a row not yet moved
        // to the store still holds.
        std::function<void(const SecretAnswer& Answer, const QString& Legacy)> ShowPassword;
        // Adds the fields' columns, all but the name and the password, to a row to save.
        std::function<void(TLumInsertUpdateRow& Row)> Bind;
        // Fills the list again, with what the window does around it.
        std::function<void()> Refresh;
    };

    // Window receives the store's answers (they die with it); Name is the window's name of the
    // profile shown, empty for one not saved yet.
    TProfileList(QWidget* Window, QListWidget* List, QString& Name, TBinding Binding);

    // The names of the table's profiles in the list, passwords left in the table moved first
    // (once); a database error is reported and leaves the list empty.
    void Fill();
    // Loads the selected profile into the fields; `then` runs once its password has come from
    // the store, and never when the profile is gone or another was picked meanwhile.
    void LoadSelected(std::function<void()> then);
    // A store's answer on its way is for fields the user or the window has since changed.
    void DropPendingPassword() { ++FPick; }
    // Asks a name for a new profile, Proposed offered when no profile is shown; true with the
    // window's name set when the user gave one no profile has yet.
    bool AskNewName(const QString& Proposed);
    // Writes the fields as the profile of the window's name, fills the list again and
    // selects it there; false (reported) when the database refused.
    bool Save();
    // Keeps the fields' password under Account after a save, reporting a store that refused.
    void StorePassword(const QString& Account, const QString& Password);
    // Deletes the selected profile once the user says yes. The account's password stays in
    // the store: other profiles, projects and documents of that server may use it.
    void DeleteSelected();

private:
    void MovePasswords();

    QWidget* FWindow;
    QListWidget* FList;
    QString& FName;
    TBinding FBinding;
    // Grows with every profile picked and every password typed: a store's answer for an
    // earlier pick is dropped.
    quint64 FPick = 0;
    bool FPasswordsMoved = false;
};
