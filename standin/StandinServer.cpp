#include "standin/StandinServer.h"

#include <sys/socket.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "standin/AlbumPage.h"
#include "standin/FileAnswer.h"
#include "standin/Html.h"
#include "standin/RawAnswer.h"
#include "standin/RequestTarget.h"
#include "standin/SongPage.h"
#include "standin/StatsDocument.h"

namespace standin {
namespace {

using httplib::Request;
using httplib::Response;
using HandlerResponse = httplib::Server::HandlerResponse;

constexpr const char* kHost = "127.0.0.1";
// Enough workers and room for waiting connections that requests made at once are answered at
// once, each after the latency alone.
constexpr std::size_t kWorkers = 32;
constexpr int kWaitingConnections = 64;
// A client that keeps its connection for a whole album (3000 songs, each asked up to 26 times) is
// not cut; a connection idle for this long is closed.
constexpr std::size_t kKeepAliveRequests = 1'000'000;
constexpr time_t kKeepAliveSeconds = 5;

// Decoded as httplib decodes request paths, so "%E5%A4%9C.mp3" matches the request for it.
std::map<std::string, const Song*, std::less<>> SongFiles(const Catalogue& catalogue)
{
    std::map<std::string, const Song*, std::less<>> files;
    for (const auto& [id, song] : catalogue.Songs())
        files.emplace(httplib::detail::decode_url(OriginForm(song.file), false), &song);
    return files;
}

// The methods the service answers; httplib refuses the others.
bool IsServed(const Request& request)
{
    return request.method == "GET" || request.method == "HEAD";
}

void SetPage(Response& response, const std::string& page)
{
    response.set_content(page, kHtml);
}

void SetErrorPage(Response& response, int status)
{
    response.status = status;
    SetPage(response, ErrorPage(status));
}

// Announces the whole page but sends only its first half, then makes httplib close the connection.
void SetCutPage(Response& response, std::string page)
{
    const std::size_t length = page.size();
    response.set_content_provider(length, kHtml,
                                  [page = std::move(page)](std::size_t, std::size_t, httplib::DataSink& sink) {
                                      sink.write(page.data(), page.size() / 2);
                                      return false;
                                  });
}

[[noreturn]] void ThrowCannotListen(int port, int error)
{
    const std::string what = "cannot listen on " + std::string(kHost) + ":" + std::to_string(port);
    if (error == 0)
        throw std::runtime_error(what + ": the listening socket failed");
    throw std::system_error(error, std::generic_category(), what);
}

// Announces the whole page, then sends one byte of it every `interval`, for a client's low-speed limit.
void SetDrippingPage(Response& response, std::string page, std::chrono::milliseconds interval, const StopSignal& stop)
{
    const std::size_t length = page.size();
    response.set_content_provider(
        length, kHtml,
        [page = std::move(page), interval, &stop](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            return stop.Sleep(interval) && sink.write(page.data() + offset, 1);
        });
}

// The port bound. httplib listens with room for 5 waiting connections, and a client whose
// connection finds no room tries again only a second later; listening once more on the bound
// socket makes more room.
int BindWithRoom(httplib::Server& http, int port)
{
    int listening = -1;
    http.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    // httplib gives no reason, but the failed call's errno survives its clean-up.
    errno = 0;
    const int bound = port == 0 ? http.bind_to_any_port(kHost) : (http.bind_to_port(kHost, port) ? port : -1);
    const int bindError = errno;
    http.set_socket_options(httplib::default_socket_options);
    if (bound < 0)
        ThrowCannotListen(port, bindError);
    if (listen(listening, kWaitingConnections) != 0)
        ThrowCannotListen(port, errno);
    return bound;
}

}  // namespace

StandinServer::StandinServer(Catalogue catalogue, int port, std::chrono::milliseconds latency,
                             std::chrono::milliseconds connectLatency, int bytesPerSecond)
    : m_catalogue(std::move(catalogue)), m_files(SongFiles(m_catalogue)), m_latency(latency),
      m_http(m_connections, connectLatency, bytesPerSecond, m_stopping)
{
    // httplib takes ownership of the queue it is handed.
    m_http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    m_http.set_pre_routing_handler(
        [this](const Request& request, Response& response) { return Answer(request, response); });
    // httplib's own refusals (a malformed request, a method nobody serves) get a page too, and end
    // the connection, so that a client that sent a malformed request is not left waiting on it.
    m_http.set_error_handler(httplib::Server::HandlerWithResponse([this](const Request& request, Response& response) {
        if (!response.body.empty())
            return HandlerResponse::Unhandled;
        if (response.status == 416 && IsServed(request))
            return AnswerDespiteRange(request, response);
        SetErrorPage(response, response.status);
        ConnectionServer::CloseAfterAnswer();
        return HandlerResponse::Handled;
    }));
    m_http.set_keep_alive_max_count(kKeepAliveRequests);
    m_http.set_keep_alive_timeout(kKeepAliveSeconds);
    m_port = BindWithRoom(m_http, port);
    m_serving = std::thread([this] {
        m_http.listen_after_bind();
        m_loopEnded = true;
    });
    // stop() only takes effect once the loop runs. A loop that ends at once (its socket failed)
    // would leave is_running() false for good.
    while (!m_http.is_running() && !m_loopEnded)
        std::this_thread::yield();
    if (m_loopEnded) {
        m_serving.join();
        ThrowCannotListen(m_port, 0);
    }
}

StandinServer::~StandinServer()
{
    m_stopping.Raise();
    m_http.stop();
    m_serving.join();
}

HandlerResponse StandinServer::Answer(const Request& request, Response& response)
{
    if (!IsServed(request))
        return HandlerResponse::Unhandled;
    std::this_thread::sleep_for(m_latency);
    const std::string path = OriginForm(request.path);
    if (path == "/__stats") {
        AnswerStats(request, response);
        return HandlerResponse::Handled;
    }
    const int requestCount = m_counter.Add(OriginForm(request.target));
    if (path == "/music/album")
        AnswerAlbum(request.get_param_value("id"), response);
    else if (path == "/music/top100/musicdownload")
        AnswerSong(request, requestCount, response);
    else if (const auto file = m_files.find(path); file != m_files.end())
        AnswerSongFile(request, *file->second, requestCount, m_stopping, m_connections, response);
    else
        SetErrorPage(response, 404);
    return HandlerResponse::Handled;
}

HandlerResponse StandinServer::AnswerDespiteRange(const Request& request, Response& response)
{
    // httplib refuses a Range header it cannot read before any handler sees the request, where a
    // file host ignores it. The answer's ranges are cleared, or httplib would cut the answer to
    // the ranges it read before it gave up; the request is httplib's own, not a constant.
    const_cast<Request&>(request).ranges.clear();
    response.status = 200;
    return Answer(request, response);
}

void StandinServer::AnswerStats(const Request& request, Response& response)
{
    const bool reset = request.get_param_value("reset") == "1";
    const auto counts = reset ? m_counter.Reset() : m_counter.Snapshot();
    const auto totals = reset ? m_connections.Reset() : m_connections.Snapshot();
    response.set_content(StatsAsJson(counts, totals), "application/json");
}

void StandinServer::AnswerAlbum(const std::string& id, Response& response) const
{
    const Album* album = m_catalogue.FindAlbum(id);
    if (album == nullptr || album->status != 200)
        SetErrorPage(response, album == nullptr ? 404 : album->status);
    else if (album->emptyBody)
        response.set_content("", kHtml);
    else
        SetPage(response, AlbumPage(*album, m_catalogue));
}

void StandinServer::AnswerSong(const Request& request, int requestCount, Response& response)
{
    const Song* song = m_catalogue.FindSong(request.get_param_value("id"));
    if (song == nullptr) {
        SetErrorPage(response, 404);
        return;
    }
    std::this_thread::sleep_for(song->delay);
    if (song->headDripInterval.count() > 0 && requestCount == 1) {
        RawConnection connection(request, m_stopping, m_connections);
        DripHead(connection, song->headDripInterval, m_stopping);
        return;
    }
    if (requestCount <= song->codeRequests) {
        SetPage(response, VerificationPage(*song));
        return;
    }
    switch (song->delivery) {
    case Delivery::Whole:
        SetPage(response, SongPage(*song));
        break;
    case Delivery::Cut:
        SetCutPage(response, SongPage(*song));
        break;
    case Delivery::Redirect:
        response.set_redirect(song->redirect);
        break;
    case Delivery::Dripped:
        SetDrippingPage(response, SongPage(*song), song->dripInterval, m_stopping);
        break;
    default: {
        RawConnection connection(request, m_stopping, m_connections);
        WriteRawAnswer(song->delivery, SongPage(*song), connection);
    }
    }
}

}  // namespace standin
