/*
 * Makes, parses and compares recovery keys and lends one to the clipboard for a limited time.
 * Typed text is reduced to bare symbols before it is judged, and new and typed keys get their
 * dashes from the same helper, so two spellings of one key end as the same string. A clipboard
 * copy leaves two cleanup jobs behind for each mode, one on a timer and one at quit, and both
 * check ownership before they clear.
 */
#include "locker/RecoveryKey.h"

#include "platform/crypto/CryptoModule.h"
#include "platform/model/ModelClock.h"
#include "platform/model/UserError.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QPointer>

namespace RecoveryKey {
namespace {

constexpr int symbols = 30;
constexpr int groupSize = 5;

QString joined(const QString& symbolsText)
{
    QStringList parts;
    for (int i = 0; i < symbolsText.size(); i += groupSize)
        parts.append(symbolsText.mid(i, groupSize));
    return parts.join(u'-');
}

QString cleaned(const QString& typed)
{
    QString text = typed.toUpper();
    text.removeIf([](QChar c) { return c.isSpace() || c == u'-'; });
    return text;
}

void clearIfStillOurs(QClipboard* clipboard, QClipboard::Mode mode, const QPointer<QMimeData>& ours)
{
    // The pointer turns null once the clipboard has deleted our data, so a later object that
    // happens to reuse the address is not mistaken for it.
    if (clipboard && ours && clipboard->mimeData(mode) == ours.data())
        clipboard->clear(mode);
}

} // namespace

QString generate()
{
    const CryptoEngine* engine = CryptoModule::engine();
    if (!engine)
        throw UserError(QStringLiteral("Tavelin's crypto module could not be loaded: no recovery key was made."));
    unsigned char bytes[symbols];
    if (!engine->randomBytes(bytes))
        throw UserError(QStringLiteral("The system's random source failed: no recovery key was made."));
    QString text;
    // The low five bits pick the symbol. 256 is a multiple of 32, so every symbol is equally
    // likely; byte 71 gives 71 & 31 = 7, the letter H.
    for (unsigned char byte : bytes)
        text.append(alphabet.at(byte & 31));
    // The raw bytes spell the key as surely as its text does, so they are wiped before the array
    // goes out of scope.
    engine->cleanse(bytes);
    return joined(text);
}

std::optional<QString> normalized(const QString& typed)
{
    const QString text = cleaned(typed);
    // Counted after cleaning, so dashes and spaces don't matter, but a 29- or 31-symbol text is
    // refused, not padded or cut.
    if (text.size() != symbols)
        return std::nullopt;
    for (QChar c : text) {
        if (!alphabet.contains(c))
            return std::nullopt;
    }
    return joined(text);
}

QStringList groups(const QString& key)
{
    return key.split(u'-', Qt::SkipEmptyParts);
}

bool matchesLastGroup(const QString& typed, const QString& key)
{
    const QStringList parts = groups(key);
    // An empty key has no groups and matches nothing, not even empty input; the check also keeps
    // last() off an empty list.
    return !parts.isEmpty() && cleaned(typed) == parts.last();
}

void copy(const QString& key, QClipboard* clipboard, std::chrono::milliseconds clearAfter)
{
    if (!clipboard)
        return;
    QList<QClipboard::Mode> modes{QClipboard::Clipboard};
    if (clipboard->supportsSelection())
        modes.append(QClipboard::Selection);
    for (QClipboard::Mode mode : modes) {
        auto* data = new QMimeData;
        data->setText(key);
        // Clipboard managers that honour this hint neither show nor keep the text.
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        // Taken before the hand-over, because setMimeData() gives the clipboard ownership and it
        // may delete the object at any later copy.
        const QPointer<QMimeData> ours(data);
        clipboard->setMimeData(data, mode);
        const QPointer<QClipboard> board(clipboard);
        const double seconds = std::chrono::duration<double>(clearAfter).count();
        ModelClock::system()->after(seconds, clipboard, [board, mode, ours] { clearIfStillOurs(board, mode, ours); });
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, clipboard, [board, mode, ours] {
                clearIfStillOurs(board, mode, ours);
            });
    }
}

} // namespace RecoveryKey
