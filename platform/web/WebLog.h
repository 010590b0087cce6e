#pragma once
// The log of a browser run: every line goes to the browser console
// (console.log), where the page's tests and a person with the developer
// tools read it.
#include <string>

#include "platform/Services.h"

namespace platform::web {

class WebLog : public Log {
public:
    void Write(std::string_view line) override;
    // The last line written (a failed start shows it as its reason).
    const std::string& lastLine() const { return last_; }

private:
    std::string last_;
};

}  // namespace platform::web
