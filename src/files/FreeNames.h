#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

// The names taken in one folder, for a batch of items filed into it. A name is looked at once (most
// are free); the first one found taken reads the folder once, noting for every listed name of the
// form "<stem> <n>.<ext>" the number it holds, so a batch of same-named items, or one filed beside
// thousands of numbered ones, never asks the file system number by number. Every name the batch
// places is added as it goes. What the list cannot know (another writer taking a name meanwhile) is
// caught by the operation itself, which never replaces: the caller then calls take() and asks again.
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

    // The same name without asking the file system, for a caller whose operation is the look: it
    // never replaces, so a name found taken fails it, and take() then passes over that name.
    QString untried(const QString& name);

    // Marks a name of this folder (a path in it, or the name alone) as taken.
    void take(const QString& nameOrPath);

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
    void list();
    void note(QByteArrayView listedName);

    QString folder_;
    QSet<QString> taken_;
    bool listed_ = false;
    // The numbers the listed names hold, by the name (as the file system stores it) they number:
    // "report 7.pdf" holds 7 for "report.pdf". A listing of thousands thus keeps little.
    QHash<QByteArray, std::vector<quint32>> listedNumbers_;
    // While the folder is read: the name last given a number, and its numbers (valid until the
    // next name is added).
    QByteArray key_;
    std::vector<quint32>* lastNumbers_ = nullptr;
    QHash<QString, Numbers> numbers_;
};
