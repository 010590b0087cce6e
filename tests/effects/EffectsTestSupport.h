#pragma once
// Shared pieces of the effects tests: a runner with the effect templates and
// a stand-in number display that records what it was told.
#include <vector>

#include "effects/EffectsTemplates.h"
#include "platform/Engine.h"

class FakeNumberDisplay : public platform::Component {
    BROADSIDE_HANDLERS(FakeNumberDisplay, platform::Component,
        Handler("init", &FakeNumberDisplay::init),
        Handler("setNumber", &FakeNumberDisplay::setNumber))
public:
    void init() { ++inits; }
    void setNumber(const platform::Params& p) { shown.push_back(p.GetInt("score", -1)); }
    int inits = 0;
    std::vector<int> shown;
};

struct EffectsRunner {
    platform::HeadlessRunner run{1, 60};
    platform::Engine& engine = run.engine();
    platform::GameObject& page = engine.scene().Create("page");
    EffectsRunner() { RegisterEffectsTemplates(engine); }
    size_t ChildrenNamed(const char* name) const {
        size_t n = 0;
        for (auto* c : page.children())
            if (c->name() == name) ++n;
        return n;
    }
};
