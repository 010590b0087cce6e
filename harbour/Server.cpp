/*
 * Serves HTTP/1.1 from a few threads that all run one io_context. Server::Start opens the
 * listening socket, and Accept hands each connection to a Session, which stays alive through the
 * shared pointer held by its pending callbacks. A session goes from Read to OnRead to Send and
 * back to Read, so it has one request in hand at a time. Paths under /api/ go to Api::Handle and
 * return by callback; other paths are looked up in the Site cache. Sessions share Server::Impl
 * with its settings, log and stopping flag. Stop() ends the threads last, because the API's final
 * answers still need them.
 */
#include "harbour/Server.h"

#include <sys/stat.h>
#include <zlib.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "harbour/Readers.h"
#include "harbour/Secrets.h"

namespace harbour {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// --- The site

struct SiteFile {
    // What stat reported just before the body was read; Site::Get compares both with the file on
    // disk to decide whether the entry still holds.
    long long mtimeNs = -1, size = -1;
    std::string body, gzipped, etag, type, cacheControl;
};

// Compresses in a single deflate call, which works because the output buffer is sized by
// deflateBound beforehand. An empty result means failure, and the caller then serves the plain
// body only.
std::string Gzip(const std::string& in) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, in.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // total_out must be read before deflateEnd, and it cuts the buffer from the upper bound down
    // to the bytes really written.
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

// The extension comes with its dot and is matched by exact case. Unknown ones get a generic binary
// type, and since Send adds nosniff, browsers go by what is named here.
std::string TypeOf(const std::string& ext) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
        {".json", "application/json"}, {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"}, {".data", "application/octet-stream"}, {".png", "image/png"},
        {".jpg", "image/jpeg"}, {".ogg", "audio/ogg"}, {".wav", "audio/wav"},
        {".txt", "text/plain; charset=utf-8"}, {".svg", "image/svg+xml"}, {".ico", "image/x-icon"}};
    auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
}

// Formats such as PNG, JPEG and Ogg are compressed already, so a gzip pass would gain little on
// them.
bool Compressible(const std::string& ext) {
    return ext == ".html" || ext == ".js" || ext == ".mjs" || ext == ".css" || ext == ".json" ||
           ext == ".webmanifest" || ext == ".wasm" || ext == ".txt" || ext == ".svg";
}

// Keeps files in memory once they have been asked for. Each Get still calls stat, so an edited
// file is noticed without a restart. Entries are shared and constant: a request can go on using an
// old one after the map has moved to its successor.
class Site {
public:
    explicit Site(std::string root) {
        if (root.empty()) return;
        std::error_code ec;
        // Resolved once here because Get compares resolved file paths with this prefix. A folder
        // that cannot be resolved leaves root_ empty, which turns the site off.
        root_ = std::filesystem::canonical(root, ec).string();
        if (ec) root_.clear();
    }
    bool enabled() const { return !root_.empty(); }

    // Null when there is no such regular file inside the site.
    std::shared_ptr<const SiteFile> Get(const std::string& rel) {
        const std::string path = root_ + "/" + rel;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
        const long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        {
            // The lock covers the map only, not the reading or compressing. Two threads that miss
            // together may both load the file; the later one simply replaces the entry.
            std::lock_guard lock(mutex_);
            auto it = files_.find(rel);
            if (it != files_.end() && it->second->mtimeNs == mtime && it->second->size == st.st_size) return it->second;
        }
        // A link may not lead out of the site.
        std::error_code ec;
        const std::string real = std::filesystem::canonical(path, ec).string();
        // The slash belongs to the test: with the root /srv/site, a link into /srv/site-old would
        // pass a comparison without it.
        if (ec || real.rfind(root_ + "/", 0) != 0) return nullptr;
        auto f = std::make_shared<SiteFile>();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        f->body = ss.str();
        // This is the time taken before the read. If the file changes while it is being read, the
        // next stat differs from the stored time and loads it again.
        f->mtimeNs = mtime;
        f->size = st.st_size;
        const std::string ext = std::filesystem::path(rel).extension().string();
        f->type = TypeOf(ext);
        // Drawn from the content, so the tag survives a file being rewritten with the same bytes.
        // 24 hex digits are 96 bits of the hash, and the quotes are part of an ETag's syntax.
        f->etag = "\"" + Sha256Hex(f->body).substr(0, 24) + "\"";
        const std::string base = std::filesystem::path(rel).filename().string();
        // The page and the service worker are looked at again on every visit,
        // so a new version reaches players at their next start.
        f->cacheControl = ext == ".html" || base == "sw.js" ? "no-cache" : "max-age=300";
        if (Compressible(ext)) {
            std::string gz = Gzip(f->body);
            // The compressed copy must save more than a tenth: for a body of 1000 bytes it is kept
            // at 899 but dropped at 900.
            if (!gz.empty() && gz.size() < f->body.size() * 9 / 10) f->gzipped = std::move(gz);
        }
        std::lock_guard lock(mutex_);
        files_[rel] = f;
        return f;
    }

private:
    std::string root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const SiteFile>> files_;
};

// Wall-clock time for the log's time stamps. Durations are taken from steady_clock, which does not
// jump when the system clock is set.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string JsonText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

// State shared by all sessions and threads. The order of members matters: acceptor and guard are
// built from ioc, and site is built from config.
struct Server::Impl {
    Api& api;
    ServerConfig config;
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    Site site;
    std::vector<std::thread> threads;
    std::mutex logMutex;
    std::atomic<bool> stopping{false};
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    // Keeps the threads alive while no connection is open.
    asio::executor_work_guard<asio::io_context::executor_type> guard = asio::make_work_guard(ioc);

    // The site takes its folder from the member config, which is already filled in; the parameter
    // c has been moved from by then.
    Impl(Api& a, ServerConfig c) : api(a), config(std::move(c)), site(config.site) {}

    void Log(const std::string& address, const std::string& method, const std::string& path, int status, size_t bytes,
             double ms) {
        if (!config.accessLog) return;
        char buf[96];
        std::snprintf(buf, sizeof buf, ",\"status\":%d,\"bytes\":%zu,\"ms\":%.2f}\n", status, bytes, ms);
        // The path is cut to 200 bytes before escaping. The line is put together outside the lock,
        // which then keeps lines from different threads from mixing.
        std::string line = "{\"t\":" + std::to_string(NowMs()) + ",\"ip\":" + JsonText(address) +
                           ",\"method\":" + JsonText(method) + ",\"path\":" + JsonText(path.substr(0, 200)) + buf;
        std::lock_guard lock(logMutex);
        std::fputs(line.c_str(), config.accessLog);
        std::fflush(config.accessLog);
    }

    bool OriginAllowed(const std::string& origin) const {
        for (const auto& o : config.corsOrigins)
            if (o == origin) return true;
        return false;
    }

    void Accept();
};

namespace {

// One client connection. Its socket runs on a strand, so its handlers never overlap and the
// members need no lock, though any of the threads may run them. The members describe the current
// request and are overwritten by the next one.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Server::Impl& impl) : stream_(std::move(socket)), impl_(impl) {
        beast::error_code ec;
        auto ep = stream_.socket().remote_endpoint(ec);
        // The peer may have gone before its address could be asked for; the log then shows "?".
        address_ = ec ? std::string("?") : ep.address().to_string();
    }
    // Separate from the constructor because Read calls shared_from_this, which works only once a
    // shared_ptr owns the session.
    void Start() { Read(); }

private:
    void Read() {
        // A Beast parser reads one message, so each request gets a new one with its limits set
        // again. buffer_ is kept, as it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(kMaxSubmitBytes);
        parser_->header_limit(16 * 1024);
        // The thirty seconds cover both an idle wait for the next request and the reading of all
        // of it.
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // The client has left, gone quiet or the read was cancelled, so there is no request to
        // answer.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted) {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
            return;
        }
        // Taken once the request has arrived, so the logged time leaves out a slow upload.
        started_ = std::chrono::steady_clock::now();
        if (ec == http::error::body_limit) {
            // The rest of the body is still unread and would be taken for the next request, so
            // this connection cannot be used again.
            keepAlive_ = false;
            method_ = "?";
            path_ = "?";
            Response r = Error(413, "too-large", "the request body is too large (a touch log is at most 1 MB)");
            return Send(r, {});
        }
        if (ec) {
            keepAlive_ = false;
            method_ = path_ = "?";
            return Send(Error(400, "bad-request", "malformed HTTP request"), {});
        }
        auto& req = parser_->get();
        // While the server is stopping, each connection ends after the answer it is waiting for.
        keepAlive_ = req.keep_alive() && !impl_.stopping;
        method_ = std::string(req.method_string());
        const std::string target(req.target());
        const size_t q = target.find('?');
        // Without a question mark q is npos and substr returns the whole target. With one,
        // "/a?b=1" splits into "/a" and "b=1".
        path_ = target.substr(0, q);
        const std::string query = q == std::string::npos ? std::string() : target.substr(q + 1);
        origin_ = std::string(req[http::field::origin]);

        if (path_.rfind("/api/", 0) == 0) {
            // Requests without an Origin header pass, as do listed origins and the harbour's own.
            // The test comes before the OPTIONS branch, so a foreign preflight is refused as well.
            if (!origin_.empty() && !impl_.OriginAllowed(origin_) && !SameOrigin(req)) {
                return Send(Error(403, "origin", "this origin may not call the harbour"), {});
            }
            // A CORS preflight needs no body; the headers that grant the call are added in Send.
            if (req.method() == http::verb::options) {
                Response r;
                r.status = 204;
                return Send(r, {});
            }
            Request a;
            a.method = method_;
            a.path = path_;
            a.query = query;
            a.address = address_;
            for (const auto& f : req) {
                std::string name(f.name_string());
                // Header names ignore case in HTTP, so they are stored in lower case for lookup
                // under one spelling. If a name occurs twice, the later value replaces the earlier
                // one.
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                a.headers[name] = std::string(f.value());
            }
            a.body = std::move(req.body());
            // New POSTs are turned away during a stop, while other methods still reach the API.
            if (impl_.stopping && a.method == "POST") {
                Response r = Error(503, "stopping", "the harbour is restarting; try again shortly");
                r.headers.emplace_back("Retry-After", "5");
                return Send(r, {});
            }
            auto self = shared_from_this();
            // The callback may run on whatever thread the API chooses, so it only posts the answer
            // to the connection's strand, where Send can touch the members. Holding self keeps the
            // session alive until then.
            impl_.api.Handle(a, [self](Response r) {
                asio::post(self->stream_.get_executor(), [self, r = std::move(r)]() mutable { self->Send(r, {}); });
            });
            return;
        }
        if (req.method() != http::verb::get && req.method() != http::verb::head)
            return Send(Error(405, "method", "the site is read only"), {});
        std::string rel;
        std::shared_ptr<const SiteFile> file;
        // A path ReadSitePath refuses, a missing file and a disabled site all end in the same 404.
        if (impl_.site.enabled() && ReadSitePath(path_, rel)) file = impl_.site.Get(rel);
        if (!file) {
            Response r;
            r.status = 404;
            r.contentType = "text/plain; charset=utf-8";
            r.body = "not found\n";
            return Send(r, {});
        }
        SendFile(*file, req);
    }

    // The Host header carries no scheme, so an origin with the same host and port counts under
    // http and https alike.
    bool SameOrigin(const http::request<http::string_body>& req) const {
        const std::string host(req[http::field::host]);
        return origin_ == "http://" + host || origin_ == "https://" + host;
    }

    void SendFile(const SiteFile& f, const http::request<http::string_body>& req) {
        const bool gz = !f.gzipped.empty() &&
                        std::string(req[http::field::accept_encoding]).find("gzip") != std::string::npos;
        // The compressed form is a different set of bytes and needs its own tag: the closing quote
        // is cut off and put back after the suffix, turning "abc" into "abc-gz".
        const std::string etag = gz ? f.etag.substr(0, f.etag.size() - 1) + "-gz\"" : f.etag;
        Response r;
        r.contentType = f.type;
        r.headers.emplace_back("ETag", etag);
        r.headers.emplace_back("Cache-Control", f.cacheControl);
        // Sent with the plain form too, and with a 304, so a shared cache keeps the two forms
        // apart.
        if (!f.gzipped.empty()) r.headers.emplace_back("Vary", "Accept-Encoding");
        if (std::string(req[http::field::if_none_match]) == etag) {
            r.status = 304;
            return Send(r, {});
        }
        if (gz) r.headers.emplace_back("Content-Encoding", "gzip");
        if (req.method() != http::verb::head) r.body = gz ? f.gzipped : f.body;
        r.status = 200;
        Send(r, {});
    }

    // Every answer leaves through here, which is where it gets its common headers and its log
    // line. It must run on the connection's strand.
    void Send(const Response& r, std::string_view) {
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), 11);
        res->set(http::field::server, "broadside-harbour");
        res->set(http::field::content_type, r.contentType);
        res->set("X-Content-Type-Options", "nosniff");
        for (const auto& [k, v] : r.headers) res->set(k, v);
        // set replaces a header of the same name. The Vary written below does not wipe out the one
        // from SendFile, because that method serves only paths outside /api/.
        if (!origin_.empty() && impl_.OriginAllowed(origin_) && path_.rfind("/api/", 0) == 0) {
            res->set(http::field::access_control_allow_origin, origin_);
            res->set(http::field::vary, "Origin");
            res->set(http::field::access_control_allow_methods, "GET, POST, PUT, OPTIONS");
            res->set(http::field::access_control_allow_headers, "Authorization, Content-Type");
            res->set(http::field::access_control_max_age, "600");
        }
        res->body() = r.body;
        res->keep_alive(keepAlive_);
        // Works out Content-Length from the body, so it has to follow the assignment of the body.
        res->prepare_payload();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
        // Logged before the write starts: the size is that of the body prepared, not of what
        // reached the client.
        impl_.Log(address_, method_, path_, r.status, r.body.size(), ms);
        stream_.expires_after(std::chrono::seconds(30));
        // async_write only refers to the message, so the callback holds res to keep it alive until
        // the write is over. The next read starts only after that, which keeps answers in order.
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, size_t) {
            if (ec || !self->keepAlive_) return self->Close();
            self->Read();
        });
    }

    // Ends the connection without losing our last answer: a client still
    // sending (a body that was too large) would otherwise get a reset that
    // discards it. Whatever it still sends is read and dropped, for a while.
    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return;
        drain_ = std::make_shared<std::array<char, 16384>>();
        // Set once for the whole drain, so a client that trickles bytes cannot stretch it beyond
        // five seconds.
        stream_.expires_after(std::chrono::seconds(5));
        Drain(0);
    }
    // total counts the bytes dropped so far. The socket closes when the client finishes, the
    // deadline passes or the sum exceeds 8 MiB (8388608 bytes).
    void Drain(size_t total) {
        stream_.async_read_some(asio::buffer(*drain_), [self = shared_from_this(), total](beast::error_code ec,
                                                                                          size_t n) {
            if (ec || total + n > (8u << 20)) {
                beast::error_code ignored;
                self->stream_.socket().close(ignored);
                return;
            }
            self->Drain(total + n);
        });
    }
    std::shared_ptr<std::array<char, 16384>> drain_;

    beast::tcp_stream stream_;
    Server::Impl& impl_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string address_, method_, path_, origin_;
    bool keepAlive_ = true;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

void Server::Impl::Accept() {
    // Each accepted socket gets a strand of its own. The handler calls Accept again, so one accept
    // is pending at a time; errors other than a closed or cancelled acceptor do not end the loop.
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
        } else {
            std::make_shared<Session>(std::move(socket), *this)->Start();
        }
        Accept();
    });
}

Server::Server(Api& api, ServerConfig config) : impl_(std::make_unique<Impl>(api, std::move(config))) {}

Server::~Server() { Stop(); }

bool Server::Start() {
    beast::error_code ec;
    const auto address = asio::ip::make_address(impl_->config.address, ec);
    if (ec) {
        std::fprintf(stderr, "harbour: bad address %s\n", impl_->config.address.c_str());
        return false;
    }
    tcp::endpoint ep(address, impl_->config.port);
    auto& a = impl_->acceptor;
    a.open(ep.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec keeps the first failure.
    // reuse_address has to precede bind, and lets a restart take the port while old connections
    // linger in TIME_WAIT.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(ep, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        std::fprintf(stderr, "harbour: cannot listen on %s:%u: %s\n", impl_->config.address.c_str(),
                     impl_->config.port, ec.message().c_str());
        return false;
    }
    // Asked of the socket, because with port 0 in the configuration the system picks the number.
    port_ = a.local_endpoint().port();
    impl_->Accept();
    for (int i = 0; i < std::max(1, impl_->config.threads); ++i)
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
    return true;
}

// Must not be called from one of the server's own threads, since it joins them. It does nothing if
// Start never got as far as making threads.
void Server::Stop() {
    if (!impl_ || impl_->threads.empty()) return;
    // The first caller does the work and later ones wait for it. The joined threads stay in the
    // vector, so the destructor also comes this way after an explicit Stop() and returns at once.
    if (impl_->stopping.exchange(true)) return Wait();
    // No new connections; submissions already accepted are verified and
    // answered while the threads still run.
    asio::post(impl_->ioc, [this] {
        beast::error_code ec;
        impl_->acceptor.close(ec);
    });
    impl_->api.Stop();
    impl_->guard.reset();
    // Give the last answers a moment to go out, then end the connections.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Makes run() return even though connections are still open, which dropping the guard alone
    // would not do.
    impl_->ioc.stop();
    for (auto& t : impl_->threads)
        if (t.joinable()) t.join();
    {
        std::lock_guard lock(impl_->doneMutex);
        impl_->done = true;
    }
    impl_->doneCv.notify_all();
}

void Server::Wait() {
    std::unique_lock lock(impl_->doneMutex);
    // The flag also serves a caller that arrives after the notification, which would otherwise
    // sleep for good.
    impl_->doneCv.wait(lock, [&] { return impl_->done; });
}

}  // namespace harbour
