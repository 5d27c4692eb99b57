#pragma once

#include <QString>

// A failed file operation: the system error number it failed with, or, for failures that come only
// as text (the Trash), that text. reason() is the sentence the user reads after "Couldn't ...".
class FileError {
public:
    static FileError fromErrno(int code);
    // The error the last failed system call left in errno.
    static FileError last();
    static FileError withText(QString text);
    // What an operation that never replaces reports when the name is taken.
    static FileError taken();

    // The system error number; 0 when the failure came only as text.
    int code() const { return code_; }

    // No permission to read or write.
    bool isPermission() const;
    // No space or quota left.
    bool isNoSpace() const;
    // The destination's name is taken by another item.
    bool isTaken() const;
    // A folder still holds something.
    bool isNotEmpty() const;

    // "Tavelin isn't allowed into that folder yet. Check the folder's permissions.",
    // "There isn't enough space.", or the system's own description as a sentence.
    QString reason() const;

    friend bool operator==(const FileError&, const FileError&) = default;

private:
    FileError(int code, QString text);

    int code_ = 0;
    QString text_;
};
