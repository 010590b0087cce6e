#pragma once
// The log of a browser run: every line goes to the browser console
// (console.log), where the page's tests and a person with the developer
// tools read it.
#include "platform/Services.h"

namespace platform::web {

class WebLog : public Log {
public:
    void Write(std::string_view line) override;
};

}  // namespace platform::web
