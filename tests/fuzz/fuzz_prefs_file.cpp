// The preference file's parser: any bytes give a store or a reason, and a
// store it accepts serialises back to the same text.
#include <cstdint>
#include <string>

#include "platform/sdl/FilePreferences.h"
#include "tests/fuzz/FuzzInput.h"

using platform::desktop::FilePreferences;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FilePreferences::Entries entries;
    std::string why;
    if (FilePreferences::Parse(text, entries, why)) {
        const std::string again = FilePreferences::Serialize(entries);
        FilePreferences::Entries back;
        fuzz::Check(FilePreferences::Parse(again, back, why));
        fuzz::Check(back == entries);
    } else {
        fuzz::Check(!why.empty());
    }
    // Any entries the game could store come back the same.
    FilePreferences::Entries made;
    const auto f = fuzz::Fields(data, size, 4);
    made[f[0]] = f[1];
    made[f[2]] = static_cast<int>(f[3].size());
    FilePreferences::Entries round;
    fuzz::Check(FilePreferences::Parse(FilePreferences::Serialize(made), round, why));
    fuzz::Check(round == made);
    return 0;
}
