/*
 * Turns the locker's key into the bytes of a seal and back. seal makes a device key and a one-time
 * key, and encode packs what opening needs into one property list; open runs decode, restores the
 * device key and reaches the same secret from the other side. Both directions meet in
 * symmetricKey, so they must feed it the same values in the same order.
 */
#include "locker/LockerSeal.h"

#include "locker/LockerEnclave.h"
#include "locker/P256Key.h"
#include "locker/SealCipher.h"
#include "platform/files/PlistPtr.h"

#include <cstdlib>
#include <memory>
#include <optional>

namespace LockerSeal {
namespace {

// encode writes this number and decode accepts no other, so raising it makes every existing seal
// read as damaged.
constexpr uint64_t version = 1;


// enclaveKey holds the blob that restore takes, not a public key; ephemeralKey is a public key.
struct Contents {
    QByteArray enclaveKey;
    QByteArray ephemeralKey;
    QByteArray box;
};

// Both public keys go into the derivation, one-time key first. Swapping them on one side alone
// gives another key, and the box no longer opens.
QByteArray symmetricKey(const QByteArray& secret, const QByteArray& ephemeralPublic, const QByteArray& enclavePublic)
{
    return SealCipher::hkdfSha256(secret, ephemeralPublic + enclavePublic, info, 32);
}

// None for a missing entry or one of another type; an empty data entry still counts as present.
// libplist hands out an allocated copy, which is freed here.
std::optional<QByteArray> dataItem(plist_t dictionary, const char* name)
{
    plist_t node = plist_dict_get_item(dictionary, name);
    if (!node || plist_get_node_type(node) != PLIST_DATA)
        return std::nullopt;
    char* data = nullptr;
    uint64_t length = 0;
    plist_get_data_val(node, &data, &length);
    QByteArray bytes(data, qsizetype(length));
    std::free(data);
    return bytes;
}

[[noreturn]] void damaged()
{
    throw OpenError(OpenFailure::damaged);
}

Contents decode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        damaged();
    plist_t parsed = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &parsed);
    // Owns the tree before the first check, because damaged() leaves by exception.
    const PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        damaged();
    plist_t versionNode = plist_dict_get_item(root.get(), "version");
    if (!versionNode || plist_get_node_type(versionNode) != PLIST_UINT)
        damaged();
    uint64_t value = 0;
    plist_get_uint_val(versionNode, &value);
    if (value != version)
        damaged();
    const auto enclaveKey = dataItem(root.get(), "enclaveKey");
    const auto ephemeralKey = dataItem(root.get(), "ephemeralKey");
    const auto box = dataItem(root.get(), "box");
    if (!enclaveKey || !ephemeralKey || !box)
        damaged();
    return {*enclaveKey, *ephemeralKey, *box};
}

// The dictionary takes ownership of each node set into it, so only the root needs freeing.
QByteArray encode(const Contents& contents)
{
    const PlistPtr root(plist_new_dict());
    plist_dict_set_item(root.get(), "version", plist_new_uint(version));
    plist_dict_set_item(root.get(), "enclaveKey", plist_new_data(contents.enclaveKey.constData(), uint64_t(contents.enclaveKey.size())));
    plist_dict_set_item(root.get(), "ephemeralKey",
                        plist_new_data(contents.ephemeralKey.constData(), uint64_t(contents.ephemeralKey.size())));
    plist_dict_set_item(root.get(), "box", plist_new_data(contents.box.constData(), uint64_t(contents.box.size())));
    char* data = nullptr;
    uint32_t length = 0;
    plist_to_bin(root.get(), &data, &length);
    QByteArray bytes(data, qsizetype(length));
    plist_to_bin_free(data);
    return bytes;
}

} // namespace

QByteArray seal(const QString& key, LockerEnclave& enclave, bool userPresence)
{
    LockerEnclave::Created device = enclave.create(userPresence);
    const P256Key ephemeral = P256Key::generate();
    const QByteArray ephemeralPublic = ephemeral.publicKey();
    const QByteArray enclavePublic = device.key->publicKey();
    const auto enclavePoint = P256Key::fromPublic(enclavePublic);
    if (!enclavePoint)
        damaged();
    QByteArray secret = ephemeral.agree(*enclavePoint);
    QByteArray symmetric = symmetricKey(secret, ephemeralPublic, enclavePublic);
    QByteArray plaintext = key.toUtf8();
    const QByteArray box = SealCipher::seal(symmetric, plaintext, info);
    secret.fill('\0');
    symmetric.fill('\0');
    plaintext.fill('\0');
    return encode({device.blob, ephemeralPublic, box});
}

QString open(const QByteArray& bytes, LockerEnclave& enclave, const QString& reason)
{
    const Contents contents = decode(bytes);
    // Checked before the device is involved, so a malformed point is reported as damaged and not
    // as a foreign seal.
    if (!P256Key::fromPublic(contents.ephemeralKey))
        damaged();
    const std::unique_ptr<LockerEnclave::Key> device = enclave.restore(contents.enclaveKey, reason);
    if (!device)
        throw OpenError(OpenFailure::notThisMac);
    QByteArray secret = device->agree(contents.ephemeralKey);
    // A box of exactly this size passes: it would hold an empty text.
    if (contents.box.size() < SealCipher::nonceSize + SealCipher::tagSize)
        damaged();
    // The device's public key is not stored as an entry of its own; it comes from the restored
    // key.
    QByteArray symmetric = symmetricKey(secret, contents.ephemeralKey, device->publicKey());
    secret.fill('\0');
    auto plaintext = SealCipher::open(symmetric, contents.box, info);
    symmetric.fill('\0');
    if (!plaintext)
        damaged();
    const QString key = QString::fromUtf8(*plaintext);
    plaintext->fill('\0');
    return key;
}

} // namespace LockerSeal
