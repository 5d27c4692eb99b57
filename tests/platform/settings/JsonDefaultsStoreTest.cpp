/*
 * Checks a key and value store kept in one JSON file. A store reads its file when it is built and
 * writes it on a change, so the tests build a second store on the same path to see what reached
 * the disk. Content that can't be used loads as empty and stays untouched until the first change
 * replaces it. When writing fails, values live on in memory.
 */
#include "FifoGuard.h"
#include "platform/settings/JsonDefaultsStore.h"

#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class JsonDefaultsStoreTest : public ::testing::Test {
protected:
    // The default lies in a settings folder that doesn't exist yet, so the store has to create it.
    // writeRaw and readRaw default to app.json directly in the temporary folder, so a test that
    // uses them has to name that file for its store too.
    QString file(const QString& name = QStringLiteral("settings/app.json")) const { return temp.filePath(name); }

    void writeRaw(const QByteArray& bytes, const QString& name = QStringLiteral("app.json")) const
    {
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QByteArray readRaw(const QString& name = QStringLiteral("app.json")) const
    {
        QFile in(file(name));
        // A file that can't be opened reads as empty, just like an empty one.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir temp;
};

TEST_F(JsonDefaultsStoreTest, ValuesKeepTheirTypesAcrossAReload)
{
    // The 123 milliseconds would be lost if dates were stored in whole seconds.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const QVariantMap nested{{QStringLiteral("a"), QVariantList{1.5, qlonglong(2)}}};
    {
        // The scope ends this store first, so the values below can come from the file alone.
        JsonDefaultsStore store(file());
        store.setValue(QStringLiteral("flag"), true);
        store.setValue(QStringLiteral("count"), qlonglong(15));
        store.setValue(QStringLiteral("ratio"), 0.25);
        store.setValue(QStringLiteral("text"), QStringLiteral("héllo"));
        store.setValue(QStringLiteral("when"), date);
        store.setValue(QStringLiteral("map"), nested);
    }
    JsonDefaultsStore store(file());
    EXPECT_EQ(store.value(QStringLiteral("flag")).typeId(), QMetaType::Bool);
    // JSON has a single number type, so 15 could easily come back as a double; the type is checked
    // apart from the value.
    EXPECT_EQ(store.value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(store.value(QStringLiteral("count")).toLongLong(), 15);
    EXPECT_EQ(store.value(QStringLiteral("ratio")).typeId(), QMetaType::Double);
    EXPECT_EQ(store.value(QStringLiteral("text")), QStringLiteral("héllo"));
    EXPECT_EQ(store.value(QStringLiteral("when")).toDateTime(), date);
    EXPECT_EQ(store.value(QStringLiteral("map")).toMap(), nested);
    EXPECT_FALSE(store.value(QStringLiteral("absent")).isValid());
}

TEST_F(JsonDefaultsStoreTest, FilesAreWrittenPrivately)
{
    JsonDefaultsStore store(file());
    store.setValue(QStringLiteral("k"), 1);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(temp.filePath(QStringLiteral("settings"))).constData(), &info), 0);
    // The folder made on the way has to be private as well, not just the file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(JsonDefaultsStoreTest, UnreadableFilesLoadEmptyAndAreLeftAloneUntilAChange)
{
    // Valid JSON whose text alone fills the limit; the 8 bytes around it push the file over, so
    // size is the one reason to refuse it.
    const QByteArray huge = "{\"k\":\"" + QByteArray(JsonDefaultsStore::maxFileSize, 'x') + "\"}";
    // Beside plain nonsense there is valid JSON that isn't an object, an object cut short, and an
    // empty file.
    const QByteArray cases[] = {"not json at all", "[1, 2, 3]", "\"text\"", "{\"unterminated\": ", huge, ""};
    for (const QByteArray& bytes : cases) {
        writeRaw(bytes);
        JsonDefaultsStore store(file(QStringLiteral("app.json")));
        EXPECT_TRUE(store.dictionary().isEmpty()) << bytes.left(30).toStdString();
        EXPECT_EQ(readRaw(), bytes) << "loading never rewrites";
        store.setValue(QStringLiteral("k"), true);
        // A fresh store reads the value, so the change did replace the bad content on disk.
        EXPECT_EQ(JsonDefaultsStore(file(QStringLiteral("app.json"))).value(QStringLiteral("k")), true);
    }
}

TEST_F(JsonDefaultsStoreTest, AFifoForAFileLoadsEmptyWithoutWaitingAndIsReplacedByAChange)
{
    FifoGuard fifo(file(QStringLiteral("app.json")));
    ASSERT_TRUE(fifo.made());
    JsonDefaultsStore store(file(QStringLiteral("app.json")));
    EXPECT_TRUE(store.dictionary().isEmpty());
    // Opening a FIFO for reading normally waits for a writer, which would hang the program at
    // startup.
    EXPECT_EQ(fifo.rescues(), 0) << "loading blocked on the FIFO";
    store.setValue(QStringLiteral("k"), true);
    EXPECT_EQ(JsonDefaultsStore(file(QStringLiteral("app.json"))).value(QStringLiteral("k")), true);
}

TEST_F(JsonDefaultsStoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemory)
{
    // A plain file where the folder should be makes writing fail even for root, which permission
    // bits wouldn't.
    writeRaw("{}", QStringLiteral("blocker"));
    JsonDefaultsStore store(temp.filePath(QStringLiteral("blocker/app.json")));
    store.setValue(QStringLiteral("k"), QStringLiteral("v"));
    // Removing a key that was never set must not disturb the value kept in memory either.
    store.remove(QStringLiteral("other"));
    EXPECT_EQ(store.value(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_EQ(readRaw(QStringLiteral("blocker")), QByteArray("{}"));
}

} // namespace
