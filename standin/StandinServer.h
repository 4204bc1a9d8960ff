#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "standin/Catalogue.h"
#include "standin/ConnectionCounter.h"
#include "standin/ConnectionServer.h"
#include "standin/RawConnection.h"
#include "standin/RequestCounter.h"

namespace standin {

// The stand-in music service, listening on 127.0.0.1 and serving on a thread of its own from
// construction to destruction. It answers direct and proxy-form requests alike, whatever host
// they name:
//   /music/album?id=ID                  album pages
//   /music/top100/musicdownload?id=ID   song pages, with each song's scenario
//   the songs' file addresses           each song's file, as AnswerSongFile says
//   /__stats, /__stats?reset=1          the request counts, the connections accepted and the bytes
//                                       sent, as JSON (before the reset)
// With a latency, every answer waits that long before its status line, as over a real network;
// with a connect latency, every new connection waits that long before its first request is read,
// as a handshake would; with a rate, each connection sends at most that many bytes a second (after
// a burst of SendingRate's). Connections are kept alive for many requests. Requests are served at once
// on many threads, so the waits overlap rather than add up.
class StandinServer {
public:
    // Port 0 picks a free port. Throws std::runtime_error, with the reason, when the port cannot be
    // bound.
    StandinServer(Catalogue catalogue, int port, std::chrono::milliseconds latency = {},
                  std::chrono::milliseconds connectLatency = {}, int bytesPerSecond = 0);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    int Port() const { return m_port; }

private:
    httplib::Server::HandlerResponse Answer(const httplib::Request& request, httplib::Response& response);
    httplib::Server::HandlerResponse AnswerDespiteRange(const httplib::Request& request, httplib::Response& response);
    void AnswerStats(const httplib::Request& request, httplib::Response& response);
    void AnswerAlbum(const std::string& id, httplib::Response& response) const;
    void AnswerSong(const httplib::Request& request, int requestCount, httplib::Response& response);

    const Catalogue m_catalogue;
    const std::map<std::string, const Song*, std::less<>> m_files;  // by path, decoded, without host
    const std::chrono::milliseconds m_latency;
    RequestCounter m_counter;
    ConnectionCounter m_connections;
    StopSignal m_stopping;  // raised first on destruction, so that raw answers and idle connections end
    ConnectionServer m_http;
    int m_port = 0;
    std::atomic<bool> m_loopEnded = false;
    std::thread m_serving;
};

}  // namespace standin
