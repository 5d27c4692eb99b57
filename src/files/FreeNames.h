#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class FolderNumbers;

// The names taken in one folder, for a batch of items filed into it. A name is looked at once (most
// are free); the first one found taken reads the folder once, noting for every listed name of the
// form "<stem> <n>.<ext>" the number it holds, so a batch of same-named items, or one filed beside
// thousands of numbered ones, never asks the file system number by number. Every name the batch
// places is added as it goes. What the list cannot know (another writer taking a name meanwhile) is
// caught by the operation itself, which never replaces: the caller then calls take() and asks again.
// The folder's numbers outlive the batch where the folder's changes can be watched: the next batch
// into a folder of thousands then reads only what was made and removed there since.
class FreeNames {
public:
    // Racing writers take names one after another; this many in a row all taken is something else.
    static constexpr int maxAttempts = 10000;

    explicit FreeNames(QString folder);
    // Leaves the folder's numbers, while they can be kept true, to the next batch into it.
    ~FreeNames();
    FreeNames(const FreeNames&) = delete;
    FreeNames& operator=(const FreeNames&) = delete;

    const QString& folder() const { return folder_; }

    // The path of the first name free as far as this list knows: the name, else its stem followed
    // by " 2", " 3", ... before the extension, each within the bytes of a name (FileName::numbered).
    // A dangling link takes its name too. The name stays free until take() is called.
    QString next(const QString& name);

    // The same name without asking the file system, for a caller whose operation is the look: it
    // never replaces, so a name found taken fails it, and take() then passes over that name.
    QString untried(const QString& name);

    // Marks a name of this folder (a path in it, or the name alone) as taken.
    void take(const QString& nameOrPath);

    // Room for this many names taken, for a batch of that many items.
    void reserve(qsizetype count);

private:
    // For one name: which of its numbers the folder held when read, and the lowest number not yet
    // known to be taken (the list only grows during a batch, so each search starts there).
    struct Numbers {
        std::vector<bool> listed;
        qint64 next = 2;
    };

    QString firstFree(const QString& name, bool ask);
    bool isTaken(const QString& name, bool ask);
    Numbers& numbersOf(const QString& name);

    QString folder_;
    QSet<QString> taken_;
    // The numbers the folder's names hold, once read.
    std::unique_ptr<FolderNumbers> listing_;
    QHash<QString, Numbers> numbers_;
};
