/*
 * Checks that a chain of idle sources gives the answer of the first source that has one, and
 * nullopt when none does. The choice is made afresh on each call, so a source can drop out and
 * come back.
 */
#include "platform/session/IdleSourceChain.h"
#include "platform/session/ManualIdleSource.h"

#include <gtest/gtest.h>

namespace {

struct Chain {
    explicit Chain(std::vector<std::optional<double>> answers)
    {
        std::vector<std::unique_ptr<IdleSource>> sources;
        for (const std::optional<double>& answer : answers) {
            auto source = std::make_unique<ManualIdleSource>(answer);
            // Taken before ownership moves into the chain, so a test can change the answer later;
            // usable while the chain keeps its sources.
            manual.push_back(source.get());
            sources.push_back(std::move(source));
        }
        chain = std::make_unique<IdleSourceChain>(std::move(sources));
    }
    std::vector<ManualIdleSource*> manual;
    std::unique_ptr<IdleSourceChain> chain;
};

TEST(IdleSourceChainTest, TheFirstSourceThatAnswersIsTheAnswer)
{
    // Zero seconds is an answer too: the last row expects 0.0, not nullopt.
    const struct {
        std::vector<std::optional<double>> answers;
        std::optional<double> expected;
    } cases[] = {
        {{}, std::nullopt},
        {{std::nullopt, std::nullopt}, std::nullopt},
        {{4.0, 9.0}, 4.0},
        {{std::nullopt, 9.0, 2.0}, 9.0},
        {{std::nullopt, std::nullopt, 0.0}, 0.0},
    };
    for (const auto& c : cases) {
        Chain chain(c.answers);
        EXPECT_EQ(chain.chain->idleSeconds(), c.expected) << c.answers.size();
    }
}

TEST(IdleSourceChainTest, ASourceThatStopsAnsweringHandsOverToTheNext)
{
    Chain chain({1.0, 7.0});
    EXPECT_EQ(chain.chain->idleSeconds(), 1.0);
    chain.manual[0]->set(std::nullopt); // the desktop's monitor went away
    EXPECT_EQ(chain.chain->idleSeconds(), 7.0);
    chain.manual[0]->set(3.0);
    EXPECT_EQ(chain.chain->idleSeconds(), 3.0);
}

} // namespace
