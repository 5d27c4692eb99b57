/*
 * Takes the updater through whole checks: a local server gives a signed feed, the updater reads
 * it, and the fixture records the pages opened, the sentences told and the versions left waiting.
 * A scheduled check hands a newer release to the delegate without a word, while a check by the
 * user opens the page or says why not. The table of feeds is signed with a key made at start-up,
 * whose public half is given to each updater. Other tests cover an endless feed, a missing network
 * module and the kept setting.
 */
#include "LocalHttpServer.h"

#include "platform/settings/MemoryDefaultsStore.h"
#include "release/NetworkSession.h"
#include "release/Updater.h"
#include "release/Updates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <memory>

namespace {

// A signing key made for the test.
class TestKey {
public:
    // A new Ed25519 key at each run, so no private key has to be kept with the tests.
    TestKey()
        : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free)
    {
    }

    // An Ed25519 public key is 32 raw bytes. The size goes in as the room there is and comes back
    // as the length written.
    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        std::size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }

    // Ed25519 signs the whole message in one call and takes no separate digest, hence the null
    // digest and no update steps. Its signature is 64 bytes.
    QByteArray sign(const QByteArray& message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        std::size_t size = 64;
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
            reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size()));
        return signature;
    }

private:
    // OpenSSL made the key, so its own free function has to release it.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

// The payload travels as base64 of its exact bytes, because the signature covers those bytes;
// writing the JSON out again could change spacing or order and break it.
QByteArray envelope(const QByteArray& payload, const QByteArray& signature)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("payload"), QString::fromLatin1(payload.toBase64())},
                             {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}})
        .toJson();
}

// An envelope whose unsigned part also names a release of its own.
QByteArray envelopeNaming(const QByteArray& payload, const QByteArray& signature, const QString& version)
{
    // These fields are added beside the signed payload, so the signature says nothing about them
    // and the updater must not act on them.
    QJsonObject outer = QJsonDocument::fromJson(envelope(payload, signature)).object();
    outer.insert(QStringLiteral("version"), version);
    outer.insert(QStringLiteral("page"), QStringLiteral("https://elsewhere.invalid/download"));
    return QJsonDocument(outer).toJson();
}

// The version is put in as it stands, without JSON escaping. A case can so pass a backslash and an
// n, which the JSON reader turns into a line feed.
QByteArray release(const char* version)
{
    return QByteArray(R"({"version": ")") + version + R"(", "page": "https://example.invalid/download"})";
}

// The keys and sentences must stay above the table of cases, which signs and copies them while it
// is set up; globals in one source file are initialised from top to bottom.
const TestKey ours;
const TestKey theirs;
const QString upToDate = QStringLiteral("Tavelin 1.4.0 is the newest version.");
const QString unreadable = QStringLiteral("The update information couldn’t be read.");

struct FeedCase {
    const char* what;
    int status;
    QByteArray body;
    // What a scheduled check leaves waiting, and what a check the user asked for says (empty:
    // it opens the download page instead).
    std::optional<QString> waiting;
    QString told;
};

// The running version is 1.4.0. As text 1.10.0 would sort before it, so the first case passes only
// if the parts are compared as numbers, 10 against 4. The server error carries a correctly signed
// newer release, to show that the status alone turns it down.
const std::vector<FeedCase> feedCases{
    {"newer, signed", 200, envelope(release("1.10.0"), ours.sign(release("1.10.0"))), QStringLiteral("1.10.0"), {}},
    {"newer, signed by another key", 200, envelope(release("2.0"), theirs.sign(release("2.0"))), std::nullopt,
        QStringLiteral("The update information isn’t signed by Tavelin’s key.")},
    {"newer, signature of other bytes", 200, envelope(release("2.0"), ours.sign(release("2.1"))), std::nullopt,
        QStringLiteral("The update information isn’t signed by Tavelin’s key.")},
    {"older", 200, envelope(release("1.3.9"), ours.sign(release("1.3.9"))), std::nullopt, upToDate},
    {"same version", 200, envelope(release("1.4.0"), ours.sign(release("1.4.0"))), std::nullopt, upToDate},
    {"malformed envelope", 200, "{\"payload\": ", std::nullopt, unreadable},
    {"malformed signed payload", 200, envelope("{\"version\": 3", ours.sign("{\"version\": 3")), std::nullopt, unreadable},
    {"page not https", 200,
        envelope(R"({"version": "9", "page": "http://example.invalid/"})", ours.sign(R"({"version": "9", "page": "http://example.invalid/"})")),
        std::nullopt, unreadable},
    {"version with a final line feed", 200, envelope(release("9.0\\n"), ours.sign(release("9.0\\n"))), std::nullopt,
        unreadable},
    {"newer, another page outside the signature", 200,
        envelopeNaming(release("1.10.0"), ours.sign(release("1.10.0")), QStringLiteral("9.0")), QStringLiteral("1.10.0"), {}},
    {"older, a newer version outside the signature", 200,
        envelopeNaming(release("1.3.9"), ours.sign(release("1.3.9")), QStringLiteral("9.0")), std::nullopt, upToDate},
    {"redirect", 302, "", std::nullopt, QStringLiteral("Tavelin couldn’t reach its update information.")},
    {"server error", 500, envelope(release("2.0"), ours.sign(release("2.0"))), std::nullopt,
        QStringLiteral("Tavelin couldn’t reach its update information.")},
};

class UpdaterTest : public ::testing::Test {
protected:
    // Each updater gets the fixture's shared defaults and delegate, and its callbacks write into
    // the fixture's lists. It must therefore not outlive the test, which holds for the local
    // pointers used here.
    std::unique_ptr<Updater> make(const QUrl& feed, std::shared_ptr<HttpTransport::Session> network = {})
    {
        return std::make_unique<Updater>(
            Updater::Setup{
                .feed = feed,
                .publicKey = ours.publicKey(),
                .runningVersion = QStringLiteral("1.4.0"),
                .defaults = defaults,
                .open = [this](const QUrl& page) { opened.append(page); },
                .tell = [this](const QString& sentence) { told.append(sentence); },
                .network = std::move(network),
            },
            delegate);
    }

    // The spy is connected before the check starts. Its wait() counts only signals that come after
    // waiting begins, so this fits checks that finish later from the event loop; one that finished
    // inside the call would be reported as a timeout.
    static bool finish(Updater& updater, const std::function<void()>& check)
    {
        QSignalSpy finished(&updater, &Updater::checkFinished);
        check();
        return finished.wait(10000);
    }

    // Held by the fixture, so a second updater in the same test reads what the first one stored.
    std::shared_ptr<MemoryDefaultsStore> defaults = std::make_shared<MemoryDefaultsStore>();
    Updates delegate;
    QList<QUrl> opened;
    QStringList told;
    QStringList announced;
};

TEST_F(UpdaterTest, OffersOnlyANewerReleaseSignedByItsKey)
{
    delegate.onWaiting = [this](const QString& version) { announced.append(version); };
    for (const FeedCase& c : feedCases) {
        SCOPED_TRACE(c.what);
        // A new server for each case keeps the request counts below starting from zero.
        LocalHttpServer server;
        // Only the redirect gets a Location header. Following it would show up as a second
        // request.
        server.answer(c.status, c.body, "application/json", c.status == 302 ? "Location: /elsewhere.json\r\n" : "");
        opened.clear();
        told.clear();
        announced.clear();
        delegate.setWaiting(std::nullopt);
        const auto updater = make(server.url(QStringLiteral("/feed.json")));

        // The scheduled check has to run first, as the user's check below depends on whether it
        // left a release waiting.
        ASSERT_TRUE(finish(*updater, [&] { updater->checkInBackground(); }));
        EXPECT_EQ(delegate.waiting(), c.waiting);
        EXPECT_EQ(announced, c.waiting ? QStringList{*c.waiting} : QStringList{});
        EXPECT_TRUE(told.isEmpty()) << "a scheduled check says nothing itself";
        EXPECT_EQ(server.requests().size(), 1) << "a redirect is never followed";

        // The user's check: the menu's "Update Available" row or "Check Now".
        if (c.waiting) {
            // Called without finish(): the release is already known, so the page must open at
            // once, with no turn of the event loop and no new request.
            updater->checkForUpdates();
            EXPECT_EQ(server.requests().size(), 1) << "the release already found is installed";
        } else {
            // Nothing was waiting, so this check reads the feed again and has a sentence to tell
            // at the end.
            ASSERT_TRUE(finish(*updater, [&] { updater->checkForUpdates(); }));
        }
        // An empty sentence stands for the opened page. It must be the one from the signed
        // payload, also when the envelope names another page outside it.
        EXPECT_EQ(opened, c.told.isEmpty() ? QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/download"))} : QList<QUrl>{});
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList{} : QStringList{c.told});
        EXPECT_EQ(delegate.waiting(), std::nullopt) << "attended to";
    }
}

TEST_F(UpdaterTest, AnEndlessFeedIsCutOffSoonAfterItsCap)
{
    LocalHttpServer server;
    // This answer gives no Content-Length, so the client can't know the size in advance and has to
    // stop while reading.
    server.answerEndlessly(200);
    const auto updater = make(server.url(QStringLiteral("/feed.json")));
    ASSERT_TRUE(finish(*updater, [&] { updater->checkForUpdates(); }));
    EXPECT_EQ(told, QStringList{QStringLiteral("Tavelin couldn’t reach its update information.")});
    EXPECT_TRUE(opened.isEmpty());
    // Waiting for the close shows that the updater really drops the connection, and it makes the
    // byte count below final.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.allClosed(); }, 10000));
    // What the socket buffers held, not what an unread stream piles up.
    EXPECT_LT(server.streamed(), 16 * 1024 * 1024);
}

TEST_F(UpdaterTest, WithoutTheNetworkModuleACheckCannotReachTheFeed)
{
    LocalHttpServer server;
    // Started before the session is made, so that the module's message is caught and not printed
    // among the test output.
    testing::internal::CaptureStderr();
    const auto updater = make(server.url(QStringLiteral("/feed.json")),
                              std::make_shared<NetworkSession>(NetworkModule(QStringLiteral("tavelin-no-such-module"))));
    ASSERT_TRUE(finish(*updater, [&] { updater->checkForUpdates(); }));
    EXPECT_TRUE(QString::fromStdString(testing::internal::GetCapturedStderr()).contains(QStringLiteral("The network module could not be loaded")));
    EXPECT_EQ(told, QStringList{QStringLiteral("Tavelin couldn’t reach its update information.")});
    EXPECT_TRUE(opened.isEmpty());
    // With the module missing, the check must not reach the feed by some other way.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdaterTest, TheAutomaticCheckSettingIsOnUntilTurnedOffAndIsKept)
{
    LocalHttpServer server;
    const auto updater = make(server.url(QStringLiteral("/feed.json")));
    // Nothing is stored yet, so this is the default.
    EXPECT_TRUE(updater->automaticallyChecksForUpdates());
    updater->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    // A new updater over the same store sees the choice, so it is kept outside the object.
    EXPECT_FALSE(make(server.url(QStringLiteral("/feed.json")))->automaticallyChecksForUpdates());
    // The key is spelled out because stored settings depend on it: under another name a user's
    // choice would no longer be found.
    EXPECT_EQ(defaults->value(QStringLiteral("automaticallyChecksForUpdates")), QVariant(false));
}

} // namespace
