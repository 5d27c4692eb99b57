/*
 * Turns a moment into decimal text and back, and keeps that text in an extended attribute on the
 * item itself. Stamping formats into a fixed stack buffer, and reading passes what it fetched
 * through decode(), so a foreign value comes back as no date. The only state kept between calls is
 * the flag for a kernel without setxattrat, after which stampIn() goes through stamp() by path.
 */
#include "platform/files/AddedDate.h"

#include "platform/files/FilePath.h"

#include <QFile>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace AddedDate {
namespace {

// Longer than anything encode() writes; a longer value is not ours and fails with ERANGE.
constexpr std::size_t maxValue = 32;
// Twelve digits of seconds reach far past any real date and cannot overflow.
constexpr qsizetype maxSecondsDigits = 12;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

Reading fromValue(ssize_t length, const std::array<char, maxValue>& buffer)
{
    // errno still belongs to the caller's failed read, so no other call may come before this.
    // Other errors, such as ERANGE for a value over 32 bytes, set neither flag, and the item then
    // doesn't count as missing.
    if (length < 0)
        return {std::nullopt, unsupported(errno), errno == ENODATA};
    return {decode(QByteArrayView(buffer.data(), length)), false, false};
}

// Writes encode()'s value into the buffer, without allocating (filing stamps thousands of items);
// its length.
qsizetype encodeInto(const timespec& when, std::array<char, maxValue>& buffer)
{
    char* const end = buffer.data() + buffer.size();
    // The longest 64-bit number takes 20 characters; with the point and nine digits that makes 30,
    // which fits the 32.
    char* point = std::to_chars(buffer.data(), end, qint64(when.tv_sec)).ptr;
    *point = '.';
    char* const fraction = point + 1;
    char* const written = std::to_chars(fraction, end, qint64(when.tv_nsec)).ptr;
    // Zeros in front of the nanoseconds, to nine digits.
    const qsizetype digits = written - fraction;
    // 1234567 ns is first written as "1234567"; it moves two places right and two zeros fill the
    // gap, giving "001234567". The ranges overlap, hence memmove. tv_nsec must lie within 0 to
    // 999999999, or the shift would be negative.
    std::memmove(fraction + 9 - digits, fraction, std::size_t(digits));
    std::memset(fraction, '0', std::size_t(9 - digits));
    return fraction + 9 - buffer.data();
}

// setxattrat(2), Linux 6.13: the same number on every architecture. Older C libraries name neither
// the call nor its argument block.
constexpr long setxattratCall = 463;
// The kernel reads this block by its size, so the order and widths of the fields are fixed; the
// buffer's address travels as a 64-bit integer.
struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};
// Set once a kernel without setxattrat has said so: every later stamp goes by path at once.
std::atomic<bool> setxattratMissing{false};

timespec nowForStamp()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace

QByteArray encode(const timespec& when)
{
    std::array<char, maxValue> buffer{};
    return QByteArray(buffer.data(), encodeInto(when, buffer));
}

std::optional<QDateTime> decode(QByteArrayView value)
{
    const qsizetype point = value.indexOf('.');
    const QByteArrayView seconds = point < 0 ? value : value.first(point);
    const QByteArrayView fraction = point < 0 ? QByteArrayView() : value.sliced(point + 1);
    // Both "12." and ".5" are refused, while a plain "12" passes.
    if (seconds.isEmpty() || seconds.size() > maxSecondsDigits || (point >= 0 && (fraction.isEmpty() || fraction.size() > 9)))
        return std::nullopt;
    qint64 whole = 0;
    for (char c : seconds) {
        if (!isDigit(c))
            return std::nullopt;
        whole = whole * 10 + (c - '0');
    }
    qint64 millis = 0;
    // Every digit is checked but only the first three count, so ".123456789" gives 123 and the
    // rest is cut off, not rounded.
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        if (!isDigit(fraction[i]))
            return std::nullopt;
        if (i < 3)
            millis = millis * 10 + (fraction[i] - '0');
    }
    // A short fraction is scaled up: ".5" gives 5, then 500.
    for (qsizetype i = fraction.size(); i < 3; ++i)
        millis *= 10;
    return QDateTime::fromMSecsSinceEpoch(whole * 1000 + millis, Qt::UTC);
}

Reading read(const QByteArray& path)
{
    std::array<char, maxValue> buffer{};
    return fromValue(::lgetxattr(path.constData(), attribute, buffer.data(), buffer.size()), buffer);
}

Reading read(const QString& path)
{
    return read(QFile::encodeName(path));
}

std::optional<QDateTime> adopt(const QByteArray& path, const timespec& changed)
{
    const QByteArray value = encode(changed);
    // XATTR_CREATE: a date written meanwhile by a filing wins.
    if (::lsetxattr(path.constData(), attribute, value.constData(), std::size_t(value.size()), XATTR_CREATE) != 0)
        return std::nullopt;
    // Decoded rather than taken from the argument, so the caller gets the same millisecond value a
    // later read() returns.
    return decode(value);
}

void adoptChangeTime(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    // Only a truly absent attribute leads on to a write; an unreadable or undecodable one is left
    // as it is.
    if (!read(native).missing || ::lstat(native.constData(), &status) != 0)
        return;
    adopt(native, status.st_ctim);
}

std::optional<FileError> stamp(const QString& path)
{
    return stamp(path, nowForStamp());
}

std::optional<FileError> stamp(const QString& path, const timespec& when)
{
    std::array<char, maxValue> value{};
    const qsizetype length = encodeInto(when, value);
    // Flags of 0 create or replace, so a new filing overwrites an earlier date, unlike adopt().
    if (::lsetxattr(QFile::encodeName(path).constData(), attribute, value.data(), std::size_t(length), 0) != 0)
        return FileError::last();
    return std::nullopt;
}

std::optional<FileError> stampIn(int folderFd, const QString& folderPath, const QByteArray& name)
{
    const auto byPath = [&] { return stamp(FilePath::join(folderPath, QFile::decodeName(name))); };
    // Relaxed order is enough, as the flag guards no other data; a thread that misses it just
    // makes one more refused call.
    if (folderFd < 0 || setxattratMissing.load(std::memory_order_relaxed))
        return byPath();
    std::array<char, maxValue> value{};
    // The block holds only the buffer's address, so the buffer must outlive the system call.
    const XattrArgs args{reinterpret_cast<std::uintptr_t>(value.data()), std::uint32_t(encodeInto(nowForStamp(), value)), 0};
    if (::syscall(setxattratCall, folderFd, name.constData(), AT_SYMLINK_NOFOLLOW, attribute, &args, sizeof args) == 0)
        return std::nullopt;
    // Only ENOSYS leads to the path; any other error concerns the item itself and is returned.
    if (errno != ENOSYS)
        return FileError::last();
    setxattratMissing.store(true, std::memory_order_relaxed);
    return byPath();
}

bool carry(int fromFd, int toFd)
{
    std::array<char, maxValue> buffer{};
    // The bytes are copied undecoded, which keeps the nanoseconds. An empty value, or one too long
    // for the buffer, is not carried.
    const ssize_t length = ::fgetxattr(fromFd, attribute, buffer.data(), buffer.size());
    return length > 0 && ::fsetxattr(toFd, attribute, buffer.data(), std::size_t(length), 0) == 0;
}

bool carry(const QByteArray& from, const QByteArray& to)
{
    std::array<char, maxValue> buffer{};
    const ssize_t length = ::lgetxattr(from.constData(), attribute, buffer.data(), buffer.size());
    return length > 0 && ::lsetxattr(to.constData(), attribute, buffer.data(), std::size_t(length), 0) == 0;
}

} // namespace AddedDate
