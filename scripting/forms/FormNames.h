#pragma once
// The names of a plug-in window's components, compared without case: a new or renamed
// component must not take a name another one carries. Kept as a table beside the window
// so a definition of thousands of components is checked without walking them all.

#include <QHash>
#include <QObject>
#include <QPointer>

class TFormNames : public QObject {
public:
    explicit TFormNames(QWidget* window);
    // The table of Window; null when it keeps none.
    static TFormNames* Of(const QWidget* window);

    // Whether Name is free for Object (null: a new one).
    bool Free(const QString& name, const QObject* object = nullptr) const;
    void Add(QObject* object, const QString& name);
    void Rename(QObject* object, const QString& before, const QString& after);
    // The component of that name, without case; null when none or freed.
    QObject* Find(const QString& name) const;

private:
    QHash<QString, QPointer<QObject>> FNames;  // case-folded name -> component
};
