// A program of its own: whether libcurl is in the process depends on what ran before.
#include <gtest/gtest.h>
#include <link.h>

#include <string_view>

#include "platform/net/CurlTransport.h"
#include "platform/net/InternetSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSocket.h"
#include "tests/support/ProxyEnvironment.h"
#include "text/Utf8.h"

namespace {

bool CurlIsLoaded()
{
    // dl_iterate_phdr visits the loaded objects until the callback returns nonzero, and then
    // returns that value. Searching for the name without its end accepts a version suffix such as
    // .so.4.
    return dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void*) {
                   return std::string_view(info->dlpi_name).find("/libcurl.so") != std::string_view::npos ? 1 : 0;
               },
               nullptr) != 0;
}

TEST(CurlLibraryTest, IsLoadedByTheFirstTransferNotAtTheStart)
{
    const ClosedProxy closed;
    // Has to come before the session's first transfer, since the library stays loaded once it has
    // been brought in.
    EXPECT_FALSE(CurlIsLoaded());

    LoopbackServer server({CannedReply::Page("ok")});
    CInternetSession session(u"Sorvane-Test");
    session.OpenURL(text::FromUtf8("http://" + server.Authority() + "/"));
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(CurlIsLoaded());
}

}  // namespace
