/*
 * Sends one HTTP/1.1 request over a new TCP connection and blocks until the whole answer is read.
 * HttpCall builds the request, writes it, parses the reply and copies status, body and headers
 * into an HttpReply. Failures are not thrown as socket errors: a bad address, a failed connect or
 * an unreadable answer returns the reply with its status still 0.
 */
#include "harbour/HttpClient.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace harbour {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

HttpReply HttpCall(const std::string& host, unsigned short port, const std::string& method, const std::string& target,
                   const std::string& body, const std::map<std::string, std::string>& headers) {
    HttpReply r;
    asio::io_context ioc;
    beast::tcp_stream stream(ioc);
    beast::error_code ec;
    // Parses a literal only, with no name lookup, so "localhost" ends here with status 0.
    const auto address = asio::ip::make_address(host, ec);
    if (ec) return r;
    stream.connect(asio::ip::tcp::endpoint(address, port), ec);
    if (ec) return r;
    http::request<http::string_body> req(http::string_to_verb(method), target, 11);
    req.set(http::field::host, host + ":" + std::to_string(port));
    for (const auto& [k, v] : headers) req.set(k, v);
    req.body() = body;
    req.prepare_payload();
    http::write(stream, req, ec);   // a refused body may be cut short: its answer still comes
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Replaces Beast's smaller default limit; a longer body makes the read fail.
    parser.body_limit(64 * 1024 * 1024);
    http::read(stream, buffer, parser, ec);
    if (ec) return r;
    auto& res = parser.get();
    r.status = static_cast<int>(res.result_int());
    r.body = res.body();
    for (const auto& f : res) {
        std::string name(f.name_string());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A repeated header keeps its last value only.
        r.headers[name] = std::string(f.value());
    }
    stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    return r;
}

}  // namespace harbour
