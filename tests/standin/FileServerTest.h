#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "standin/CatalogueFile.h"
#include "standin/SongFile.h"
#include "standin/StandinServer.h"
#include "tests/support/HttpExchange.h"

namespace standintest {

// A GET of `target` with `headers` ("Name: value\r\n" each) that asks for the connection to be
// closed after the answer.
inline std::string GetRequest(std::string_view target, const std::string& headers = "")
{
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n";
}

// The server on a free port with the shipped catalogue, fresh counts for each test.
class FileServerTest : public testing::Test {
protected:
    // GET `target` on a connection of its own, with `headers`.
    HttpAnswer Get(std::string_view target, const std::string& headers = "") const
    {
        return ParseHttpAnswer(ExchangeRaw(m_server.Port(), GetRequest(target, headers)));
    }

    const standin::Song& ShippedSong(std::string_view songId) const { return *m_catalogue.FindSong(songId); }
    standin::SongFile FileOf(std::string_view songId) const { return standin::SongFile(ShippedSong(songId)); }

    const standin::Catalogue m_catalogue = standin::LoadCatalogue(SORVANE_STANDIN_CATALOGUE);
    const standin::StandinServer m_server{m_catalogue, 0};
};

}  // namespace standintest
