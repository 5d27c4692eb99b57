/*
 * Holds an error number or a text, sorts the numbers into cases callers can act on, and words the
 * result for the user. Code 0 marks a failure known only by its text, which matches none of the
 * cases.
 */
#include "platform/files/FileError.h"

#include <cerrno>
#include <system_error>

FileError::FileError(int code, QString text)
    : code_(code)
    , text_(std::move(text))
{
}

FileError FileError::fromErrno(int code)
{
    return FileError(code, {});
}

FileError FileError::last()
{
    // Must run before any other call can change errno.
    return FileError(errno, {});
}

FileError FileError::taken()
{
    return FileError(EEXIST, {});
}

FileError FileError::withText(QString text)
{
    return FileError(0, std::move(text));
}

bool FileError::isPermission() const
{
    return code_ == EACCES || code_ == EPERM;
}

bool FileError::isNoSpace() const
{
    return code_ == ENOSPC || code_ == EDQUOT;
}

bool FileError::isTaken() const
{
    return code_ == EEXIST;
}

bool FileError::isNotEmpty() const
{
    // rmdir may report either code for a folder that isn't empty, so EEXIST also answers
    // isTaken(); the operation decides which to ask.
    return code_ == ENOTEMPTY || code_ == EEXIST;
}

QString FileError::reason() const
{
    if (isPermission())
        return QStringLiteral("Tavelin isn't allowed into that folder yet. Check the folder's permissions.");
    if (isNoSpace())
        return QStringLiteral("There isn't enough space.");
    QString text = code_ != 0 ? QString::fromStdString(std::generic_category().message(code_)) : text_;
    // The fallback also keeps text[0] below within range.
    if (text.isEmpty())
        text = QStringLiteral("Something went wrong");
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}
