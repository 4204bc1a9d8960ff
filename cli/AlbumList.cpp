#include "cli/AlbumList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <set>

#include "download/FileName.h"
#include "extract/DefaultAlbum.h"
#include "messages/Translate.h"
#include "text/Blanks.h"
#include "text/Utf8.h"

namespace cli {
namespace {

void ReadAddresses(std::istream& input, std::vector<std::u16string>& addresses)
{
    for (std::string line; std::getline(input, line);) {
        const std::string_view address = text::TrimmedBlanks(line);
        if (!address.empty() && !address.starts_with('#'))
            addresses.push_back(text::FromUtf8(address));
    }
}

}  // namespace

std::vector<std::u16string> AlbumAddresses(const std::vector<AddressSource>& sources, std::istream& standardInput)
{
    std::vector<std::u16string> addresses;
    for (const AddressSource& source : sources) {
        if (!source.isFile) {
            addresses.push_back(text::FromUtf8(source.text));
        } else if (source.text == "-") {
            ReadAddresses(standardInput, addresses);
        } else {
            std::ifstream file(source.text);
            if (!file)
                throw CannotRead(source.text, errno);
            ReadAddresses(file, addresses);
            // A folder opens, and fails at its first read (EISDIR).
            if (file.bad())
                throw CannotRead(source.text, errno);
        }
    }
    if (sources.empty())
        addresses.emplace_back(kDefaultAlbumAddress);
    if (addresses.empty())
        throw UsageError(messages::Tr("--input gave no album address: no line that is not blank or a # comment"));
    // The same address twice is run once, where it first stands.
    std::vector<std::u16string> once;
    for (std::u16string& address : addresses) {
        if (std::find(once.begin(), once.end(), address) == once.end())
            once.push_back(std::move(address));
    }
    return once;
}

std::string AlbumFolderName(const std::u16string& address, int place)
{
    const auto query = address.find(u'?');
    std::u16string_view rest =
        query == std::u16string::npos ? std::u16string_view() : std::u16string_view(address).substr(query + 1);
    while (!rest.empty()) {
        const auto end = rest.find(u'&');
        const std::u16string_view parameter = rest.substr(0, end);
        if (parameter.starts_with(u"id=")) {
            const std::string name = download::SafeFileNamePart(parameter.substr(3, parameter.find(u'#') - 3));
            if (!name.empty())
                return name;
        }
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    }
    return "album-" + std::to_string(place);
}

std::vector<std::string> AlbumFolderNames(const std::vector<std::u16string>& addresses, bool portable)
{
    std::vector<std::string> folders;
    std::set<std::string> taken;  // as the file system compares them
    const auto compared = [portable](std::string name) {
        if (portable)
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    };
    for (std::size_t place = 0; place < addresses.size(); ++place) {
        const std::string number = std::to_string(place + 1);
        std::string name = AlbumFolderName(addresses[place], static_cast<int>(place) + 1);
        if (portable)
            name = download::PortableFileName(name);
        const std::string first = name;
        for (int again = 1; taken.contains(compared(name)); ++again)
            name = download::WithSuffix(first, "-" + number + (again > 1 ? "-" + std::to_string(again) : ""));
        taken.insert(compared(name));
        folders.push_back(std::move(name));
    }
    return folders;
}

}  // namespace cli
