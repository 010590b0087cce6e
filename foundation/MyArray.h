#pragma once
// --- MyArray: the integer list used for colour sets (insertion order,
// duplicates allowed; test Contains before Add for a set).
#include <cstdint>
#include <vector>

#include "platform/Assert.h"

class MyArray {
public:
    std::vector<int32_t> My;

    int Count() const { return static_cast<int>(My.size()); }
    bool Contains(int Value) const {
        for (int32_t v : My)
            if (v == Value) return true;
        return false;
    }
    // The entry at `index`; an index out of range is a programming error
    // (asserts; 0 in release builds).
    int Get(int index) const {
        BROADSIDE_ASSERT(index >= 0 && index < Count(), "MyArray::Get index out of range; check Count() first");
        if (index < 0 || index >= Count()) return 0;
        return My[static_cast<size_t>(index)];
    }
    void Add(int Value) { My.push_back(Value); }
};
