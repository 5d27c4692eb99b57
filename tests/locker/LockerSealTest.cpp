/*
 * Seals a key against a software enclave, opens it again, and takes the finished file apart to see
 * what a changed one does. parse turns the bytes into a property list, a test reads or swaps one
 * entry, and binary writes it back for open. failureOf turns the error that open throws into a
 * value to compare. The enclave stands for the device: the same object must seal and open, and it
 * also carries the prompt.
 */
#include "SoftwareEnclave.h"
#include "SampleKey.h"
#include "locker/LockerSeal.h"
#include "locker/Unlock.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using Dict = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

// The root stays null when the bytes are no property list, so a caller has to check the result
// before using it. The Dict frees the whole tree.
Dict parse(const QByteArray& bytes)
{
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    return Dict(root, plist_free);
}

// Copies the bytes before libplist's buffer is freed; the tree itself still belongs to the caller.
QByteArray binary(plist_t root)
{
    char* data = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &data, &length);
    QByteArray bytes(data, qsizetype(length));
    plist_to_bin_free(data);
    return bytes;
}

// The item is borrowed from the dictionary and must not be freed; the data is a copy made by
// libplist, which the caller releases with free.
QByteArray dataOf(plist_t root, const char* name)
{
    char* data = nullptr;
    uint64_t length = 0;
    plist_get_data_val(plist_dict_get_item(root, name), &data, &length);
    QByteArray bytes(data, qsizetype(length));
    std::free(data);
    return bytes;
}

// An empty result means the seal opened. A cancellation is no OpenError and passes through.
std::optional<LockerSeal::OpenFailure> failureOf(const QByteArray& bytes, LockerEnclave& enclave)
{
    try {
        LockerSeal::open(bytes, enclave, QStringLiteral("open the Locker"));
    } catch (const LockerSeal::OpenError& error) {
        return error.failure;
    }
    return std::nullopt;
}

TEST(LockerSeal, OpensToTheSameKeyForAnyText)
{
    SoftwareEnclave device;
    for (const QString& text : {sampleKey, QString(), QStringLiteral("Schlüssel ключ 鍵 🔑")}) {
        const QByteArray sealed = LockerSeal::seal(text, device, false);
        EXPECT_EQ(LockerSeal::open(sealed, device, QStringLiteral("open the Locker")), text);
    }
    EXPECT_EQ(LockerSeal::info.size(), 22);
}

TEST(LockerSeal, TheFileIsABinaryPropertyListOfFourKeysAndEachSealDiffers)
{
    SoftwareEnclave device;
    const QByteArray first = LockerSeal::seal(sampleKey, device, false);
    const QByteArray second = LockerSeal::seal(sampleKey, device, false);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("bplist00"));
    const Dict root = parse(first);
    ASSERT_TRUE(root);
    EXPECT_EQ(plist_dict_get_size(root.get()), 4u);
    uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(root.get(), "version"), &version);
    EXPECT_EQ(version, 1u);
    const QByteArray ephemeral = dataOf(root.get(), "ephemeralKey");
    EXPECT_EQ(ephemeral.size(), 65);
    // An uncompressed point on a 256-bit curve: the byte 4, then two coordinates of 32 bytes, 1 +
    // 32 + 32 = 65.
    EXPECT_EQ(ephemeral.at(0), '\x04');
    // The nonce takes 12 bytes, the sealed text its own 35 and the tag 16, so the box has 63.
    EXPECT_EQ(dataOf(root.get(), "box").size(), 12 + 35 + 16);
    EXPECT_NE(dataOf(parse(second).get(), "ephemeralKey"), ephemeral);

    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    const QByteArray asXml(xml, qsizetype(length));
    plist_to_xml_free(xml);
    EXPECT_EQ(LockerSeal::open(asXml, device, QString()), sampleKey) << "the same keys in XML form open too";
}

TEST(LockerSeal, DamagedFilesOpenAsDamaged)
{
    SoftwareEnclave device;
    const QByteArray good = LockerSeal::seal(sampleKey, device, false);
    // Starts from the good seal again at each call, so a case has one change and no other.
    const auto edited = [&](const std::function<void(plist_t)>& edit) {
        const Dict root = parse(good);
        edit(root.get());
        return binary(root.get());
    };
    // Changes one bit of one byte. A negative index counts from the end: with a box of 63 bytes,
    // -1 becomes 62, the last byte of the tag.
    const auto flipped = [&](const char* name, qsizetype index) {
        return edited([&](plist_t root) {
            QByteArray bytes = dataOf(root, name);
            bytes[index < 0 ? bytes.size() + index : index] ^= 0x01;
            plist_dict_set_item(root, name, plist_new_data(bytes.constData(), uint64_t(bytes.size())));
        });
    };
    // The box offsets follow its layout: 0 lies in the nonce, 14 in the text that starts at 12, -1
    // in the tag. Offset 40 of the public key lies in its second coordinate, 33 to 64, so the
    // point leaves the curve.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a property list", QByteArray("not a seal at all")},
        {"an array", binary(Dict(plist_new_array(), plist_free).get())},
        {"version 2", edited([](plist_t root) { plist_dict_set_item(root, "version", plist_new_uint(2)); })},
        {"version as text", edited([](plist_t root) { plist_dict_set_item(root, "version", plist_new_string("1")); })},
        {"box missing", edited([](plist_t root) { plist_dict_remove_item(root, "box"); })},
        {"box as text", edited([](plist_t root) { plist_dict_set_item(root, "box", plist_new_string("box")); })},
        {"enclave key missing", edited([](plist_t root) { plist_dict_remove_item(root, "enclaveKey"); })},
        {"public key off the curve", flipped("ephemeralKey", 40)},
        {"public key cut short",
         edited([](plist_t root) { plist_dict_set_item(root, "ephemeralKey", plist_new_data("\x04\x01", 2)); })},
        {"ciphertext byte changed", flipped("box", 14)},
        {"tag byte changed", flipped("box", -1)},
        {"nonce changed", flipped("box", 0)},
        {"box too short", edited([](plist_t root) { plist_dict_set_item(root, "box", plist_new_data("short", 5)); })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.bytes, device), LockerSeal::OpenFailure::damaged) << c.name;
}

TEST(LockerSeal, ASealFromAnotherDeviceOpensAsNotThisMac)
{
    SoftwareEnclave mine;
    SoftwareEnclave other;
    EXPECT_EQ(failureOf(LockerSeal::seal(sampleKey, other, false), mine), LockerSeal::OpenFailure::notThisMac);
}

TEST(LockerSeal, PresenceAsksWithTheReasonAndACancellationComesBackUnchanged)
{
    SoftwareEnclave device;
    const QByteArray quiet = LockerSeal::seal(sampleKey, device, false);
    LockerSeal::open(quiet, device, QStringLiteral("open the Locker"));
    EXPECT_EQ(device.prompts, 0);

    const QByteArray asking = LockerSeal::seal(sampleKey, device, true);
    QString shown;
    device.prompt = [&](const QString& reason) { shown = reason; };
    EXPECT_EQ(LockerSeal::open(asking, device, QStringLiteral("open the Locker")), sampleKey);
    EXPECT_EQ(shown, QStringLiteral("open the Locker"));

    device.prompt = [](const QString&) { throw Unlock::Cancelled(); };
    EXPECT_THROW(LockerSeal::open(asking, device, QStringLiteral("open the Locker")), Unlock::Cancelled);
    const QByteArray version2 = [&] {
        const Dict root = parse(asking);
        plist_dict_set_item(root.get(), "version", plist_new_uint(2));
        return binary(root.get());
    }();
    // The prompt still throws Cancelled here, so asking before the version check would end the
    // test with that instead of damaged.
    const int before = device.prompts;
    EXPECT_EQ(failureOf(version2, device), LockerSeal::OpenFailure::damaged);
    EXPECT_EQ(device.prompts, before) << "a damaged file is refused before any prompt";
}

} // namespace
