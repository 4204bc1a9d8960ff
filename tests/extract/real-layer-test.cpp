#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "extract/PageFetch.h"
#include "extract/SongResolver.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/InternetException.h"
#include "tests/extract/SampleAddresses.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ProxyEnvironment.h"

namespace {

using extracttest::kAlbumAddress;
using extracttest::kSongAddress;

// The extraction over the real libcurl layer, every request proxied to the test's own loopback
// server, so the service's address never leaves the machine.
class RealLayerTest : public testing::Test {
protected:
    // Must come before the first request. The server is created first because the proxy address
    // needs its port.
    void Serve(std::vector<CannedReply> script)
    {
        server.emplace(std::move(script));
        proxies.emplace(LoopbackProxy(server->Port()), "");
    }

    std::vector<std::string> RequestLines() const { return server->RequestLines(); }

    // The body limit, 1 << 20, is 1,048,576 bytes.
    net::CurlTransport transport{{.connectTimeout = std::chrono::milliseconds(2000),
                                  .stallTimeout = std::chrono::milliseconds(300),
                                  .maxBodyBytes = 1 << 20,
                                  .lowSpeedBytesPerSecond = 0,
                                  .lowSpeedTime = std::chrono::seconds(0)}};
    net::ScopedTransport scope{transport};
    // Members are destroyed in reverse order: the proxy settings go first, then the server, then
    // the scope, and last the transport that the scope refers to.
    std::optional<LoopbackServer> server;
    std::optional<ProxyEnvironment> proxies;
};

TEST_F(RealLayerTest, AlbumPageArrivesThroughTheProxy)
{
    Serve({CannedReply::Page("<html>专辑</html>")});
    const FetchedBytes page = FetchAlbumPage(kAlbumAddress);

    EXPECT_TRUE(page.opened);
    EXPECT_EQ(page.text, "<html>专辑</html>");
    EXPECT_EQ(RequestLines(),
              std::vector<std::string>{"GET http://www.google.cn/music/album?id=B65d782a644a84a7e HTTP/1.1"});
}

TEST_F(RealLayerTest, ErrorStatusPageIsThePage)
{
    Serve({CannedReply::Page("<html>找不到专辑</html>", "404 Not Found")});
    const FetchedBytes page = FetchAlbumPage(kAlbumAddress);

    EXPECT_TRUE(page.opened);
    EXPECT_EQ(page.text, "<html>找不到专辑</html>");
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(RealLayerTest, ConnectionsWithoutAnswerAreRetried)
{
    Serve({{""}, {"", true}, CannedReply::Page("<html>album</html>")});
    EXPECT_EQ(FetchAlbumPage(kAlbumAddress).text, "<html>album</html>");
    EXPECT_EQ(server->Requests().size(), 3u);
}

TEST_F(RealLayerTest, RedirectIsFollowed)
{
    Serve({{"HTTP/1.1 302 Found\r\nLocation: http://www.google.cn/music/album2\r\nContent-Length: 0\r\n\r\n"},
           CannedReply::Page("<html>moved album</html>")});
    EXPECT_EQ(FetchAlbumPage(kAlbumAddress).text, "<html>moved album</html>");
    EXPECT_EQ(RequestLines().back(), "GET http://www.google.cn/music/album2 HTTP/1.1");
}

TEST_F(RealLayerTest, SongPageResolvesOverTheNetwork)
{
    // The verification page has no usable link and costs one attempt; the second request gets the
    // song page.
    Serve({CannedReply::Page(LoadFixture("extract/fixtures/verification-page.html")),
           CannedReply::Page(LoadFixture("extract/fixtures/song-page.html"))});
    std::u16string name;
    std::u16string link;

    ASSERT_TRUE(ResolveSong(name, link, kSongAddress));
    EXPECT_EQ(name, u"夜曲");
    EXPECT_EQ(link, u"http://file3.top100.cn/201108/A0f3/Yequ.mp3");
    EXPECT_EQ(server->Requests().size(), 2u);
}

TEST_F(RealLayerTest, BodyCutShortEndsTheJob)
{
    // Announces 5000 bytes but sends 12. The loss shows while the body is being read, which throws
    // instead of leading to another attempt, hence the single request.
    Serve({{"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<html><tbody"}});
    std::u16string name;
    std::u16string link;

    EXPECT_THROW(ResolveSong(name, link, kSongAddress), CInternetException);
    EXPECT_EQ(server->Requests().size(), 1u);
}

}  // namespace
