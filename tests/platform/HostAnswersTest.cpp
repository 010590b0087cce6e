#include <gtest/gtest.h>

#include "platform/HostAnswers.h"

namespace {

using platform::host::AnswerCheck;
using platform::host::CheckAnswer;

// What a pipe or the browser page may call on the game: the bridge's three
// answers and nothing else, not even the desktop host's own list answer.
TEST(HostAnswers, OnlyTheBridgesAnswersComeInFromOutside) {
    struct Case {
        const char* object;
        const char* method;
        AnswerCheck expected;
    } cases[] = {
        {"AndroidManager", "LeaderBoardScoreCallback", AnswerCheck::Ok},
        {"AndroidManager", "LoadStarDataCallBack", AnswerCheck::Ok},
        {"AndroidManager", "LoadScoreDataCallBack", AnswerCheck::Ok},
        {"AndroidManager", "LeaderBoardListCallback", AnswerCheck::NotAnAnswer},
        {"AndroidManager", "RequestGameData", AnswerCheck::NotAnAnswer},
        {"AndroidManager", "loadstardatacallback", AnswerCheck::NotAnAnswer},
        {"AndroidManager", "", AnswerCheck::NotAnAnswer},
        {"Main Camera", "LoadStarDataCallBack", AnswerCheck::UnknownObject},
        {"", "LoadStarDataCallBack", AnswerCheck::UnknownObject},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckAnswer(c.object, c.method), c.expected) << c.object << " " << c.method;
}

}  // namespace
