#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// The names taken in one folder, for a batch of items filed into it: the first name found taken
// reads the whole folder once, and every name the batch places is added as it goes, so a batch of
// same-named items, or one filed beside thousands of numbered ones, never asks the file system name
// by name. What the list cannot know (another writer taking a name meanwhile) is caught by the
// operation itself, which never replaces: the caller then calls take() and asks again.
class FreeNames {
public:
    // Racing writers take names one after another; this many in a row all taken is something else.
    static constexpr int maxAttempts = 10000;

    explicit FreeNames(QString folder);

    const QString& folder() const { return folder_; }

    // The path of the first name free as far as this list knows: the name, else its stem followed
    // by " 2", " 3", ... before the extension, each within the bytes of a name (FileName::numbered).
    // A dangling link takes its name too. The name stays free until take() is called.
    QString next(const QString& name);

    // Marks a name of this folder (a path in it, or the name alone) as taken.
    void take(const QString& nameOrPath);

private:
    bool isTaken(const QString& name);
    void list();
    // Where the numbers for a name start: past every number that the listed names "<stem> <n>.<ext>"
    // hold from 2 on, found in one pass over the list rather than by a look-up per number.
    qint64 firstUnlisted(const QString& name) const;

    QString folder_;
    QSet<QString> taken_;
    bool listed_ = false;
    // For each name asked for, the lowest number not yet known to be taken: the list only grows
    // during a batch, so the next search starts there.
    QHash<QString, qint64> nextNumber_;
};
