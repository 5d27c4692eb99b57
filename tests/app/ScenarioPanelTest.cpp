#include "AppFixture.h"

#include "app/HarnessParts.h"
#include "browser/BrowserController.h"
#include "browser/BrowserPanel.h"
#include "dev/Runner.h"
#include "dev/ScenarioPanel.h"
#include "files/ShelfStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

namespace {

// The papers panel, sizes and decorate stretch over the live application in a root of its own.
class ScenarioPanelTest : public AppFixture {
protected:
    ScenarioPanelTest()
    {
        QDir().mkpath(out());
        delegate.start();
    }

    QString out() const { return scratch.filePath(QStringLiteral("out")); }

    QStringList run()
    {
        Runner runner(out(), root.path(), [this](const QString& label) { return harnessPart(delegate, label); },
                      nullptr);
        QCoro::waitFor(ScenarioPanel::run(runner));
        return runner.lines();
    }

    // A paper at the top of the papers folder, listed by the store before the stretch starts.
    void putAway(const QString& name)
    {
        QFile file(QDir(papers()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("wifi: on the router");
        file.close();
        QCoro::waitFor(delegate.model()->shelf().reload(false));
    }

    QStringList binderNames() const
    {
        QStringList names;
        for (const Binder& binder : delegate.model()->shelf().binders())
            names.append(binder.name);
        return names;
    }

    AppDelegate delegate{setup()};
};

TEST_F(ScenarioPanelTest, EveryStepPassesInOrderAndTheLookIsPutBack)
{
    putAway(QStringLiteral("notes.txt"));

    const QStringList lines = run();

    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("PASS  E11  papers panel opens"),
                         QStringLiteral("PASS  E11  panel: new binder “Medical”"),
                         QStringLiteral("PASS  E11  panel: renamed to “Health”"),
                         QStringLiteral("PASS  E11  panel: recoloured"),
                         QStringLiteral("PASS  E11  panel: drop into the open binder"),
                         QStringLiteral("PASS  E11  panel: removing the binder puts its paper back in the Inbox"),
                         QStringLiteral("PASS  E11  panel: rename keeps the extension (“Wi-Fi password.txt”)"),
                         QStringLiteral("PASS  E11  panel: a ninth binder is refused with a sentence"),
                         QStringLiteral("PASS  E12  size Small: window resizes, feet stay put"),
                         QStringLiteral("PASS  E12  size Large: window resizes, feet stay put"),
                         QStringLiteral("PASS  E12  size Medium: window resizes, feet stay put"),
                         QStringLiteral("PASS  E13  decorate menu: finish, light and plant change"),
                     }));
    for (const QString& snapshot : {QStringLiteral("01-size-small.png"), QStringLiteral("02-size-large.png"),
                                    QStringLiteral("03-size-medium.png"), QStringLiteral("04-decorated.png"),
                                    QStringLiteral("05-night.png")})
        EXPECT_TRUE(QFile::exists(QDir(out()).filePath(snapshot))) << snapshot.toStdString();

    EXPECT_TRUE(QFile::exists(QDir(papers()).filePath(QStringLiteral("Wi-Fi password.txt"))));
    EXPECT_TRUE(QFile::exists(QDir(papers()).filePath(QStringLiteral("Prescription.pdf"))));
    QCoro::waitFor(delegate.model()->shelf().reload(false));
    EXPECT_EQ(binderNames().size(), 8) << "the five starters and three to fill the shelf";
    EXPECT_FALSE(binderNames().contains(QStringLiteral("Health")));
    EXPECT_FALSE(delegate.browser()->panel().isVisible()) << "closed at the end";

    EXPECT_EQ(prefs.size(), CabinetSize::medium);
    EXPECT_EQ(prefs.finish(), Finish::sage);
    EXPECT_EQ(prefs.lamp(), Lamp::amber);
    EXPECT_EQ(prefs.plant(), PlantKind::moneyPlant);
    EXPECT_EQ(prefs.lighting(), Lighting::automatic);
}

TEST_F(ScenarioPanelTest, WithoutNotesThereIsNoRenameLine)
{
    const QStringList lines = run();

    EXPECT_EQ(lines.filter(QStringLiteral("rename keeps the extension")), QStringList{});
    EXPECT_EQ(lines.filter(QStringLiteral("FAIL")), QStringList{});
    EXPECT_EQ(lines.size(), 11);
}

TEST_F(ScenarioPanelTest, WithoutABrowserOneLineAndTheSizesFollow)
{
    // Nothing answers the cabinet's request for the papers panel.
    delegate.model()->setActions(nullptr);

    const QStringList lines = run();

    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("FAIL  E11  papers panel controller  \u2014 "));
    EXPECT_EQ(lines[1], QStringLiteral("PASS  E12  size Small: window resizes, feet stay put"));
    EXPECT_EQ(lines.filter(QStringLiteral("E11")).size(), 1);
    EXPECT_EQ(binderNames().size(), 5) << "no binder was made";
}

} // namespace
