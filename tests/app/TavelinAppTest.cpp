/*
 * Checks how a command line becomes one decision: launch, eject, watchdog, render or harness. A
 * table row gives the arguments and the decision expected for them; a single parameterised test
 * puts the program's path in front, calls decide() and compares. Taken together the rows pin down
 * which option wins over which, where a folder name comes from and what happens to malformed
 * numbers.
 */
#include "app/TavelinApp.h"

#include <gtest/gtest.h>

namespace {

using namespace TavelinApp;

const QString program = QStringLiteral("/usr/bin/tavelin");

// One row of the table. The name becomes the last part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct DecisionCase {
    const char* name;
    QStringList arguments; // after the program's path
    Decision expected;
};

} // namespace

// Found by the test framework next to the decision's own types.
namespace TavelinApp {

// Lets a failed comparison show the decision as text, for example “Watchdog 4242” or “--icon into
// icon”.
void PrintTo(const Decision& decision, std::ostream* out)
{
    std::visit(
        [out](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            // Chosen at compile time, so a branch may use members that only its own type has.
            // Render and Harness both carry an option and a folder and share the last branch.
            if constexpr (std::is_same_v<T, Watchdog>)
                *out << "Watchdog " << value.pid;
            else if constexpr (std::is_same_v<T, Launch>)
                *out << "Launch";
            else if constexpr (std::is_same_v<T, Eject>)
                *out << "Eject " << value.arguments.join(QStringLiteral(" | ")).toStdString();
            else
                *out << value.option.toStdString() << " into " << value.folder.toStdString();
        },
        decision);
}

} // namespace TavelinApp

namespace {

using namespace TavelinApp;

class DecisionOrder : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DecisionOrder, TheFirstStepThatAppliesDecides)
{
    const DecisionCase& row = GetParam();
    // The path comes first, as in a real argument list, so the row's own arguments begin at index
    // 1.
    const Decision decision = decide(QStringList{program} + row.arguments);
    EXPECT_EQ(decision, row.expected) << ::testing::PrintToString(decision);
}

const QString icon = QStringLiteral("--icon");
const QString shots = QStringLiteral("--cabinet-shots");
const QString watchdog = QStringLiteral("--locker-watchdog");
const QString e2e = QStringLiteral("--e2e");
const QString perf = QStringLiteral("--perf");

// The rows show the order of the steps: eject as first argument, watchdog with a valid number,
// render tool, harness, plain launch. An option takes the next argument whatever it looks like, so
// shots followed by icon renders into a folder called “--icon”; with nothing after it, its default
// folder is used. A watchdog number has to fit a 32-bit int: 2147483647 is taken, while 2147483648
// is passed over and the later steps decide. The smallest value is written as -2147483647 - 1
// because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, DecisionOrder,
    ::testing::Values(
        DecisionCase{"NoArguments", {}, Launch{}},
        DecisionCase{"EjectTakesEveryArgumentAfterIt", {QStringLiteral("--eject-volume"), QStringLiteral("12"),
            QStringLiteral("34"), QStringLiteral("--icon")}, Eject{{QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("--icon")}}},
        DecisionCase{"EjectOnlyAsTheFirstArgument", {icon, QStringLiteral("--eject-volume")}, Render{icon, QStringLiteral("--eject-volume")}},
        DecisionCase{"ListOrderBeatsCommandLineOrder", {icon, QStringLiteral("out"), shots}, Render{shots, QStringLiteral("cabinet-shots")}},
        DecisionCase{"TheNextArgumentIsTakenEvenWhenAnOption", {shots, icon}, Render{shots, icon}},
        DecisionCase{"MalformedWatchdogIsIgnored", {watchdog, QStringLiteral("abc"), icon}, Render{icon, QStringLiteral("icon")}},
        DecisionCase{"WatchdogBeatsRenderTools", {watchdog, QStringLiteral("4242"), shots}, Watchdog{4242}},
        DecisionCase{"PlusSignAccepted", {watchdog, QStringLiteral("+17")}, Watchdog{17}},
        DecisionCase{"ZeroIsTakenForTheWatchdogToJudge", {watchdog, QStringLiteral("0")}, Watchdog{0}},
        DecisionCase{"NegativeIsTakenForTheWatchdogToJudge", {watchdog, QStringLiteral("-5")}, Watchdog{-5}},
        DecisionCase{"LargestValue", {watchdog, QStringLiteral("2147483647")}, Watchdog{2147483647}},
        DecisionCase{"SmallestValue", {watchdog, QStringLiteral("-2147483648")}, Watchdog{-2147483647 - 1}},
        DecisionCase{"TooLargeIsIgnored", {watchdog, QStringLiteral("2147483648")}, Launch{}},
        DecisionCase{"HugeIsIgnored", {watchdog, QStringLiteral("99999999999999999999999")}, Launch{}},
        DecisionCase{"TwoSignsAreIgnored", {watchdog, QStringLiteral("+-3")}, Launch{}},
        DecisionCase{"ASignAloneIsIgnored", {watchdog, QStringLiteral("-")}, Launch{}},
        DecisionCase{"SpacesAreIgnored", {watchdog, QStringLiteral(" 12")}, Launch{}},
        DecisionCase{"NothingAfterWatchdog", {watchdog}, Launch{}},
        DecisionCase{"OnlyTheFirstWatchdogCounts", {watchdog, QStringLiteral("x"), watchdog, QStringLiteral("7")}, Launch{}},
        DecisionCase{"HarnessTakesTheNextArgument", {perf, e2e}, Harness{perf, e2e}},
        DecisionCase{"HarnessDefaultFolder", {QStringLiteral("--menu-bench")}, Harness{QStringLiteral("--menu-bench"), QStringLiteral("e2e")}},
        DecisionCase{"FirstHarnessOptionInCommandLineOrder", {QStringLiteral("--e2e-crash"), QStringLiteral("a"), e2e, QStringLiteral("b")},
                     Harness{QStringLiteral("--e2e-crash"), QStringLiteral("a")}},
        DecisionCase{"RenderToolBeatsHarness", {e2e, QStringLiteral("out"), icon}, Render{icon, QStringLiteral("icon")}},
        DecisionCase{"OtherLetterCaseIsNotAnOption", {QStringLiteral("--ICON")}, Launch{}},
        DecisionCase{"JoinedArgumentIsNotAnOption", {QStringLiteral("--icon=out")}, Launch{}}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

} // namespace
