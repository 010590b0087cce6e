#pragma once
// --- The host's answers
// The one table of the bridge object the host answers and the names of its
// answers, and the one check an answer from outside the process (a pipe, the
// browser page) passes before it reaches the game. The bridge registers its
// handlers under these names; the hosts answer with them.
#include <string_view>

namespace platform::host {

// The scene object the host's answers are called on.
inline constexpr std::string_view kBridgeObject = "AndroidManager";

// The answers a host may send.
inline constexpr std::string_view kLeaderBoardScoreCallback = "LeaderBoardScoreCallback";  // the known high score
inline constexpr std::string_view kLoadStarDataCallBack = "LoadStarDataCallBack";          // the host's star list
inline constexpr std::string_view kLoadScoreDataCallBack = "LoadScoreDataCallBack";        // the host's score list
inline constexpr std::string_view kAnswers[] = {kLeaderBoardScoreCallback, kLoadStarDataCallBack, kLoadScoreDataCallBack};

// Sent only by the built-in desktop host, inside the process: the list the
// game shows as its own leaderboard window. Never taken from outside.
inline constexpr std::string_view kLeaderBoardListCallback = "LeaderBoardListCallback";

enum class AnswerCheck { Ok, UnknownObject, NotAnAnswer };

// Whether an answer from outside may reach the game: it must be for the
// bridge object and one of kAnswers.
constexpr AnswerCheck CheckAnswer(std::string_view object, std::string_view method) {
    if (object != kBridgeObject) return AnswerCheck::UnknownObject;
    for (std::string_view m : kAnswers)
        if (method == m) return AnswerCheck::Ok;
    return AnswerCheck::NotAnAnswer;
}

}  // namespace platform::host
