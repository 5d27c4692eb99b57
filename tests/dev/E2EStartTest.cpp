/*
 * Starts the built executable with one harness option and a root it has to refuse, then checks the
 * exit status, the message on stderr and the folders. Each case gets a temporary folder that holds
 * its home and serves as working directory. What is expected depends on TAVELIN_E2E: with it,
 * status 2 and the case's own reason; without it, status 1 and one sentence for every case.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Started {
    // The exit code, or -1 after a crash, which matches neither expected status.
    int status;
    QString errors;
};

// The executable as a user starts it, with the scratch root given or unset; never past the start.
Started start(const QString& option, const std::optional<QString>& root, const QString& home, const QString& workingDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value inherited from the shell that runs the tests would otherwise reach the case that
    // wants none.
    environment.remove(QStringLiteral("TAVELIN_ROOT"));
    if (root)
        environment.insert(QStringLiteral("TAVELIN_ROOT"), *root);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(TAVELIN_EXECUTABLE), {option});
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The name becomes the end of the test's name, and said is the part of stderr looked for when the
// harness is built in.
struct StartCase {
    const char* name;
    const char* option;
    const char* root; // below the test's folder; nullptr leaves TAVELIN_ROOT unset
    const char* said;
};

class E2EStart : public testing::TestWithParam<StartCase> {};

// A refused start says why, naming the option, and leaves every folder as it was.
TEST_P(E2EStart, ARefusedStartSaysWhyAndTouchesNothing)
{
    const StartCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString home = folder.filePath(QStringLiteral("home"));
    // Both possible roots get a Tavelin folder, so that a run which cleared one by mistake would
    // be noticed below.
    QDir().mkpath(home + QStringLiteral("/Tavelin"));
    QDir().mkpath(folder.filePath(QStringLiteral("unmarked/Tavelin")));
    const std::optional<QString> root = c.root ? std::optional(folder.filePath(QString::fromLatin1(c.root))) : std::nullopt;

    const Started started = start(QString::fromLatin1(c.option), root, home, folder.path());
#ifdef TAVELIN_E2E
    EXPECT_EQ(started.status, 2);
    EXPECT_TRUE(started.errors.contains(QString::fromUtf8(c.said))) << started.errors.toStdString();
#else
    EXPECT_EQ(started.status, 1);
    EXPECT_TRUE(started.errors.contains(QStringLiteral("the test harness is not part of this build"))) << started.errors.toStdString();
#endif
    // Either wording names the option: "run --perf", or the option and a space, as in "--perf
    // needs". In the second form the space keeps --e2e from matching inside a longer option such
    // as --e2e-crash.
    EXPECT_TRUE(started.errors.contains(QStringLiteral("run %1").arg(QString::fromLatin1(c.option))) ||
                started.errors.contains(QString::fromLatin1(c.option) + u' '))
        << started.errors.toStdString();
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Tavelin")).isDir());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("unmarked/Tavelin"))).isDir());
    // The process works in this folder, so a relative output folder named e2e would appear here.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("e2e"))));
}

// The home folder carries no marker either, yet its case expects the sentence about home, so that
// reason has to win over the missing marker. GoogleTest takes only letters, digits and underscores
// in the names the lambda returns.
INSTANTIATE_TEST_SUITE_P(Starts, E2EStart,
                         testing::Values(StartCase{"NoRoot", "--perf", nullptr, "--perf needs TAVELIN_ROOT pointing at a scratch folder."},
                                         StartCase{"Home", "--e2e", "home", "won't use your home folder as TAVELIN_ROOT"},
                                         StartCase{"Unmarked", "--menu-bench", "unmarked", "it holds no .tavelin-scratch file"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
