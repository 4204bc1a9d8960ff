// The command line's messages: English without a catalogue, Chinese from po/zh_CN.po under the
// zh_CN.UTF-8 locale; and the errors the window shares, whose Chinese the window keeps byte for
// byte while the command line says the same in the user's language.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "download/SaveError.h"
#include "messages/Catalogues.h"
#include "messages/ExplainedError.h"
#include "messages/Translate.h"
#include "platform/net/CurlError.h"
#include "tests/support/CaseName.h"
#include "tests/support/ProcessVariable.h"

namespace {

using messages::Format;
using messages::Tr;

// Runs each test under the messages of `locale`, as a user whose LC_ALL names it and as the program
// takes it, by setlocale(LC_ALL, ""): gettext reads the variable on Windows, where the C library's
// locales have other names. LANGUAGE, which gettext would read first, is left out.
class InLocale : public testing::Test {
protected:
    void SetLocale(const char* locale)
    {
        UnsetProcessVariable("LANGUAGE");
        SetProcessVariable("LC_ALL", locale);
        ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr)
            << locale << " is not installed (scripts/setup.sh generates it)";
        messages::UseCatalogues();
    }
    void TearDown() override
    {
        UnsetProcessVariable("LC_ALL");
        std::setlocale(LC_ALL, "C");
    }
};

class InEnglish : public InLocale {
protected:
    void SetUp() override { SetLocale("C.UTF-8"); }
};

class InChinese : public InLocale {
protected:
    void SetUp() override { SetLocale("zh_CN.UTF-8"); }
};

TEST_F(InEnglish, MessagesAreTheCodesOwn)
{
    EXPECT_STREQ(Tr("(no link)"), "(no link)");
    EXPECT_EQ(Format(Tr("%s needs a value"), "--jobs"), "--jobs needs a value");
}

TEST_F(InChinese, MessagesComeFromTheCatalogue)
{
    EXPECT_STREQ(Tr("(no link)"), "（没有链接）");
    EXPECT_EQ(Format(Tr("%s needs a value"), "--jobs"), "--jobs 需要一个值");
}

// The first messages of a run are asked for on several threads at once (the saving's): each
// thread gets the translation, none the English while another is still loading the catalogue.
TEST_F(InChinese, EveryThreadGetsTheTranslationFromTheFirstMessageOn)
{
    constexpr int kThreads = 8;
    std::latch together(kThreads);
    std::atomic<int> english{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            // All start together, so that the first asks race.
            together.arrive_and_wait();
            for (int round = 0; round < 200; ++round)
                if (std::string(Tr("(no link)")) != "（没有链接）")
                    english.fetch_add(1);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(english.load(), 0);
}

// A translation may take the arguments in another order.
TEST_F(InChinese, TranslationReordersTheArguments)
{
    EXPECT_EQ(Format(Tr("%zu of %d songs have no link: %s"), std::size_t{2}, 11, "3, 7"),
              "11 首歌中有 2 首没有链接：3, 7");
}

TEST(Format, WritesAsPrintfDoes)
{
    EXPECT_EQ(Format("%s of %d: %zu", "album", 5, std::size_t{12}), "album of 5: 12");
    EXPECT_EQ(Format("%s", ""), "");
    const std::string longText(5000, 'x');
    EXPECT_EQ(Format("[%s]", longText.c_str()), "[" + longText + "]");
}

// A translation may take the arguments in another order, by their numbers: whatever the catalogues,
// the C library of every system does (the format is not a literal, as a translation's is not).
TEST(Format, TakesTheArgumentsByTheirNumbers)
{
    const std::string translated = "%2$d songs, %1$zu without a link: %3$s";
    EXPECT_EQ(Format(translated.c_str(), std::size_t{2}, 11, "3, 7"), "11 songs, 2 without a link: 3, 7");
}

TEST(ExplainedError, WithoutASentenceIsTheSameTextEverywhere)
{
    const messages::ExplainedError error(std::string("connection cut"));
    EXPECT_STREQ(error.what(), "connection cut");
    EXPECT_EQ(error.UserText(), "connection cut");
    EXPECT_EQ(messages::UserText(std::runtime_error("not ours")), "not ours");
}

// The errors the window shows in Chinese, as the internet layer and the saving raise them; made
// under the test's locale, whose language the system's own text of a saving error follows.
struct SharedErrorCase {
    const char* name;
    std::function<messages::ExplainedError()> raise;
    const char* english;  // the command line's sentence without a catalogue
};

SharedErrorCase Network(const char* name, net::FailureKind kind, const char* english)
{
    return {name, [kind] { return net::CurlError(CURLE_RECV_ERROR, "detail from curl", kind); }, english};
}

SharedErrorCase Saving(const char* name, int error, const char* english)
{
    return {name, [error] { return download::SaveError(error, "/music/01. 晨光.mp3.part"); }, english};
}

const SharedErrorCase kSharedErrors[] = {
    Network("Refused", net::FailureKind::Refused, "Could not connect to the server: the connection was refused."),
    Network("HostNotFound", net::FailureKind::HostNotFound, "Server not found: its host name could not be resolved."),
    Network("ProxyNotFound", net::FailureKind::ProxyNotFound,
            "Proxy server not found: its host name could not be resolved."),
    Network("TimedOut", net::FailureKind::TimedOut, "The server did not answer in time."),
    Network("ConnectionBroken", net::FailureKind::ConnectionBroken,
            "The connection broke while the page was being read."),
    Network("TooLarge", net::FailureKind::TooLarge, "The page is too large: it passes the reading limit."),
    Network("RedirectRefused", net::FailureKind::RedirectRefused, "A redirect of the page was refused."),
    Network("NotUnderstood", net::FailureKind::NotUnderstood, "The server's answer could not be understood."),
    Network("Stopped", net::FailureKind::Stopped, "The transfer was interrupted."),
    Network("OtherNetwork", net::FailureKind::Other, "Network error."),
    Saving("DiskFull", ENOSPC, "Not enough room on the disk to save the file."),
    Saving("FileTooLarge", EFBIG, "The file is larger than allowed and cannot be saved."),
    Saving("ReadOnly", EROFS, "The folder cannot be written; the file was not saved."),
    Saving("NameTooLong", ENAMETOOLONG, "The file system does not take this file name."),
    Saving("OtherSaving", EIO, "The file cannot be saved."),
};

class SharedErrorsInEnglish : public InEnglish, public testing::WithParamInterface<SharedErrorCase> {};

// One language: the English sentence, then the detail in ASCII parentheses, after the window's
// Chinese detail "（...）".
TEST_P(SharedErrorsInEnglish, SayTheSentenceInEnglishWithTheSameDetail)
{
    const messages::ExplainedError error = GetParam().raise();
    const std::string window = error.what();
    const std::string detail = window.substr(window.find("（") + std::string("（").size());
    const std::string expected =
        std::string(GetParam().english) + " (" + detail.substr(0, detail.size() - std::string("）").size()) + ")";
    EXPECT_EQ(messages::UserText(error), expected);
}

INSTANTIATE_TEST_SUITE_P(Messages, SharedErrorsInEnglish, testing::ValuesIn(kSharedErrors), CaseName());

class SharedErrorsInChinese : public InChinese, public testing::WithParamInterface<SharedErrorCase> {};

// The catalogue's Chinese for each sentence is the window's own, word for word.
TEST_P(SharedErrorsInChinese, AreTheWindowsTextByteForByte)
{
    const messages::ExplainedError error = GetParam().raise();
    EXPECT_EQ(messages::UserText(error), error.what());
}

INSTANTIATE_TEST_SUITE_P(Messages, SharedErrorsInChinese, testing::ValuesIn(kSharedErrors), CaseName());

}  // namespace
