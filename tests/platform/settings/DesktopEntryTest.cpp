/*
 * Checks the text of desktop entries and the autostart file built on it. Program paths are quoted
 * into an Exec value and must be read back exactly, while values that can't be read unambiguously
 * are refused. The autostart tests then write an entry to a temporary folder, parse it again, and
 * ask whether it runs a given program. Both halves share one table of awkward paths.
 */
#include "platform/settings/AutostartEntry.h"
#include "platform/settings/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Program paths that a shell or the desktop's field codes would read otherwise, with the Exec value
// the quoting rules give: a backslash before '"', '`', '$' and '\', '%' doubled, every argument in
// double quotes, and then each backslash doubled once more as a string value.
struct Quoting {
    QString program;
    QString exec;
};
// With back\slash, quoting makes two backslashes of the one and the string rule makes four of
// those. For $HOME, quoting puts one backslash before the dollar sign and the string rule makes it
// two. A semicolon and a single quote stay as they are inside double quotes.
const std::vector<Quoting> quotings{
    {QStringLiteral("/opt/My Apps/Tavelin.AppImage"), QStringLiteral(R"("/opt/My Apps/Tavelin.AppImage")")},
    {QStringLiteral(R"(/home/ann/it's "mine"/t)"), QStringLiteral(R"("/home/ann/it's \\"mine\\"/t")")},
    {QStringLiteral("/home/ann/$HOME/`id`/t"), QStringLiteral(R"("/home/ann/\\$HOME/\\`id\\`/t")")},
    {QStringLiteral("/home/ann/100% %f/t"), QStringLiteral(R"("/home/ann/100%% %%f/t")")},
    {QStringLiteral(R"(/home/ann/back\slash/t)"), QStringLiteral(R"("/home/ann/back\\\\slash/t")")},
    {QStringLiteral("/home/ann/semi;colon/t"), QStringLiteral(R"("/home/ann/semi;colon/t")")},
};

TEST(DesktopEntry, QuotesEveryArgumentAndReadsItBackExactly)
{
    for (const Quoting& quoting : quotings) {
        SCOPED_TRACE(quoting.program.toStdString());
        EXPECT_EQ(DesktopEntry::execValue({quoting.program}), quoting.exec);
        EXPECT_EQ(DesktopEntry::parseExec(quoting.exec), QStringList{quoting.program});
    }
    // Quoted and bare arguments may be mixed, and the space inside the quotes doesn't split "--a
    // b".
    EXPECT_EQ(DesktopEntry::parseExec(QStringLiteral(R"(/usr/bin/tavelin "--a b" c)")),
        (QStringList{QStringLiteral("/usr/bin/tavelin"), QStringLiteral("--a b"), QStringLiteral("c")}));
}

TEST(DesktopEntry, RefusesExecValuesItCannotReadSafely)
{
    // In order: a quote that never closes, a field code, a bare dollar sign, an unknown escape,
    // and a lone backslash at the end.
    for (const QString& value : {QStringLiteral(R"("/unterminated)"), QStringLiteral("/usr/bin/tavelin %u"),
             QStringLiteral("/usr/bin/$HOME"), QStringLiteral(R"("/bad \q escape")"), QStringLiteral("trailing\\")}) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_FALSE(DesktopEntry::parseExec(value));
    }
}

class AutostartEntryTest : public ::testing::Test {
protected:
    // The order matters: folder is built from home, and entry from folder.
    QTemporaryDir home;
    QString folder = home.filePath(QStringLiteral("config/autostart"));
    AutostartEntry entry{folder, QStringLiteral("app.tavelin.Tavelin")};

    // Puts text in place without going through entry.write, so tests can read entries that write
    // wouldn't produce. A failed ASSERT leaves this helper but not the test that called it.
    void writeRaw(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(entry.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(AutostartEntryTest, WritesAValidEntryThatRunsExactlyTheProgram)
{
    for (const Quoting& quoting : quotings) {
        SCOPED_TRACE(quoting.program.toStdString());
        // The result is an optional error, so false means written. Each round overwrites the entry
        // of the round before.
        ASSERT_FALSE(entry.write(quoting.program.toUtf8(), QStringLiteral("Tavelin")));
        QFile file(entry.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto keys = DesktopEntry::readGroup(file.readAll(), QStringLiteral("Desktop Entry"));
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->value(QStringLiteral("Type")), QStringLiteral("Application"));
        EXPECT_EQ(DesktopEntry::parseExec(keys->value(QStringLiteral("Exec"))), QStringList{quoting.program});
        EXPECT_TRUE(entry.runs(quoting.program.toUtf8()));
        // One more letter makes another program: the whole path has to match, not its beginning.
        EXPECT_FALSE(entry.runs(quoting.program.toUtf8() + "x"));

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry.path()});
        // Also fails when the validator isn't installed, since a process that never started can't
        // finish.
        ASSERT_TRUE(validate.waitForFinished(20000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        // The validator can exit with 0 and still print warnings. The message above reads the
        // output just when its check fails, so otherwise the output is still here to compare.
        EXPECT_EQ(validate.readAllStandardOutput(), QByteArray());
    }
    // One file after all the rounds, hidden ones counted: no temporary file from writing is left
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("app.tavelin.Tavelin.desktop")});
    ASSERT_FALSE(entry.remove());
    EXPECT_FALSE(QFile::exists(entry.path()));
    EXPECT_FALSE(entry.remove()) << "a missing entry is already removed";
}

TEST_F(AutostartEntryTest, AHiddenOrForeignEntryIsNotOn)
{
    const QByteArray program = "/opt/tavelin";
    writeRaw("[Desktop Entry]\nType=Application\nName=T\nExec=\"/opt/tavelin\"\nHidden=true\n");
    EXPECT_FALSE(entry.runs(program));
    // The program is right, but the extra argument makes it a different command.
    writeRaw("[Desktop Entry]\nType=Application\nName=T\nExec=/opt/tavelin --other\n");
    EXPECT_FALSE(entry.runs(program));
    writeRaw("[Other]\nExec=/opt/tavelin\n");
    EXPECT_FALSE(entry.runs(program));
    // Hidden=false counts as not hidden, and an Exec value without quotes is accepted.
    writeRaw("[Desktop Entry]\nType=Application\nName=T\nExec=/opt/tavelin\nHidden=false\n");
    EXPECT_TRUE(entry.runs(program));
}

TEST_F(AutostartEntryTest, AProgramWhoseNameIsNotUtf8IsRefusedWithASentence)
{
    // Latin-1 "café", and a lone continuation byte: text decoding would turn either into another
    // name, and the entry would run nothing.
    for (const QByteArray& program : {QByteArray("/opt/caf\xe9/tavelin"), QByteArray("/opt/\x80/tavelin")}) {
        const std::optional<FileError> failure = entry.write(program, QStringLiteral("Tavelin"));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason(), QStringLiteral("Tavelin’s file has a name your system’s startup settings can’t hold. "
                                                    "Move it to a folder with a plainer name."));
        // The refusal comes before anything is written, so no file is left that would start
        // nothing.
        EXPECT_FALSE(QFile::exists(entry.path()));
        EXPECT_FALSE(entry.runs(program));
    }
    // Its lossy reading is another program.
    ASSERT_FALSE(entry.write(QString::fromUtf8("/opt/caf\xe9/tavelin").toUtf8(), QStringLiteral("Tavelin")));
    // The entry now holds the path with a replacement character for the bad byte. Decoding the
    // argument the same way before comparing would make the two look equal.
    EXPECT_FALSE(entry.runs("/opt/caf\xe9/tavelin"));
}

} // namespace
