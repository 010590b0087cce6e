#pragma once
// --- A small blocking HTTP/1.1 client (the tests and the load generator)
#include <map>
#include <string>

namespace harbour {

struct HttpReply {
    int status = 0;          // 0: no answer (connection failed)
    std::string body;
    std::map<std::string, std::string> headers;   // lower-case names
};

// One request on a fresh connection to host:port (an IPv4/IPv6 literal).
HttpReply HttpCall(const std::string& host, unsigned short port, const std::string& method, const std::string& target,
                   const std::string& body = "", const std::map<std::string, std::string>& headers = {});

}  // namespace harbour
