#pragma once
// A headless engine with the saved-data facade bound to it, the level count
// of the real level table, and the phone bridge talking to a recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/AndroidInterface.h"
#include "flow/GameConfig.h"
#include "flow/GameData.h"
#include "flow/LevelConfig.h"
#include "platform/Engine.h"

class FlowFixture : public ::testing::Test {
protected:
    static constexpr int kLevels = 78;

    void SetUp() override {
        GameData::Reset();
        LevelConfig::Reset();
        GameConfig::init(kLevels);
        GameData::Bind(runner.engine());
    }
    void TearDown() override {
        GameData::Reset();
        LevelConfig::Reset();
    }

    // Creates the process's bridge and hands it to GameData, as the controller does.
    PhoneInterface& MakeBridge(int platformCode = GameConfig::ANDROID) {
        PhoneInterface& bridge = PhoneInterface::Create(runner.engine(), platformCode);
        GameData::GameInterface = bridge.SelfRef<PhoneInterface>();
        return bridge;
    }

public:
    // A list text of `count` entries: `values` first, then zeros.
    static std::string List(std::vector<int> values, int count = kLevels) {
        values.resize(static_cast<size_t>(count), 0);
        return GameData::JoinList(values);
    }

protected:

    std::vector<std::pair<std::string, std::string>>& events() { return runner.host().events; }
    platform::MemoryPreferences& prefs() { return runner.prefs(); }

    platform::HeadlessRunner runner;
};
